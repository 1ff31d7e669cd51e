// A stream in memory for tests of code that reads or writes through IStream:
// reads take what is left, writes append. A write can be made to come up
// short: at most `perWrite` bytes a call, and nothing once `failAfter` bytes
// are held. The other operations are not needed by those callers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ole/ole_interfaces.h"

class MemoryStream : public IStream {
 public:
  explicit MemoryStream(size_t failAfter = SIZE_MAX, ULONG perWrite = 0xFFFFFFFFu)
      : failAfter_(failAfter), perWrite_(perWrite) {}

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // S_FALSE when fewer bytes than asked were left.
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    const size_t left = bytes.size() - readAt;
    const size_t part = count < left ? count : left;
    std::memcpy(buffer, bytes.data() + readAt, part);
    readAt += part;
    if (read != nullptr) *read = static_cast<ULONG>(part);
    return part == count ? S_OK : S_FALSE;
  }
  // STG_E_WRITEFAULT when fewer bytes than given were taken.
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    const size_t room = failAfter_ > bytes.size() ? failAfter_ - bytes.size() : 0;
    size_t part = count < room ? count : room;
    if (part > perWrite_) part = perWrite_;
    const auto* from = static_cast<const uint8_t*>(buffer);
    bytes.insert(bytes.end(), from, from + part);
    if (written != nullptr) *written = static_cast<ULONG>(part);
    return part == count ? S_OK : STG_E_WRITEFAULT;
  }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

  std::vector<uint8_t> bytes;
  size_t readAt = 0;

 private:
  size_t failAfter_;
  ULONG perWrite_;
};
