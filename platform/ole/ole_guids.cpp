// The interface identifiers of our OLE layer, with the system's values, and
// their comparison.
#include <cstring>

#include "platform/ole/automation.h"
#include "platform/ole/object_interfaces.h"

namespace {

// Fixes all but the first field, so identifiers built here differ in Data1 alone: 0x0000000B gives
// 0000000B-0000-0000-C000-000000000046. Being constexpr, it lets the constants below be set before
// dynamic initialisers run, so a static object in another file can already compare against them.
constexpr GUID oleIdentifier(DWORD first) { return GUID{first, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}; }

}  // namespace

// A const at namespace scope is private to its file in C++ unless an extern declaration came
// before it. The included headers bring those declarations in, and without them other files could
// not link to these definitions.
const IID IID_IUnknown = oleIdentifier(0x00000000);
const IID IID_IMalloc = oleIdentifier(0x00000002);
const IID IID_IStorage = oleIdentifier(0x0000000B);
const IID IID_IStream = oleIdentifier(0x0000000C);
const IID IID_IEnumSTATSTG = oleIdentifier(0x0000000D);
const IID IID_IClassFactory = oleIdentifier(0x00000001);
const IID IID_ILockBytes = oleIdentifier(0x0000000A);
const IID IID_IBindCtx = oleIdentifier(0x0000000E);
const IID IID_IMoniker = oleIdentifier(0x0000000F);
const IID IID_IRunningObjectTable = oleIdentifier(0x00000010);
const IID IID_IMessageFilter = oleIdentifier(0x00000016);
const IID IID_IEnumMoniker = oleIdentifier(0x00000102);
const IID IID_IEnumFORMATETC = oleIdentifier(0x00000103);
const IID IID_IEnumSTATDATA = oleIdentifier(0x00000105);
const IID IID_IPersistStream = oleIdentifier(0x00000109);
const IID IID_IPersistStorage = oleIdentifier(0x0000010A);
const IID IID_IPersistFile = oleIdentifier(0x0000010B);
const IID IID_IPersist = oleIdentifier(0x0000010C);
const IID IID_IViewObject = oleIdentifier(0x0000010D);
const IID IID_IDataObject = oleIdentifier(0x0000010E);
const IID IID_IAdviseSink = oleIdentifier(0x0000010F);
const IID IID_IOleObject = oleIdentifier(0x00000112);
const IID IID_IOleInPlaceObject = oleIdentifier(0x00000113);
const IID IID_IOleWindow = oleIdentifier(0x00000114);
const IID IID_IOleInPlaceUIWindow = oleIdentifier(0x00000115);
const IID IID_IOleInPlaceFrame = oleIdentifier(0x00000116);
const IID IID_IOleInPlaceActiveObject = oleIdentifier(0x00000117);
const IID IID_IOleClientSite = oleIdentifier(0x00000118);
const IID IID_IOleInPlaceSite = oleIdentifier(0x00000119);
const IID IID_IParseDisplayName = oleIdentifier(0x0000011A);
const IID IID_IOleContainer = oleIdentifier(0x0000011B);
const IID IID_IOleItemContainer = oleIdentifier(0x0000011C);
const IID IID_IOleLink = oleIdentifier(0x0000011D);
const IID IID_IOleCache = oleIdentifier(0x0000011E);
const IID IID_IDropSource = oleIdentifier(0x00000121);
const IID IID_IDropTarget = oleIdentifier(0x00000122);
const IID IID_IRunnableObject = oleIdentifier(0x00000126);
const IID IID_IViewObject2 = oleIdentifier(0x00000127);
// Has the same tail as the identifiers from oleIdentifier; the Automation range is set apart by
// Data1 alone.
const IID IID_IDispatch = GUID{0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeInfo = GUID{0x00020401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

// The control interfaces share one family of identifiers.
constexpr GUID controlIdentifier(DWORD first) {
  // Callers vary Data1 alone; the constants below run from 0xB196B283 to 0xB196B289 over this
  // shared tail.
  return GUID{first, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
}

}  // namespace

const IID IID_IProvideClassInfo = controlIdentifier(0xB196B283);
const IID IID_IConnectionPointContainer = controlIdentifier(0xB196B284);
const IID IID_IEnumConnectionPoints = controlIdentifier(0xB196B285);
const IID IID_IConnectionPoint = controlIdentifier(0xB196B286);
const IID IID_IEnumConnections = controlIdentifier(0xB196B287);
const IID IID_IOleControl = controlIdentifier(0xB196B288);
const IID IID_IOleControlSite = controlIdentifier(0xB196B289);
// Cannot come from controlIdentifier: Data2 and the first two bytes of Data4 differ from that
// family's, though the last six bytes agree.
const IID IID_IPropertyNotifySink = GUID{0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_ISimpleFrameSite = GUID{0x742B0E01, 0x14E6, 0x101B, {0x91, 0x4E, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
// Zero in all 16 bytes, which keeps it distinct from IID_IUnknown: that one also has a zero Data1,
// but ends in C0 00 00 00 00 00 00 46.
const CLSID CLSID_NULL = GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Comparing raw memory is sound because GUID has no padding, as the static_assert on its size of
// 16 confirms. The result tells equality only; the sign of memcmp is dropped and would not give a
// meaningful order, since the integer fields lie in the machine's byte order.
bool IsEqualGUID(REFIID left, REFIID right) { return std::memcmp(&left, &right, sizeof(GUID)) == 0; }
