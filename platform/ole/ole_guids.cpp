// The interface identifiers of our OLE layer, with the system's values, and
// their comparison.
#include <cstring>

#include "platform/ole/ole_types.h"

namespace {

constexpr GUID oleIdentifier(DWORD first) { return GUID{first, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}; }

}  // namespace

const IID IID_IUnknown = oleIdentifier(0x00000000);
const IID IID_IMalloc = oleIdentifier(0x00000002);
const IID IID_IStorage = oleIdentifier(0x0000000B);
const IID IID_IStream = oleIdentifier(0x0000000C);
const IID IID_IEnumSTATSTG = oleIdentifier(0x0000000D);
const CLSID CLSID_NULL = GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool IsEqualGUID(REFIID left, REFIID right) { return std::memcmp(&left, &right, sizeof(GUID)) == 0; }
