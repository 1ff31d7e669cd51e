// Image tests: a memory stream to write images into (failing after a set
// number of bytes when asked), the source text of a report as the source
// writer gives it, and an image made from a report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/ole_interfaces.h"

struct ReportObject;

class MemoryStream : public IStream {
 public:
  explicit MemoryStream(size_t failAfter = SIZE_MAX) : failAfter_(failAfter) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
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
};


// The file names of the report sources under testdata/reports/.
std::vector<std::string> corpusReportNames();

// The image of `report` as gfWriteObjectImage writes it.
std::vector<uint8_t> imageOf(ReportObject* report);
