// The data object's verbs with their failure codes and the re-bind of a link
// whose source changed class, its extent kept in step with the site's
// rectangle, in-place deactivation and the calls passed to an in-place active
// object, and the operations its interface objects forward to.
#include "ole/site/ole_data_object.h"

#include "ole/utility/units.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/monikers.h"
#include "platform/ole/object_creation.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr LONG OLEIVERB_PROPERTIES = -7;
// Lets BindToSource go ahead although the source's class is no longer the one the link recorded,
// which is the very case rebindLink is called for.
constexpr DWORD OLELINKBIND_EVENIFCLASSDIFF = 1;
// RemoveProp finds the window property by this text, so it must stay equal to the name the
// property was attached under.
constexpr char kInPlaceProperty[] = "ZTOLEIP";

// The OLE verb of a verb kind; false for kind 8 and unknown kinds.
bool verbOfKind(const OleVerbRecord* record, LONG* verb) {
  // The position in the table is the record's kind, so the order must not change: kind 0 opens,
  // kind 3 activates with the user interface, and kind 4 gives the primary verb, as kind 7 does
  // further down.
  static const LONG kVerbs[] = {OLEIVERB_OPEN,      OLEIVERB_SHOW,    OLEIVERB_HIDE,
                                OLEIVERB_UIACTIVATE, OLEIVERB_PRIMARY, OLEIVERB_DISCARDUNDOSTATE};
  if (record->kind >= 0 && record->kind <= 5) {
    *verb = kVerbs[record->kind];
  } else if (record->kind == 6) {
    *verb = record->verb;
  } else if (record->kind == 7) {
    *verb = OLEIVERB_PRIMARY;
  } else {
    // The caller's verb is left as it was, so it may be used only after a true answer.
    return false;
  }
  return true;
}

// The code of a verb's failure other than a class difference.
int32_t verbFailure(HRESULT result) {
  // The mask keeps the severity bit and the low twenty bits and drops bits 20 to 30, so codes that
  // differ only there compare equal. For example 0x80140068 becomes 0x80040068, which is
  // DV_E_LINDEX.
  switch (static_cast<HRESULT>(static_cast<uint32_t>(result) & 0x800FFFFFu)) {
    case E_NOTIMPL:
      return OLE_ERR_VERB_NOTIMPL;
    case DV_E_LINDEX:
      return OLE_ERR_VERB_LINDEX;
    case OLEOBJ_E_NOVERBS:
      return OLE_ERR_VERB_NOVERBS;
    default:
      return OLE_ERR_VERB_FAILED;
  }
}

bool isClassDifference(HRESULT result) {
  // Uses the same mask as verbFailure, so both sort a result by the same bits. ExecuteVerb has to
  // ask this first, because verbFailure would turn a class difference into the general failure
  // code.
  return static_cast<HRESULT>(static_cast<uint32_t>(result) & 0x800FFFFFu) == OLE_E_CLASSDIFF;
}

}  // namespace

// With no object the answer is E_FAIL, which verbFailure does not list and so reports as
// OLE_ERR_VERB_FAILED. The rectangle must already be in device units; the message and the parent
// window come from the record.
HRESULT ZTOLEDATAOBJECT::doVerb(LONG verb, const OleVerbRecord* record, const RECT* rect) {
  if (oleObject == nullptr) return E_FAIL;
  return oleObject->DoVerb(verb, record->message, &clientSite, -1, record->window, rect);
}

// Binds the link to its source again despite the changed class. The IOleLink pointer is asked for
// on first need and kept in oleLink, so a later call reuses that reference. An object that is no
// link gives OLE_ERR_VERB_FAILED.
int32_t ZTOLEDATAOBJECT::rebindLink() {
  if (oleLink == nullptr) {
    void* found = nullptr;
    if (oleObject == nullptr || FAILED(oleObject->QueryInterface(IID_IOleLink, &found))) return OLE_ERR_VERB_FAILED;
    oleLink = static_cast<IOleLink*>(found);
  }
  IBindCtx* context = nullptr;
  if (FAILED(CreateBindCtx(0, &context))) return OLE_ERR_VERB_BIND_CONTEXT;
  const HRESULT bound = oleLink->BindToSource(OLELINKBIND_EVENIFCLASSDIFF, context);
  // The context is released before the result is judged, so success and failure both drop it.
  context->Release();
  return FAILED(bound) ? OLE_ERR_VERB_REBIND : 0;
}

// Runs one verb in a fixed order: choose the verb, bring the extent up to date, call the object,
// then on a class difference re-bind the link and try once more. Returns 0 or an OLE_ERR code,
// never a raw HRESULT.
int32_t ZTOLEDATAOBJECT::ExecuteVerb(const OleVerbRecord* record) {
  // Kind 8 has no OLE verb. The 0 means not forced, so for an OLE control this returns 0 and
  // leaves the control active.
  if (record->kind == 8) return DeactivateInPlace(0);
  LONG verb = 0;
  if (!verbOfKind(record, &verb)) return OLE_ERR_UNKNOWN_VERB_KIND;
  // A control gets the properties verb whichever valid kind was asked for; unknown kinds have been
  // turned away just before.
  if (isOleControl != 0) verb = OLEIVERB_PROPERTIES;
  // The conversion to device units works in place, so it is done on a copy and the record keeps
  // its own rectangle.
  RECT rect = record->rect;
  ztoleRectToDevice(&rect, 0);
  UpdateExtent(0);
  HRESULT result = doVerb(verb, record, &rect);
  // SHOWPROPERTYFRAME answers E_NOTIMPL, and that replaces the control's own failure code. A
  // control that refuses the verb therefore ends as OLE_ERR_VERB_NOTIMPL and does not reach the
  // re-bind.
  if (FAILED(result) && isOleControl != 0 && verb == OLEIVERB_PROPERTIES) result = SHOWPROPERTYFRAME();
  if (FAILED(result) && isClassDifference(result)) {
    const int32_t bound = rebindLink();
    if (bound != 0) return bound;
    result = doVerb(verb, record, &rect);
    // A second class difference counts as a plain failure, which limits the re-bind to one attempt
    // per call.
    if (FAILED(result)) return isClassDifference(result) ? OLE_ERR_VERB_FAILED : verbFailure(result);
  }
  if (FAILED(result)) return verbFailure(result);
  // The verb table does not hold in-place activation, so this is reached only by kind 6 with that
  // verb number in the record. The lock keeps the object running while it is active; lockedRunning
  // ensures it is taken once and tells DeactivateInPlace to undo it.
  if (verb == OLEIVERB_INPLACEACTIVATE && lockedRunning == 0 && oleObject != nullptr) {
    OleLockRunning(oleObject, TRUE, FALSE);
    lockedRunning = 1;
  }
  return 0;
}

// Compares sizes only, so a move alone changes nothing: going from (10,10,110,60) to
// (30,30,130,80) is 100 by 50 both times, and objectRect keeps the older position. Objects that
// are neither UI active nor controls are skipped.
int32_t ZTOLEDATAOBJECT::UpdateExtent(int16_t close) {
  if (uiActive == 0 && isOleControl == 0) return 0;
  RECT position{};
  RECT clip{};
  const int32_t result = GetObjectRects(&position, &clip);
  if (result != 0) return result;
  const bool sameSize = position.right - position.left == objectRect.right - objectRect.left &&
                        position.bottom - position.top == objectRect.bottom - objectRect.top;
  if (sameSize) return 0;
  // Must be stored before the call, because SetExtentFromSite takes the new size from objectRect
  // and not from an argument.
  objectRect = position;
  return SetExtentFromSite(close);
}

// Gives the object the size in objectRect, if the site sizes objects to itself. The busy flag is
// up for the whole exchange with the object, so every path after it is set must reach the line
// that clears it.
int32_t ZTOLEDATAOBJECT::SetExtentFromSite(int16_t close) {
  if (site == nullptr || site->sizeToSite == 0 || oleObject == nullptr) return 0;
  busy = 1;
  // Remembers whether this call started the object, so that a close request at the end shuts only
  // an object that was not running before.
  const bool ranHere = !OleIsRunning(oleObject);
  if (ranHere) runShowingWait(oleObject);
  HWND window = 0;
  site->GetDocumentWindow(&window);
  const HDC hdc = GetDC(window);
  // SetExtent expects HIMETRIC units, 2540 to the inch, and the conversion needs the document
  // window's device context to relate pixels to them.
  SIZEL size{ZTOLE_XFORMWIDTHINPIXELSTOHIMETRIC(hdc, static_cast<int16_t>(objectRect.right - objectRect.left)),
             ZTOLE_XFORMHEIGHTINPIXELSTOHIMETRIC(hdc, static_cast<int16_t>(objectRect.bottom - objectRect.top))};
  oleObject->SetExtent(presentationFormat.dwAspect, &size);
  int32_t result = 0;
  SIZEL kept{};
  // A control may keep a size of its own. Reading the extent back finds that out, and the control
  // is then reported and not updated. If the extent cannot be read, the new size is taken as
  // accepted.
  if (isOleControl != 0 && SUCCEEDED(oleObject->GetExtent(presentationFormat.dwAspect, &kept)) &&
      (kept.cx != size.cx || kept.cy != size.cy)) {
    result = OLE_ERR_CONTROL_EXTENT;
  } else {
    oleObject->Update();
  }
  ReleaseDC(window, hdc);
  if (ranHere && close != 0) oleObject->Close(OLECLOSE_SAVEIFDIRTY);
  busy = 0;
  return result;
}

// Fills both rectangles from the site and passes on the site's first nonzero code, in which case
// the rectangles must not be used.
int32_t ZTOLEDATAOBJECT::GetObjectRects(RECT* position, RECT* clip) {
  if (site == nullptr) return OLE_ERR_SCROLLED_RECT;
  int32_t result = site->GetScrolledSiteRect(position);
  if (result != 0) return result;
  result = site->GetClipRect(clip);
  if (result != 0) return result;
  int16_t windowRelative = 1;
  // Only a control whose site says its rectangles are not window relative is moved to the origin,
  // with sizes kept: (20,30,120,80) becomes (0,0,100,50). If the site cannot answer, the
  // rectangles stay as they are.
  if (isOleControl != 0 && site->AreRectsWindowRelative(&windowRelative) == 0 && windowRelative == 0) {
    *position = RECT{0, 0, position->right - position->left, position->bottom - position->top};
    *clip = RECT{0, 0, clip->right - clip->left, clip->bottom - clip->top};
  }
  return 0;
}

// Answers 0 only for a point inside the site's clip rectangle but outside the in-place window.
// With nothing active in place, or with the point outside the clip, the answer is 1.
int16_t ZTOLEDATAOBJECT::IsPointInObjectWindow(int16_t x, int16_t y) {
  if (inPlaceObject == nullptr || inPlaceWindow == 0 || site == nullptr) return 1;
  RECT window{};
  GetWindowRect(inPlaceWindow, &window);
  HWND document = 0;
  site->GetDocumentWindow(&document);
  POINT corners[2] = {{window.left, window.top}, {window.right, window.bottom}};
  // GetWindowRect gives screen coordinates while the point is in the document window's, so both
  // corners are brought over before comparing.
  ScreenToClient(document, &corners[0]);
  ScreenToClient(document, &corners[1]);
  const RECT local{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  const POINT point{x, y};
  RECT clip{};
  const bool insideClip = site->GetClipRect(&clip) != 0 || (x >= clip.left && x <= clip.right && y >= clip.top &&
                                                            y <= clip.bottom);
  if (!insideClip) return 1;
  // PtInRect leaves out the right and bottom edges, unlike the clip test above: in a window from x
  // 10 to 110, x 109 is inside and x 110 is not.
  return PtInRect(&local, point) ? 1 : 0;
}

// Takes the object out of its in-place state and drops what was held for it. A control leaves only
// when forced is nonzero. InPlaceDeactivate can call back into the site, so a nested call sees
// deactivating set and returns 0 at once.
int32_t ZTOLEDATAOBJECT::DeactivateInPlace(int16_t forced) {
  if (inPlaceObject == nullptr || (isOleControl != 0 && forced == 0) || deactivating != 0) return 0;
  deactivating = 1;
  if (savedWindowProcedure != 0) {
    // The window gets its own procedure back before the property memory is freed, and before the
    // object is told to deactivate, since it may destroy the window then.
    SetWindowLong(inPlaceWindow, GWL_WNDPROC, savedWindowProcedure);
    GlobalUnlock(windowPropertyMemory);
    GlobalFree(windowPropertyMemory);
    RemoveProp(inPlaceWindow, kInPlaceProperty);
    savedWindowProcedure = 0;
    windowPropertyMemory = 0;
  }
  if (FAILED(inPlaceObject->InPlaceDeactivate())) {
    // After a refusal the in-place pointer and the running lock are kept, so a later call can try
    // again. The window procedure is already restored, and its zeroed field makes that call skip
    // the step.
    deactivating = 0;
    return OLE_ERR_DEACTIVATE_REFUSED;
  }
  inPlaceObject->Release();
  inPlaceObject = nullptr;
  if (lockedRunning != 0) {
    // The last TRUE lets the object close if this was the last lock on it.
    OleLockRunning(oleObject, FALSE, TRUE);
    lockedRunning = 0;
  }
  deactivating = 0;
  return 0;
}

void ZTOLEDATAOBJECT::WindowActivate(int16_t frame, int16_t activate) {
  if (activeObject == nullptr) return;
  if (frame != 0) {
    activeObject->OnFrameWindowActivate(activate);
  } else {
    activeObject->OnDocWindowActivate(activate);
  }
}

void ZTOLEDATAOBJECT::ResizeBorder(const RECT* rect) {
  if (activeObject == nullptr) return;
  activeObject->ResizeBorder(rect, &inPlaceUIWindow, TRUE);
  RECT position{};
  // The border rectangle also serves as the clip, while the position is asked from the site afresh
  // because it may have moved with the border.
  if (site != nullptr && site->GetScrolledSiteRect(&position) == 0) SetObjectRects(&position, rect);
}

void ZTOLEDATAOBJECT::SetObjectRects(const RECT* position, const RECT* clip) {
  if (activeObject == nullptr || inPlaceObject == nullptr) return;
  inPlaceObject->SetObjectRects(position, clip);
}

int16_t ZTOLEDATAOBJECT::TranslateAccelerator(MSG* message) {
  if (activeObject == nullptr) return 0;
  // Compared with S_OK and not tested for success, because S_FALSE is a success code that means
  // the key was not taken.
  return activeObject->TranslateAccelerator(message) == S_OK ? 1 : 0;
}

// Keeps a private copy of the record while a link is selected and frees it once nothing is. An
// existing block is overwritten in place. If no memory can be had, linkInfo stays null and
// IsLinkSelected answers 0.
void ZTOLEDATAOBJECT::SetLinkInfo(const OleLinkInfo* record) {
  if (record->selected == 0) {
    if (linkInfo != nullptr) shPoolFree(heap, linkInfo);
    linkInfo = nullptr;
    return;
  }
  if (linkInfo == nullptr) linkInfo = static_cast<OleLinkInfo*>(shPoolAlloc(heap, sizeof(OleLinkInfo), ownerTag));
  if (linkInfo != nullptr) *linkInfo = *record;
}

void ZTOLEDATAOBJECT::IsLinkSelected(int16_t* selected) const {
  *selected = linkInfo != nullptr && linkInfo->selected != 0 ? 1 : 0;
}

int32_t ZTOLEDATAOBJECT::IsInvisibleAtRuntime(int16_t* word) const {
  // For an object that is not a control the word is left untouched, so the caller must set it
  // beforehand.
  if (isOleControl != 0) *word = (miscStatus & OLEMISC_INVISIBLEATRUNTIME) != 0 ? 0x400 : 0;
  return 0;
}

void ZTOLEDATAOBJECT::MARKVIEWCHANGED() { viewChanged = 1; }

HRESULT ZTOLEDATAOBJECT::ONSHOWWINDOW(BOOL) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::REQUESTNEWOBJECTLAYOUT() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMEGETBORDER(RECT*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMEREQUESTBORDERSPACE(const RECT*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMESETBORDERSPACE(const RECT*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMESETACTIVEOBJECT(IOleInPlaceActiveObject*, const char*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMEINSERTMENUS(HMENU, OLEMENUGROUPWIDTHS*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMESETMENU(HMENU, HOLEMENU, HWND) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::FRAMEREMOVEMENUS(HMENU) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::UIWINDOWGETBORDER(RECT*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::UIWINDOWREQUESTBORDERSPACE(const RECT*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::UIWINDOWSETBORDERSPACE(const RECT*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::UIWINDOWSETACTIVEOBJECT(IOleInPlaceActiveObject*, const char*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::CANINPLACEACTIVATE() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONINPLACEACTIVATE() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONUIACTIVATE() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::GETWINDOWCONTEXT(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT*, RECT*,
                                          OLEINPLACEFRAMEINFO*) {
  // The out pointers are cleared although the call fails, so a caller that releases what it was
  // given finds null there.
  if (frame != nullptr) *frame = nullptr;
  if (document != nullptr) *document = nullptr;
  return E_NOTIMPL;
}
HRESULT ZTOLEDATAOBJECT::ONUIDEACTIVATE(BOOL) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONINPLACEDEACTIVATE() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::SETLINKUPDATEOPTIONS(DWORD, DWORD) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::GETLINKUPDATEOPTIONS(DWORD, DWORD*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::SETLINKSOURCE(DWORD, char*, ULONG, ULONG*, BOOL) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::GETLINKSOURCE(DWORD, char**, ULONG*, char**, char**, BOOL*, BOOL*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::UPDATELINK(DWORD, BOOL, BOOL) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::CANCELLINK(DWORD) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONCONTROLINFOCHANGED() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::LOCKINPLACEACTIVE(BOOL) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::GETEXTENDEDCONTROL(IDispatch** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT ZTOLEDATAOBJECT::TRANSFORMCOORDS(POINTL*, POINT*, DWORD) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::TRANSLATEACCELERATOR(MSG*, DWORD) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONFOCUS(BOOL) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::SHOWPROPERTYFRAME() { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONPROPERTYNOTIFYCHANGED(DISPID) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::ONPROPERTYNOTIFYREQUESTEDIT(DISPID) { return E_NOTIMPL; }
// Tells a control that the ambient property is not supplied, on which it falls back to its own
// default.
HRESULT ZTOLEDATAOBJECT::GETAMBIENTPROPERTY(DISPID, VARIANT*) { return DISP_E_MEMBERNOTFOUND; }
HRESULT ZTOLEDATAOBJECT::FIREEVENT(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}
HRESULT ZTOLEDATAOBJECT::EXTENDEDCONTROLGETIDSOFNAMES(REFIID, char**, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT ZTOLEDATAOBJECT::EXTENDEDCONTROLINVOKE(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                               UINT*) {
  return E_NOTIMPL;
}
