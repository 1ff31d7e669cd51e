// The stream interface of report files: the published OLE 2 IStream shape,
// as far as the runtime's stream buffering calls it. Its table of operations
// begins with the three IUnknown methods, so Read and Write sit in slots 3
// and 4; the storage emulation that implements streams carries the
// remaining methods after them, in their published order.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

using ULONG = uint32_t;
using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001DL);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001CL);

struct GUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
using REFIID = const GUID&;

class IStream {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Reads up to `count` bytes into `buffer`; `*read` (when not null) takes
  // the number read, fewer at the end of the stream.
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  // Writes `count` bytes; `*written` (when not null) takes the number written.
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;

 protected:
  ~IStream() = default;
};
