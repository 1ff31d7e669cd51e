// The site base's construction and destruction, closing its object, the
// request protocol over the host's callback and the drop-source feedback.
#include "ole/site/ole_site_base.h"

#include <cstring>

#include "ole/ole_session.h"
#include "ole/site/container_document_base.h"
#include "ole/site/ole_doc_window.h"
#include "platform/ole/object_interfaces.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// A name of the set-up record: at most its 128 characters, whether or not
// the caller ended it within them.
ShString* newBoundedName(PoolHeap* heap, uint32_t tag, const char (&name)[kOleSiteNameSize]) {
  // One byte more than the field: a name that fills all 128 characters gets its terminator at
  // bounded[128], and a shorter one right after its text.
  char bounded[kOleSiteNameSize + 1];
  const std::size_t length = strnlen(name, kOleSiteNameSize);
  std::memcpy(bounded, name, length);
  bounded[length] = '\0';
  return shObjectNew<ShString>(heap, tag, bounded);
}

// Narrows each edge to the record's 16 bits, so coordinates and widths must lie within
// -32768..32767 to arrive unchanged.
void rectToData(const RECT* rect, int16_t* data) {
  data[0] = static_cast<int16_t>(rect->left);
  data[1] = static_cast<int16_t>(rect->top);
  data[2] = static_cast<int16_t>(rect->right);
  data[3] = static_cast<int16_t>(rect->bottom);
}

// The signed values widen with their sign, so a left edge of -5, as in a scrolled view, is still
// -5 in the RECT.
RECT dataToRect(const int16_t* data) { return RECT{data[0], data[1], data[2], data[3]}; }

// Going through uint16_t prevents sign extension: a handle 0x8001 is held as a negative int16_t
// and would otherwise widen to 0xFFFF8001.
HWND dataToWindow(const int16_t* data) { return static_cast<HWND>(static_cast<uint16_t>(data[0])); }

}  // namespace

OleSiteBase::OleSiteBase(PoolHeap* heap, uint32_t ownerTag, const OleSiteSetup* setup) : ShObject(heap, ownerTag) {
  // The callback and its argument come first because the design mode query and the registration
  // below already send requests through them.
  notifyCallback = setup->callback;
  callbackArgument = setup->callbackArgument;
  hostValue1 = setup->hostValue1;
  hostValue2 = setup->hostRecord != nullptr ? setup->hostRecord[0] : 0;
  hostValue3 = 0xFFFF;
  hostValue4 = 0xFFFF;
  sizeToSite = 1;
  // A name that cannot be had stays null; readers take it as empty.
  ztoleRunWithoutMemoryBox(heap, [&] { objectName = newBoundedName(heap, ownerTag, setup->objectName); });
  ztoleRunWithoutMemoryBox(heap, [&] { storageName = shObjectNew<ShString>(heap, ownerTag); });
  ztoleRunWithoutMemoryBox(heap, [&] { containerName = newBoundedName(heap, ownerTag, setup->containerName); });
  ztoleRunWithoutMemoryBox(heap, [&] { fileName = shObjectNew<ShString>(heap, ownerTag); });
  int16_t designMode = 0;
  // The attach needs an answered query, a non-zero first value in the host record and a host
  // outside design mode. Without a callback the query fails and the attach is skipped. Note that
  // hostValue4 is passed before hostValue3.
  if (QueryDesignMode(&designMode) == 0 && hostValue2 != 0 && designMode == 0) {
    ztoleHostAttach(this, hostValue1, hostValue2, &hostValue4, &hostValue3);
  }
  referenceCount = 1;
  registerWithDocumentWindow();
  siteState = OLE_SITE_READY;
}

OleSiteBase::~OleSiteBase() {
  // Set before anything else: from here send answers 0 without calling the host, and CloseObject
  // stops once the document is detached.
  siteState = OLE_SITE_DESTROYING;
  CloseObject(1);
  documentHandle = 0;
  for (ShString** name : {&containerName, &objectName, &fileName, &storageName}) {
    if (*name != nullptr) (*name)->shObjectDelete(SH_DELETE_FREE);
    *name = nullptr;
  }
  // Works from the remembered window, since a request for it would no longer reach the host.
  leaveDocumentWindow();
}

void OleSiteBase::registerWithDocumentWindow() {
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr) return;
  // Stays 0 when the host gives no window. The result is not checked, so such sites share the
  // entry whose key is 0.
  HWND window = 0;
  GetDocumentWindow(&window);
  const int32_t index = ztoleAddDocWindow(session, window);
  if (index <= 0) return;
  if (ztoleDocWindowAddSite(this, ztoleDocWindowAt(session, index)) <= 0) return;
  // Recorded only once the site is really listed, so that leaveDocumentWindow undoes nothing that
  // was not done.
  registeredWindow = window;
  registered = true;
}

void OleSiteBase::leaveDocumentWindow() {
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr || !registered) return;
  registered = false;
  const int32_t index = ztoleFindDocWindow(session, registeredWindow);
  // A window no longer listed gives a negative index, which becomes a null entry here and ends the
  // work.
  OleDocWindow* entry = ztoleDocWindowAt(session, index);
  if (entry == nullptr) return;
  ztoleDocWindowRemoveSite(this, entry);
  // The count is read after the removal, so the last site to leave takes the entry with it, while
  // other sites in the window keep it alive.
  if (ztoleDocWindowSiteCount(entry) == 0) ztoleRemoveDocWindow(session, registeredWindow);
}

int32_t OleSiteBase::ReleaseObject(int16_t* noObject) {
  *noObject = 1;
  return 0;
}

int32_t OleSiteBase::DragObjectOut() { return OLE_ERR_DRAG_NOT_IMPLEMENTED; }

int32_t OleSiteBase::NotifyChanged() { return send(OLE_REQ_CHANGED, nullptr, nullptr); }

int32_t OleSiteBase::Reserved36(int16_t a, int32_t b, int16_t c) {
  return ztoleHostQuery(hostValue1, hostValue2, hostValue4, a, b, c);
}

int32_t OleSiteBase::ApplyDropTarget() { return 0; }

int32_t OleSiteBase::GetDocumentStorage(IStorage** storage) {
  *storage = nullptr;
  return OLE_ERR_NO_DOCUMENT_STORAGE_SITE;
}

int32_t OleSiteBase::SendRequest(uint32_t request, const int16_t* data, const void* pointer) {
  return send(request, data, nullptr, pointer);
}

int32_t OleSiteBase::CloseObject(int16_t flag) {
  if (containerDocument != nullptr) {
    OleContainerDocumentBase* document = containerDocument;
    // Cleared before the detach, because the document may be freed by it and the site must not
    // keep a pointer to it.
    containerDocument = nullptr;
    OleContainerDocumentBase::DetachSite(this, document);
  }
  // During destruction the derived part of the site is already gone, so the virtual ReleaseObject
  // would reach only the base version. The flag has no effect on this path.
  if (siteState == OLE_SITE_DESTROYING) return 0;
  int16_t noObject = 1;
  int32_t result = ReleaseObject(&noObject);
  if (result < 0) return result;
  // noObject is 0 only if an object was let go, so closing an empty site sends no request. The
  // file name is emptied whatever the host answers, and the host's answer becomes the result.
  if (flag != 0 && noObject == 0) {
    result = NotifyObjectClosed();
    if (fileName != nullptr) shStringAssignText("", fileName);
  }
  return result;
}

int32_t OleSiteBase::GetDocumentHandle(int32_t* out) const {
  *out = documentHandle;
  return 0;
}

// Every request passes through here. `answer` must have room for all four values, as the whole
// data array is copied back whatever the request uses.
int32_t OleSiteBase::send(uint32_t request, const int16_t* data, int16_t* answer, const void* pointer) {
  // Tested before the callback, so a site being destroyed answers 0 even without one. The zeroed
  // answer makes data requests succeed with window 0, an empty rectangle or flag 0.
  if (siteState == OLE_SITE_DESTROYING) {
    if (answer != nullptr) std::memset(answer, 0, sizeof(OleNotifyRecord::data));
    return 0;
  }
  if (notifyCallback == nullptr || callbackArgument == nullptr) return OLE_ERR_NO_NOTIFY;
  OleNotifyRecord record{};
  record.request = request;
  record.pointer = pointer;
  if (data != nullptr) std::memcpy(record.data, data, sizeof record.data);
  const int32_t result = notifyCallback(&record, callbackArgument);
  // Copied on failure too, so callers must look at the result first. A host that leaves the data
  // alone hands back what was sent, or zeros.
  if (answer != nullptr) std::memcpy(answer, record.data, sizeof record.data);
  return result;
}

int32_t OleSiteBase::ask(uint32_t request, const int16_t* data, int16_t* answer, int32_t failure) {
  // Any non-zero answer, positive ones and the missing callback included, turns into the request's
  // own code: a 5 for the site rectangle comes out as -4021.
  return send(request, data, answer) == 0 ? 0 : failure;
}

int32_t OleSiteBase::askWindow(uint32_t request, HWND* window, int32_t failure) {
  int16_t answer[4];
  const int32_t result = ask(request, nullptr, answer, failure);
  // Without a callback `answer` is left unset, so it may be read only after a 0; the other ask
  // helpers follow the same rule.
  if (result == 0) *window = dataToWindow(answer);
  return result;
}

int32_t OleSiteBase::askRect(uint32_t request, RECT* rect, int32_t failure) {
  int16_t answer[4];
  const int32_t result = ask(request, nullptr, answer, failure);
  if (result == 0) *rect = dataToRect(answer);
  return result;
}

int32_t OleSiteBase::askFlag(uint32_t request, int16_t* flag, int32_t failure) {
  int16_t answer[4];
  const int32_t result = ask(request, nullptr, answer, failure);
  if (result == 0) *flag = answer[0];
  return result;
}

int32_t OleSiteBase::askBorder(uint32_t request, RECT* widths, int32_t failure) {
  int16_t data[4];
  rectToData(widths, data);
  int16_t answer[4];
  // The widths travel out and back in the same record, so a host that answers 0 without changing
  // them accepts them as they are.
  const int32_t result = ask(request, data, answer, failure);
  if (result == 0) *widths = dataToRect(answer);
  return result;
}

int32_t OleSiteBase::NotifyInPlaceLeft() { return send(OLE_REQ_INPLACE_LEFT, nullptr, nullptr); }

int32_t OleSiteBase::NotifyDrag(uint32_t request, int16_t x, int16_t y) {
  // Sent without ask, so that the caller sees the host's own answer and can tell a refusal from
  // other values.
  const int16_t data[4] = {x, y, 0, 0};
  return send(request, data, nullptr);
}

int32_t OleSiteBase::NotifyObjectClosed() { return send(OLE_REQ_CLOSED, nullptr, nullptr); }

int32_t OleSiteBase::NotifyObjectCreated() {
  send(OLE_REQ_CREATED, nullptr, nullptr);
  return 0;
}

int32_t OleSiteBase::NotifyFeedback(uint32_t request) { return send(request, nullptr, nullptr); }

int32_t OleSiteBase::QueryDesignMode(int16_t* designMode) {
  return askFlag(OLE_REQ_DESIGN_MODE, designMode, OLE_ERR_DESIGN_MODE);
}

int32_t OleSiteBase::NotifyHostRect(const RECT* rect) {
  int16_t data[4];
  rectToData(rect, data);
  return send(OLE_REQ_HOST_RECT, data, nullptr);
}

int32_t OleSiteBase::GetDocumentWindow(HWND* window) {
  const int32_t result = askWindow(OLE_REQ_DOCUMENT_WINDOW, window, OLE_ERR_DOCUMENT_WINDOW);
  // On failure *window was not written, so the result must be tested first. The parent is taken
  // only for a successful answer of 0, and if the site window is unknown too, the caller gets 0
  // with window 0.
  if (result != 0 || *window != 0) return result;
  HWND siteWindow = 0;
  if (GetSiteWindow(&siteWindow) == 0 && siteWindow != 0) *window = GetParent(siteWindow);
  return result;
}

int32_t OleSiteBase::GetSiteWindow(HWND* window) {
  return askWindow(OLE_REQ_SITE_WINDOW, window, OLE_ERR_SITE_WINDOW);
}

int32_t OleSiteBase::GetFrameWindow(HWND* window) {
  return askWindow(OLE_REQ_FRAME_WINDOW, window, OLE_ERR_FRAME_WINDOW);
}

int32_t OleSiteBase::GetSiteRect(RECT* rect) { return askRect(OLE_REQ_SITE_RECT, rect, OLE_ERR_SITE_RECT); }

int32_t OleSiteBase::GetScrolledSiteRect(RECT* rect) {
  return askRect(OLE_REQ_SCROLLED_RECT, rect, OLE_ERR_SCROLLED_RECT);
}

int32_t OleSiteBase::GetClipRect(RECT* rect) { return askRect(OLE_REQ_CLIP_RECT, rect, OLE_ERR_CLIP_RECT); }

int32_t OleSiteBase::IsMdiFrame(int16_t* mdi) { return askFlag(OLE_REQ_MDI_FRAME, mdi, OLE_ERR_MDI_FRAME); }

int32_t OleSiteBase::GetInPlaceAccelerators(HANDLE* table, int16_t* count) {
  int16_t answer[4];
  const int32_t result = ask(OLE_REQ_ACCELERATORS, nullptr, answer, OLE_ERR_ACCELERATORS);
  if (result != 0) return result;
  *table = static_cast<HANDLE>(static_cast<uint16_t>(answer[0]));
  *count = answer[1];
  return 0;
}

int32_t OleSiteBase::GetFrameRect(RECT* rect) { return askRect(OLE_REQ_FRAME_RECT, rect, OLE_ERR_FRAME_RECT); }

int32_t OleSiteBase::GetSiteWindowRect(RECT* rect) {
  return askRect(OLE_REQ_WINDOW_RECT, rect, OLE_ERR_WINDOW_RECT);
}

int32_t OleSiteBase::CheckFrameBorderSpace(RECT* widths) {
  return askBorder(OLE_REQ_CHECK_FRAME_BORDER, widths, OLE_ERR_CHECK_FRAME_BORDER);
}

int32_t OleSiteBase::CheckDocumentBorderSpace(RECT* widths) {
  return askBorder(OLE_REQ_CHECK_DOCUMENT_BORDER, widths, OLE_ERR_CHECK_DOCUMENT_BORDER);
}

int32_t OleSiteBase::SetFrameBorderSpace(const RECT* widths) {
  int16_t data[4];
  rectToData(widths, data);
  // No answer buffer is passed, so widths the host changes in the record are dropped; only its
  // result counts.
  return ask(OLE_REQ_SET_FRAME_BORDER, data, nullptr, OLE_ERR_SET_FRAME_BORDER);
}

int32_t OleSiteBase::SetDocumentBorderSpace(const RECT* widths) {
  int16_t data[4];
  rectToData(widths, data);
  return ask(OLE_REQ_SET_DOCUMENT_BORDER, data, nullptr, OLE_ERR_SET_DOCUMENT_BORDER);
}

int32_t OleSiteBase::AreRectsWindowRelative(int16_t* windowRelative) {
  return askFlag(OLE_REQ_WINDOW_RELATIVE, windowRelative, OLE_ERR_WINDOW_RELATIVE);
}

HANDLE OleSiteBase::GetSiteFont() {
  HWND window = 0;
  // Both tests are needed, as a request can succeed with window 0, for instance while the site is
  // being destroyed.
  if (GetDocumentWindow(&window) != 0 || window == 0) return 0;
  return static_cast<HANDLE>(SendMessage(window, WM_GETFONT, 0, 0));
}

HRESULT ztoleDropFeedback(OleSiteBase* site, DWORD effect) {
  uint32_t request = OLE_REQ_FEEDBACK_NONE;
  // Bits are tested instead of whole values because an effect can combine several, or carry
  // DROPEFFECT_SCROLL: copy and move together (3) send request 26.
  if ((effect & DROPEFFECT_MOVE) != 0) {
    request = OLE_REQ_FEEDBACK_MOVE;
  } else if ((effect & DROPEFFECT_COPY) != 0) {
    request = OLE_REQ_FEEDBACK_COPY;
  } else if ((effect & DROPEFFECT_LINK) != 0) {
    request = OLE_REQ_FEEDBACK_LINK;
  }
  // A missing callback gives -4018, which is not 0 and so ends in S_OK, just like a host that
  // answers non-zero.
  return site->NotifyFeedback(request) == 0 ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
}
