// The container interface objects: the common IUnknown of the counted and
// uncounted shapes, the requests they send through the owner's site, and
// each interface's operations, forwarding to the data object or answering
// themselves.
#include "ole/site/container_interfaces.h"

#include "ole/site/ole_data_object.h"

namespace {

// The ids come as pointers because an initializer list cannot hold references, and they are
// compared by value, so a caller's own copy of an IID matches too. An iid that is not in the list
// gives false.
bool isOneOf(REFIID iid, std::initializer_list<const IID*> ids) {
  for (const IID* id : ids)
    if (IsEqualGUID(iid, *id)) return true;
  return false;
}

// The reflected messages of a simple frame: those a control's parent
// answers for it.
bool isReflected(UINT message) {
  // The middle range includes both ends: 0x2B and 0x2F match, 0x2A and 0x30 do not. The other
  // values match singly.
  return message == 0x19 || (message >= 0x2B && message <= 0x2F) || message == 0x39 || message == 0x111 ||
         message == 0x114 || message == 0x115 || message == 0x210;
}

}  // namespace

// ---- The shapes ----

template <typename Interface>
HRESULT ZtCountedInterface<Interface>::QueryInterface(REFIID iid, void** out) {
  // COM callers may look at *out after a failure, so a detached object clears it before answering
  // E_FAIL. A null out is tolerated on this path only; with an owner it is passed on as it is.
  if (owner == nullptr) {
    if (out != nullptr) *out = nullptr;
    return E_FAIL;
  }
  return owner->QUERYINTERFACE(iid, out);
}

// Raises two counts: the object's own, kept for bookkeeping, and the owner's, whose result is the
// one returned. Once detached it changes neither and answers 0.
template <typename Interface>
ULONG ZtCountedInterface<Interface>::AddRef() {
  if (owner == nullptr) return 0;
  ++count;
  return owner->ADDREF();
}

// Mirrors AddRef. The own count must drop before the owner is called: this object is embedded in
// the owner, so if RELEASE ends the owner's life no member here may be touched afterwards. A
// release that arrives after detaching changes no count.
template <typename Interface>
ULONG ZtCountedInterface<Interface>::Release() {
  if (owner == nullptr) return 0;
  --count;
  return owner->RELEASE();
}

template <typename Interface>
int32_t ZtCountedInterface<Interface>::request(uint32_t number, const int16_t* data, const void* pointer) {
  // Both links are tested because an owner can be present without a site. E_FAIL is negative, so
  // callers that only test for a negative answer also see a missing owner or site as a failure.
  if (owner == nullptr || owner->site == nullptr) return E_FAIL;
  return owner->site->SendRequest(number, data, pointer);
}

template <typename Interface>
HRESULT ZtCountedInterface<Interface>::requestOk(uint32_t number, const int16_t* data, const void* pointer) {
  // Only an exact 0 is success. A positive answer such as 1 becomes E_FAIL here just as -4018
  // does, so a request for which positive answers are acceptable must call request() and judge the
  // number itself.
  return request(number, data, pointer) == 0 ? S_OK : E_FAIL;
}

// Serves GetWindow of both the in-place UI window and the in-place site, so the two report the
// same window for one object. isOleControl picks the source: nonzero asks the site for its own
// window, 0 for the document's window.
template <typename Interface>
HRESULT ZtCountedInterface<Interface>::objectWindow(HWND* window) {
  if (owner == nullptr || owner->site == nullptr) return E_FAIL;
  const int32_t result = owner->isOleControl != 0 ? owner->site->GetSiteWindow(window)
                                                   : owner->site->GetDocumentWindow(window);
  return result == 0 ? S_OK : E_FAIL;
}

template <typename Interface>
HRESULT ZtUncountedInterface<Interface>::QueryInterface(REFIID iid, void** out) {
  if (owner == nullptr) {
    if (out != nullptr) *out = nullptr;
    return E_FAIL;
  }
  return owner->QUERYINTERFACE(iid, out);
}

template <typename Interface>
ULONG ZtUncountedInterface<Interface>::AddRef() {
  return owner == nullptr ? 0 : owner->ADDREF();
}

template <typename Interface>
ULONG ZtUncountedInterface<Interface>::Release() {
  return owner == nullptr ? 0 : owner->RELEASE();
}

// The member definitions above are visible in this source only, so other sources link against
// these instantiations. They must come after the definitions, and a new interface type needs a
// line here and a matching extern template line in the header. IDispatch appears in both shapes
// because the ambient and event dispatches are counted while the extended control is not.
template class ZtCountedInterface<IAdviseSink>;
template class ZtCountedInterface<IOleClientSite>;
template class ZtCountedInterface<IOleInPlaceFrame>;
template class ZtCountedInterface<IOleInPlaceUIWindow>;
template class ZtCountedInterface<IOleInPlaceSite>;
template class ZtCountedInterface<IOleUILinkContainer>;
template class ZtCountedInterface<IOleControlSite>;
template class ZtCountedInterface<IPropertyNotifySink>;
template class ZtCountedInterface<IDispatch>;
template class ZtUncountedInterface<ISimpleFrameSite>;
template class ZtUncountedInterface<IDispatch>;

// ---- Advise sink ----

bool ZTIADVISESINK::notifying() {
  // The object, and not just the owner, is required, so notifications that arrive before an object
  // is held or after it is let go are dropped.
  if (owner == nullptr || owner->oleObject == nullptr || owner->site == nullptr) return false;
  // Starts as design mode, so a query that succeeds without writing the value suppresses the
  // notification instead of sending it.
  int16_t designMode = 1;
  return owner->site->QueryDesignMode(&designMode) == 0 && designMode == 0;
}

void ZTIADVISESINK::OnDataChange(FORMATETC*, STGMEDIUM*) {
  // The site's data-change routine does nothing with the request.
  if (notifying()) request(OLE_REQ_DATA_CHANGE);
}

// Marks the view as changed unless the site's callback objects. In design mode, or when the mode
// cannot be read, no request is sent and answer stays 0, so the view is marked. At run time a
// negative answer, such as -4018 for a missing callback, leaves it unmarked. Without a site
// nothing is marked.
void ZTIADVISESINK::OnViewChange(DWORD, LONG) {
  if (owner == nullptr || owner->oleObject == nullptr || owner->busy != 0) return;
  // The local pointer keeps busy resettable at the end even if the callback detaches this sink and
  // owner becomes null.
  ZTOLEDATAOBJECT* object = owner;
  // Guards against re-entry: a view change raised while the request or the marking runs finds busy
  // set and returns at once. Every path below must reach the reset, or later view changes would
  // all be ignored.
  object->busy = 1;
  if (object->site != nullptr) {
    int16_t designMode = 1;
    int32_t answer = 0;
    if (object->site->QueryDesignMode(&designMode) == 0 && designMode == 0) answer = request(OLE_REQ_VIEW_CHANGE);
    if (answer >= 0) object->MARKVIEWCHANGED();
  }
  object->busy = 0;
}

void ZTIADVISESINK::OnRename(IMoniker*) {
  if (notifying()) request(OLE_REQ_RENAMED);
}

void ZTIADVISESINK::OnSave() {
  if (notifying()) request(OLE_REQ_SAVED);
}

void ZTIADVISESINK::OnClose() {
  if (notifying()) request(OLE_REQ_OBJECT_CLOSED);
}

// ---- Client site ----

HRESULT ZTIOLECLIENTSITE::SaveObject() {
  // The object is saved into the storage the owner already holds, and any result other than 0 is
  // reported as E_FAIL.
  if (owner == nullptr) return E_FAIL;
  return owner->SaveObject(owner->storage, TRUE) == 0 ? S_OK : E_FAIL;
}

// No moniker is ever supplied. The out pointer is cleared so that a caller that overlooks the
// failure does not release a stray pointer.
HRESULT ZTIOLECLIENTSITE::GetMoniker(DWORD, DWORD, IMoniker** out) {
  if (out != nullptr) *out = nullptr;
  return E_FAIL;
}

HRESULT ZTIOLECLIENTSITE::GetContainer(IOleContainer** out) {
  if (out != nullptr) *out = nullptr;
  return E_FAIL;
}

// Being asked to show the object only marks its view as changed. The answer is S_OK even when
// detached, unlike the neighbouring calls.
HRESULT ZTIOLECLIENTSITE::ShowObject() {
  if (owner != nullptr) owner->MARKVIEWCHANGED();
  return S_OK;
}

HRESULT ZTIOLECLIENTSITE::OnShowWindow(BOOL show) { return owner == nullptr ? E_FAIL : owner->ONSHOWWINDOW(show); }

HRESULT ZTIOLECLIENTSITE::RequestNewObjectLayout() {
  return owner == nullptr ? E_FAIL : owner->REQUESTNEWOBJECTLAYOUT();
}

// ---- In-place frame ----

HRESULT ZTIOLEINPLACEFRAME::QueryInterface(REFIID iid, void** out) {
  // The owner serves several embedded interfaces and cannot tell from a base iid which of them was
  // asked. Renaming the bases to IID_IOleInPlaceFrame keeps the answer on the frame;
  // IID_IOleInPlaceUIWindow in particular would otherwise name the separate UI window object.
  // Other iids pass unchanged.
  const bool asFrame = isOneOf(iid, {&IID_IUnknown, &IID_IOleWindow, &IID_IOleInPlaceUIWindow});
  return ZtCountedInterface::QueryInterface(asFrame ? IID_IOleInPlaceFrame : iid, out);
}

HRESULT ZTIOLEINPLACEFRAME::GetWindow(HWND* window) {
  if (owner == nullptr || owner->site == nullptr) return E_FAIL;
  return owner->site->GetFrameWindow(window) == 0 ? S_OK : E_FAIL;
}

HRESULT ZTIOLEINPLACEFRAME::ContextSensitiveHelp(BOOL enter) {
  // The flag travels in the first of four 16-bit values, with the rest zero; EnableModeless and
  // TranslateAccelerator fill their data the same way.
  const int16_t data[4] = {static_cast<int16_t>(enter), 0, 0, 0};
  return requestOk(OLE_REQ_CONTEXT_HELP, data);
}

HRESULT ZTIOLEINPLACEFRAME::GetBorder(RECT* border) {
  return owner == nullptr ? E_FAIL : owner->FRAMEGETBORDER(border);
}

HRESULT ZTIOLEINPLACEFRAME::RequestBorderSpace(const RECT* widths) {
  if (widths == nullptr) return S_OK;
  return owner == nullptr ? E_FAIL : owner->FRAMEREQUESTBORDERSPACE(widths);
}

HRESULT ZTIOLEINPLACEFRAME::SetBorderSpace(const RECT* widths) {
  if (owner == nullptr) return E_FAIL;
  if (widths == nullptr) return S_OK;
  // The space is asked for again before it is set, so an object that skipped the negotiation
  // cannot take space that would be refused. A refusal is returned unchanged and nothing is set.
  const HRESULT asked = RequestBorderSpace(widths);
  if (FAILED(asked)) return asked;
  return owner->FRAMESETBORDERSPACE(widths);
}

HRESULT ZTIOLEINPLACEFRAME::SetActiveObject(IOleInPlaceActiveObject* object, const char* name) {
  return owner == nullptr ? E_FAIL : owner->FRAMESETACTIVEOBJECT(object, name);
}

HRESULT ZTIOLEINPLACEFRAME::InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) {
  return owner == nullptr ? E_FAIL : owner->FRAMEINSERTMENUS(shared, widths);
}

HRESULT ZTIOLEINPLACEFRAME::SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) {
  return owner == nullptr ? E_FAIL : owner->FRAMESETMENU(shared, descriptor, activeObject);
}

HRESULT ZTIOLEINPLACEFRAME::RemoveMenus(HMENU shared) {
  return owner == nullptr ? E_FAIL : owner->FRAMEREMOVEMENUS(shared);
}

HRESULT ZTIOLEINPLACEFRAME::SetStatusText(const char* text) {
  return requestOk(OLE_REQ_STATUS_TEXT, nullptr, text);
}

HRESULT ZTIOLEINPLACEFRAME::EnableModeless(BOOL enable) {
  const int16_t data[4] = {static_cast<int16_t>(enable), 0, 0, 0};
  return requestOk(OLE_REQ_ENABLE_MODELESS, data);
}

HRESULT ZTIOLEINPLACEFRAME::TranslateAccelerator(MSG* message, WORD id) {
  // The id keeps its bits but turns signed: 40000 arrives as -25536, so a receiver must convert it
  // back to an unsigned 16-bit value before comparing.
  const int16_t data[4] = {static_cast<int16_t>(id), 0, 0, 0};
  return requestOk(OLE_REQ_TRANSLATE_ACCELERATOR, data, message);
}

// ---- In-place UI window ----

HRESULT ZTIOLEINPLACEUIWINDOW::QueryInterface(REFIID iid, void** out) {
  // Same renaming as in the frame, for the two bases of this interface. A request for
  // IID_IOleInPlaceFrame is not renamed and goes to the owner as it is.
  const bool asWindow = isOneOf(iid, {&IID_IUnknown, &IID_IOleWindow});
  return ZtCountedInterface::QueryInterface(asWindow ? IID_IOleInPlaceUIWindow : iid, out);
}

HRESULT ZTIOLEINPLACEUIWINDOW::GetWindow(HWND* window) { return objectWindow(window); }

HRESULT ZTIOLEINPLACEUIWINDOW::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT ZTIOLEINPLACEUIWINDOW::GetBorder(RECT* border) {
  return owner == nullptr ? E_FAIL : owner->UIWINDOWGETBORDER(border);
}

HRESULT ZTIOLEINPLACEUIWINDOW::RequestBorderSpace(const RECT* widths) {
  if (widths == nullptr) return S_OK;
  return owner == nullptr ? E_FAIL : owner->UIWINDOWREQUESTBORDERSPACE(widths);
}

HRESULT ZTIOLEINPLACEUIWINDOW::SetBorderSpace(const RECT* widths) {
  // Null widths are tested before the owner, so a detached window still answers S_OK to them; the
  // frame tests in the other order and answers E_FAIL.
  if (widths == nullptr) return S_OK;
  if (owner == nullptr) return E_FAIL;
  const HRESULT asked = RequestBorderSpace(widths);
  if (FAILED(asked)) return asked;
  return owner->UIWINDOWSETBORDERSPACE(widths);
}

HRESULT ZTIOLEINPLACEUIWINDOW::SetActiveObject(IOleInPlaceActiveObject* object, const char* name) {
  return owner == nullptr ? E_FAIL : owner->UIWINDOWSETACTIVEOBJECT(object, name);
}

// ---- In-place site ----

HRESULT ZTIOLEINPLACESITE::QueryInterface(REFIID iid, void** out) {
  return ZtCountedInterface::QueryInterface(IsEqualGUID(iid, IID_IOleWindow) ? IID_IOleInPlaceSite : iid, out);
}

HRESULT ZTIOLEINPLACESITE::GetWindow(HWND* window) { return objectWindow(window); }

HRESULT ZTIOLEINPLACESITE::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT ZTIOLEINPLACESITE::CanInPlaceActivate() { return owner == nullptr ? E_FAIL : owner->CANINPLACEACTIVATE(); }

HRESULT ZTIOLEINPLACESITE::OnInPlaceActivate() { return owner == nullptr ? E_FAIL : owner->ONINPLACEACTIVATE(); }

HRESULT ZTIOLEINPLACESITE::OnUIActivate() {
  if (owner == nullptr) return E_FAIL;
  // Controls skip the owner's UI activation and simply succeed. OnUIDeactivate makes the same
  // test, and the two must stay alike, or the owner would see a deactivation without its
  // activation.
  return owner->isOleControl != 0 ? S_OK : owner->ONUIACTIVATE();
}

HRESULT ZTIOLEINPLACESITE::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                            RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) {
  return owner == nullptr ? E_FAIL : owner->GETWINDOWCONTEXT(frame, document, position, clip, frameInfo);
}

// The extent is not passed on; the callback learns only that scrolling was asked for. Any answer
// but 0, including a missing owner or site, is reported as not implemented.
HRESULT ZTIOLEINPLACESITE::Scroll(SIZE) { return request(OLE_REQ_SCROLL) == 0 ? S_OK : E_NOTIMPL; }

HRESULT ZTIOLEINPLACESITE::OnUIDeactivate(BOOL undoable) {
  if (owner == nullptr) return E_FAIL;
  return owner->isOleControl != 0 ? S_OK : owner->ONUIDEACTIVATE(undoable);
}

HRESULT ZTIOLEINPLACESITE::OnInPlaceDeactivate() {
  if (owner == nullptr || owner->site == nullptr) return E_FAIL;
  // The callback is told first, and its answer is ignored: the object has already deactivated, so
  // the owner must do its own part whatever the callback says.
  request(OLE_REQ_INPLACE_DEACTIVATED);
  return owner->ONINPLACEDEACTIVATE();
}

HRESULT ZTIOLEINPLACESITE::DiscardUndoState() {
  // The answer is dropped, so the caller gets S_OK even when no owner or site was there to receive
  // the request.
  request(OLE_REQ_DISCARD_UNDO);
  return S_OK;
}

// Fails on negative answers only: an answer of 1 gives S_OK here, while requestOk would turn it
// into E_FAIL.
HRESULT ZTIOLEINPLACESITE::DeactivateAndUndo() { return request(OLE_REQ_DEACTIVATE_AND_UNDO) < 0 ? E_FAIL : S_OK; }

// Runs in three steps: the callback is asked about the new position, the clip rectangle is
// fetched, and the object is told both. An answer other than 0 stops it before the object is
// moved. Without an in-place object the first two steps still run and the result is S_OK.
HRESULT ZTIOLEINPLACESITE::OnPosRectChange(const RECT* position) {
  if (owner == nullptr || owner->site == nullptr || position == nullptr) return E_FAIL;
  // The request carries the edges as 16-bit values in the order left, top, right, bottom; the
  // in-place object later receives the full RECT.
  const int16_t data[4] = {static_cast<int16_t>(position->left), static_cast<int16_t>(position->top),
                           static_cast<int16_t>(position->right), static_cast<int16_t>(position->bottom)};
  if (request(OLE_REQ_POSITION_CHANGED, data) != 0) return E_FAIL;
  RECT clip{};
  if (owner->site->GetClipRect(&clip) != 0) return E_FAIL;
  if (owner->inPlaceObject == nullptr) return S_OK;
  return owner->inPlaceObject->SetObjectRects(position, &clip);
}

// ---- Drop source ----

HRESULT ZTIOLEDROPSOURCE::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  // Answered here and not by the owner, since this object counts only itself. Its Release never
  // deletes, so its lifetime is that of whatever holds it, not of its count.
  if (!isOneOf(iid, {&IID_IUnknown, &IID_IDropSource})) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  *out = static_cast<IDropSource*>(this);
  // The pointer handed out carries a reference that the caller must release.
  AddRef();
  return S_OK;
}

HRESULT ZTIOLEDROPSOURCE::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Escape is tested first, so pressing it while letting go of the button cancels the drag instead
  // of dropping.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  // Only the left button keeps the drag going; other buttons or keys set in keyState do not.
  if ((keyState & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT ZTIOLEDROPSOURCE::GiveFeedback(DWORD effect) {
  // With no site to choose a cursor, OLE is told to show its own.
  if (owner == nullptr || owner->site == nullptr) return DRAGDROP_S_USEDEFAULTCURSORS;
  return ztoleDropFeedback(owner->site, effect);
}

// ---- Links container ----

DWORD ZTIOLEUILINKCONTAINER::GetNextLink(DWORD link) { return link == 0 ? 1 : 0; }

HRESULT ZTIOLEUILINKCONTAINER::SetLinkUpdateOptions(DWORD link, DWORD options) {
  return owner == nullptr ? E_FAIL : owner->SETLINKUPDATEOPTIONS(link, options);
}

HRESULT ZTIOLEUILINKCONTAINER::GetLinkUpdateOptions(DWORD link, DWORD* options) {
  return owner == nullptr ? E_FAIL : owner->GETLINKUPDATEOPTIONS(link, options);
}

HRESULT ZTIOLEUILINKCONTAINER::SetLinkSource(DWORD link, char* name, ULONG nameLength, ULONG* eaten, BOOL validate) {
  return owner == nullptr ? E_FAIL : owner->SETLINKSOURCE(link, name, nameLength, eaten, validate);
}

HRESULT ZTIOLEUILINKCONTAINER::GetLinkSource(DWORD link, char** name, ULONG* nameLength, char** fullLink,
                                             char** shortLink, BOOL* sourceAvailable, BOOL* selected) {
  if (owner == nullptr) return E_FAIL;
  return owner->GETLINKSOURCE(link, name, nameLength, fullLink, shortLink, sourceAvailable, selected);
}

HRESULT ZTIOLEUILINKCONTAINER::OpenLinkSource(DWORD) {
  if (owner == nullptr) return E_FAIL;
  // The default record selects the primary verb. The link number is not used, and the verb's
  // result is dropped, so a verb that fails still gives S_OK.
  const OleVerbRecord primary{};
  owner->ExecuteVerb(&primary);
  return S_OK;
}

HRESULT ZTIOLEUILINKCONTAINER::UpdateLink(DWORD link, BOOL errorMessage, BOOL errorAction) {
  return owner == nullptr ? E_FAIL : owner->UPDATELINK(link, errorMessage, errorAction);
}

HRESULT ZTIOLEUILINKCONTAINER::CancelLink(DWORD link) { return owner == nullptr ? E_FAIL : owner->CANCELLINK(link); }

// ---- Control site ----

HRESULT ZTIOLECONTROLSITE::OnControlInfoChanged() {
  return owner == nullptr ? E_FAIL : owner->ONCONTROLINFOCHANGED();
}

HRESULT ZTIOLECONTROLSITE::LockInPlaceActive(BOOL lock) {
  return owner == nullptr ? E_FAIL : owner->LOCKINPLACEACTIVE(lock);
}

HRESULT ZTIOLECONTROLSITE::GetExtendedControl(IDispatch** out) {
  if (owner == nullptr) {
    if (out != nullptr) *out = nullptr;
    return E_FAIL;
  }
  return owner->GETEXTENDEDCONTROL(out);
}

HRESULT ZTIOLECONTROLSITE::TransformCoords(POINTL* himetric, POINT* container, DWORD flags) {
  return owner == nullptr ? E_FAIL : owner->TRANSFORMCOORDS(himetric, container, flags);
}

HRESULT ZTIOLECONTROLSITE::TranslateAccelerator(MSG* message, DWORD modifiers) {
  return owner == nullptr ? E_FAIL : owner->TRANSLATEACCELERATOR(message, modifiers);
}

HRESULT ZTIOLECONTROLSITE::OnFocus(BOOL gotFocus) { return owner == nullptr ? E_FAIL : owner->ONFOCUS(gotFocus); }

HRESULT ZTIOLECONTROLSITE::ShowPropertyFrame() { return owner == nullptr ? E_NOTIMPL : owner->SHOWPROPERTYFRAME(); }

// ---- Property notify sink ----

HRESULT ZTIPROPERTYNOTIFYSINK::OnChanged(DISPID member) {
  return owner == nullptr ? E_FAIL : owner->ONPROPERTYNOTIFYCHANGED(member);
}

HRESULT ZTIPROPERTYNOTIFYSINK::OnRequestEdit(DISPID member) {
  return owner == nullptr ? E_FAIL : owner->ONPROPERTYNOTIFYREQUESTEDIT(member);
}

// ---- Dispatch interfaces ----

namespace {

// These three helpers hold the shared answers of the dispatch objects that describe no types. The
// count is zeroed before E_NOTIMPL so that a caller that ignores the result still finds no type
// information.
HRESULT noTypeInfoCount(UINT* count) {
  if (count != nullptr) *count = 0;
  return E_NOTIMPL;
}

HRESULT noTypeInfo(ITypeInfo** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT noIDsOfNames(char** names, DISPID* members) {
  if (names != nullptr) names[0] = nullptr;
  if (members != nullptr) members[0] = 0;
  return E_NOTIMPL;
}

}  // namespace

HRESULT ZTIAMBIENTDISPATCH::GetTypeInfoCount(UINT* count) { return noTypeInfoCount(count); }

HRESULT ZTIAMBIENTDISPATCH::GetTypeInfo(UINT, LCID, ITypeInfo** out) { return noTypeInfo(out); }

HRESULT ZTIAMBIENTDISPATCH::GetIDsOfNames(REFIID, char** names, UINT, LCID, DISPID* members) {
  return noIDsOfNames(names, members);
}

HRESULT ZTIAMBIENTDISPATCH::Invoke(DISPID member, REFIID reserved, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                   EXCEPINFO*, UINT*) {
  if (!IsEqualGUID(reserved, CLSID_NULL)) return E_INVALIDARG;
  if (owner == nullptr) return E_FAIL;
  // One method bit is enough to refuse: DISPATCH_METHOD | DISPATCH_PROPERTYGET is 3, and 3 & 1 is
  // not 0, so the call is turned away although it also asks for a property.
  if ((flags & DISPATCH_METHOD) != 0) return DISP_E_MEMBERNOTFOUND;
  return owner->GETAMBIENTPROPERTY(member, result);
}

HRESULT ZTIEVENTDISPATCH::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  // The owner test must precede the read of eventInterface, which belongs to the owner. The answer
  // is given here because the event interface is known only at run time and IDispatch alone would
  // not tell this object from the owner's other dispatches.
  const bool mine = isOneOf(iid, {&IID_IUnknown, &IID_IDispatch}) ||
                    (owner != nullptr && IsEqualGUID(iid, owner->eventInterface));
  // Once detached even IUnknown is refused, so no new reference can be taken.
  if (owner == nullptr || !mine) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  *out = static_cast<IDispatch*>(this);
  // Goes through the counted shape, so both this object's count and the owner's rise.
  AddRef();
  return S_OK;
}

HRESULT ZTIEVENTDISPATCH::GetTypeInfoCount(UINT* count) { return noTypeInfoCount(count); }

HRESULT ZTIEVENTDISPATCH::GetTypeInfo(UINT, LCID, ITypeInfo** out) { return noTypeInfo(out); }

HRESULT ZTIEVENTDISPATCH::GetIDsOfNames(REFIID, char** names, UINT, LCID, DISPID* members) {
  return noIDsOfNames(names, members);
}

HRESULT ZTIEVENTDISPATCH::Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters,
                                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  if (!IsEqualGUID(reserved, CLSID_NULL)) return E_INVALIDARG;
  if (owner == nullptr) return E_FAIL;
  // The reverse of the ambient test: the method bit must be present, and the combined value 3
  // passes.
  if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
  // Dropped events report success, so the control carries on as if they had been handled; result
  // is left unwritten.
  if (owner->designMode != 0) return S_OK;
  return owner->FIREEVENT(member, reserved, locale, flags, parameters, result, exception, argumentError);
}

HRESULT ZTEXTENDEDCONTROL::GetTypeInfoCount(UINT* count) { return noTypeInfoCount(count); }

HRESULT ZTEXTENDEDCONTROL::GetTypeInfo(UINT, LCID, ITypeInfo** out) { return noTypeInfo(out); }

// Unlike the ambient and event dispatches, names are resolved here, by the owner, so members can
// be looked up by name and then used through Invoke.
HRESULT ZTEXTENDEDCONTROL::GetIDsOfNames(REFIID reserved, char** names, UINT count, LCID locale, DISPID* members) {
  if (owner == nullptr) return E_FAIL;
  return owner->EXTENDEDCONTROLGETIDSOFNAMES(reserved, names, count, locale, members);
}

// Passes every argument on without checking the flags or the reserved iid; the owner has to judge
// both.
HRESULT ZTEXTENDEDCONTROL::Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters,
                                  VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  if (owner == nullptr) return E_FAIL;
  return owner->EXTENDEDCONTROLINVOKE(member, reserved, locale, flags, parameters, result, exception, argumentError);
}

// ---- Simple frame site ----

HRESULT ZTISIMPLEFRAMESITE::PreMessageFilter(HWND, UINT message, WPARAM, LPARAM, LRESULT*, DWORD*) {
  if (!isReflected(message)) return S_OK;
  if (owner == nullptr || owner->site == nullptr) return E_NOTIMPL;
  return S_OK;
}

HRESULT ZTISIMPLEFRAMESITE::PostMessageFilter(HWND, UINT, WPARAM, LPARAM, LRESULT*, DWORD) { return S_OK; }
