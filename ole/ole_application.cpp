// Starting and stopping OLE for a task, the application's offered formats
// and the counts and lists it keeps for the layer.
#include "ole/ole_application.h"

#include <new>

#include "ole/ole_message_filter.h"
#include "ole/ole_session.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/user/clipboard.h"

namespace {

constexpr int32_t kObjectListGrowth = 25;

CLIPFORMAT registerFormat(const char* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name)); }

}  // namespace

// Each step that fails records its own start state and returns, leaving the later members at their
// defaults: no formats, no filter and no owner for the clipboard object. Ready is set only once
// OLE is initialised.
OleApplication::OleApplication(PoolHeap* heap, uint32_t ownerTag, OleSession* session)
    : ShObject(heap, ownerTag), offeredFormats{} {
  if (session == nullptr) {
    startState = OLE_APP_NO_SESSION;
    return;
  }
  objectList = shObjectNew<ShPtrArray>(heap, ownerTag, kObjectListGrowth);
  if (objectList == nullptr) {
    startState = OLE_APP_NO_LIST;
    return;
  }
  // The high word of the build version is its major number; anything below 2 is refused before OLE
  // is initialised.
  if (HIWORD(CoBuildVersion()) < 2) {
    startState = OLE_APP_OLE_TOO_OLD;
    return;
  }
  const HRESULT initialised = OleInitialize(nullptr);
  // S_FALSE means OLE was already initialised on this thread and counts as success. An error such
  // as E_OUTOFMEMORY, 0x8007000E, leaves 0xE after the mask and is refused.
  if ((initialised & 0x800F) != S_OK && (initialised & 0x800F) != S_FALSE) {
    startState = OLE_APP_INIT_FAILED;
    return;
  }
  // Set for S_FALSE too, because each successful OleInitialize must be balanced by one
  // OleUninitialize in the destructor.
  initialisedOle_ = true;
  embeddedObjectFormat = registerFormat("Embedded Object");
  embedSourceFormat = registerFormat("Embed Source");
  objectDescriptorFormat = registerFormat("Object Descriptor");
  linkSourceFormat = registerFormat("Link Source");
  linkSourceDescriptorFormat = registerFormat("Link Source Descriptor");
  formatCount = kOleOfferedFormatCount;
  const struct {
    CLIPFORMAT format;
    DWORD medium;
  } offered[kOleOfferedFormatCount] = {{embedSourceFormat, TYMED_ISTORAGE},
                                       {embeddedObjectFormat, TYMED_ISTORAGE},
                                       {objectDescriptorFormat, TYMED_HGLOBAL},
                                       {CF_METAFILEPICT, TYMED_MFPICT},
                                       {CF_TEXT, TYMED_HGLOBAL}};
  for (int i = 0; i < kOleOfferedFormatCount; ++i) {
    offeredFormats[i] = FORMATETC{offered[i].format, nullptr, DVASPECT_CONTENT, -1, offered[i].medium};
  }
  messageFilter = new (std::nothrow) ZTOLEMESSAGEFILTER(this);
  startState = OLE_APP_READY;
  // Gives the clipboard object the application whose heap will hold its format enumerators.
  clipboardData.SetOwner(this);
}

OleApplication::~OleApplication() {
  // The flush has to come while OLE is still initialised. `clipboardData` is a member and is
  // destroyed only after this body, when OleUninitialize has already run, so its offer should be
  // gone by then.
  OleFlushClipboard();
  delete messageFilter;
  messageFilter = nullptr;
  if (objectList != nullptr) objectList->shObjectDelete(SH_DELETE_FREE);
  objectList = nullptr;
  if (initialisedOle_) OleUninitialize();
}

void OleApplication::IncrementOpenCount() {
  OleSession* session = ztoleCurrentSession();
  if (session != nullptr && session->application != nullptr) ++session->application->openCount;
}

void OleApplication::DecrementOpenCount() {
  OleSession* session = ztoleCurrentSession();
  // There is no floor at 0 here, so each call must pair with an earlier IncrementOpenCount.
  if (session != nullptr && session->application != nullptr) --session->application->openCount;
}

int16_t OleApplication::IsIdle() const { return firstCount == 0 && secondCount == 0 ? 1 : 0; }

namespace {

void countOneWay(int32_t& count, int16_t up) {
  if (up != 0) {
    ++count;
  } else if (count != 0) {
    // A count of 0 stays 0, so an unmatched call down cannot make it negative and upset IsIdle.
    --count;
  }
}

}  // namespace

void OleApplication::CountFirst(int16_t up) { countOneWay(firstCount, up); }

void OleApplication::CountSecond(int16_t up) { countOneWay(secondCount, up); }

void OleApplication::SetCallTimeout(int32_t milliseconds) {
  callTimeout = callTimeout > 0 ? milliseconds : kOleDefaultCallTimeout;
}

int16_t OleApplication::IsFormatOffered(IDataObject* object, const FORMATETC* format) {
  for (int i = 0; i < formatCount; ++i) {
    // Only the format id is compared; medium and aspect are ignored. After a failed start
    // `formatCount` is 0, so the answer rests on `object` alone.
    if (offeredFormats[i].cfFormat == format->cfFormat) return 1;
  }
  if (object == nullptr) return 0;
  // QueryGetData takes a pointer it could write through, so it gets a copy and the caller's record
  // stays unchanged.
  FORMATETC asked = *format;
  return object->QueryGetData(&asked) == S_OK ? 1 : 0;
}

int32_t OleApplication::RegisterObject(void* object) {
  if (objectList == nullptr) return -1;
  return shPtrArrayInsert(object, 0, objectList) != 0 ? 0 : -1;
}

int32_t OleApplication::RevokeObject(void* object) {
  if (objectList == nullptr) return OLE_ERR_NOT_REGISTERED;
  // Positions in the list count from 1, slots from 0. If an object was registered twice, at
  // positions 1 and 3, the search from the end removes position 3 and leaves the other, so each
  // registration needs its own revocation.
  for (int32_t index = objectList->count; index >= 1; --index) {
    if (objectList->slots[index - 1] == object) return shPtrArrayRemove(index, objectList);
  }
  return OLE_ERR_NOT_REGISTERED;
}
