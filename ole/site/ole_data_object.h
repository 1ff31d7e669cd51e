// The container-side half of one OLE object or OLE control in a report: the
// data object a site owns, holding the object's interfaces, its storage and
// presentation format, its in-place state and the thirteen interface objects
// through which OLE talks back. Its creation paths, loading (with OLE
// controls recognised by their marker stream), saving into memory, its verbs,
// extent and the calls it passes to an in-place active object.
#pragma once

#include <cstdint>

#include "ole/site/container_interfaces.h"
#include "ole/site/ole_site_base.h"
#include "platform/ole/automation.h"
#include "platform/ole/object_interfaces.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_string.h"

class OleApplication;

// Construction states.
constexpr int16_t OLE_DATA_UNSET = 0;
constexpr int16_t OLE_DATA_READY = 1;
constexpr int16_t OLE_DATA_NO_APPLICATION = 2;
constexpr int16_t OLE_DATA_REOPEN_FAILED = 7;
constexpr int16_t OLE_DATA_CONTROL_FAILED = 8;
constexpr int16_t OLE_DATA_DESTROYING = 12;

// Link kinds.
constexpr int16_t OLE_LINK_EMBEDDED = 0;
constexpr int16_t OLE_LINK_LINKED = 1;
constexpr int16_t OLE_LINK_UNSET = 99;

// Codes of the data object.
constexpr int32_t OLE_ERR_NO_DATA_MEMORY = -6008;
constexpr int32_t OLE_ERR_NO_NAME_MEMORY = -4146;
constexpr int32_t OLE_ERR_UNKNOWN_CLASS = -4101;
constexpr int32_t OLE_ERR_NOT_CREATED = -6077;
constexpr int32_t OLE_ERR_NOT_COMPOUND = -4057;
constexpr int32_t OLE_ERR_FILE_NOT_OPENED = -6073;
constexpr int32_t OLE_ERR_NO_DOCUMENT_STORAGE = -4071;
constexpr int32_t OLE_ERR_SUBSTORAGE_NOT_OPENED = -6031;
constexpr int32_t OLE_ERR_NO_CLIPBOARD = -6057;
constexpr int32_t OLE_ERR_CLIPBOARD_CANNOT_GIVE = -4033;
constexpr int32_t OLE_ERR_NOT_FROM_DATA = -6116;
constexpr int32_t OLE_ERR_NOT_A_LINK = -6115;
constexpr int32_t OLE_ERR_GLOBAL_WRAP = -6129;
constexpr int32_t OLE_ERR_GLOBAL_NOT_COMPOUND = -6130;
constexpr int32_t OLE_ERR_GLOBAL_NOT_OPENED = -6131;
constexpr int32_t OLE_ERR_BLOCK_MEMORY = -6125;
constexpr int32_t OLE_ERR_BLOCK_LOCK = -6126;
constexpr int32_t OLE_ERR_LOAD_FAILED = -6165;
constexpr int32_t OLE_ERR_NEW_SUBSTORAGE = -6166;
constexpr int32_t OLE_ERR_NEW_TEMPORARY = -6167;
constexpr int32_t OLE_ERR_CONTROL_NO_CLASS = -6170;
constexpr int32_t OLE_ERR_CONTROL_NOT_CREATED = -6172;
constexpr int32_t OLE_ERR_CONTROL_NO_HANDLER = -6196;
constexpr int32_t OLE_ERR_CONTROL_NO_STORAGE = -6207;
constexpr int32_t OLE_ERR_CONTROL_STORAGE_NOT_OPENED = -6208;
constexpr int32_t OLE_ERR_CONTROL_NAME_MEMORY = -6212;
constexpr int32_t OLE_ERR_SAVE_BYTES = -6132;
constexpr int32_t OLE_ERR_SAVE_STORAGE = -6133;
constexpr int32_t OLE_ERR_SAVE_LOCK = -6134;
constexpr int32_t OLE_ERR_REOPEN = -6030;
constexpr int32_t OLE_ERR_CLASS_QUERY = -6142;
constexpr int32_t OLE_ERR_CLASS_TEXT_MEMORY = -6143;
constexpr int32_t OLE_ERR_NO_TASK_ALLOCATOR = -6144;
constexpr int32_t OLE_ERR_CLASS_TEXT = -6145;
// Verbs, extent and in-place calls.
constexpr int32_t OLE_ERR_UNKNOWN_VERB_KIND = -6055;
constexpr int32_t OLE_ERR_VERB_LINDEX = -4107;
constexpr int32_t OLE_ERR_VERB_NOVERBS = -4108;
constexpr int32_t OLE_ERR_VERB_NOTIMPL = -4109;
constexpr int32_t OLE_ERR_VERB_FAILED = -4110;
constexpr int32_t OLE_ERR_VERB_REBIND = -4124;
constexpr int32_t OLE_ERR_VERB_BIND_CONTEXT = -6118;
constexpr int32_t OLE_ERR_CONTROL_EXTENT = -6215;
constexpr int32_t OLE_ERR_DEACTIVATE_REFUSED = -4149;

// What the report asks a verb with: the kind (table in ExecuteVerb), the
// verb number for kind 6, the parent window, the rectangle in 0.1 mm and
// the message that caused it (may be null).
struct OleVerbRecord {
  int16_t kind;
  int16_t verb;
  HWND window;
  RECT rect;
  MSG* message;
};

// The 12-byte record of the links dialog; its first word marks the object
// as selected.
struct OleLinkInfo {
  int16_t selected;
  int16_t flag;
  int16_t rest[4];
};

class ZTOLEDATAOBJECT : public ShObject {
 public:
  // Constructs the thirteen interface objects, gives each this object as
  // its owner and runs the set-up; the construction state is 1 when it
  // succeeded, else the state names what failed.
  ZTOLEDATAOBJECT(PoolHeap* heap, uint32_t ownerTag, OleSiteBase* site);
  // State 12; closes the object, clears the site's pointer to it and
  // destroys the interface objects in the reverse order of their making.
  ~ZTOLEDATAOBJECT() override;

  // The IUnknown of the whole object, which every interface object forwards
  // to: the client site for IUnknown and IOleClientSite, and the other
  // container interfaces by their identifiers; E_NOINTERFACE (out null) for
  // the rest, the drop source among them.
  HRESULT QUERYINTERFACE(REFIID iid, void** out);
  ULONG ADDREF();
  // At zero the object deletes itself, unless it is being destroyed.
  ULONG RELEASE();

  // The creation paths. Each makes a data object for `site` and answers 0
  // with it in *out, or a negative code with *out null and nothing left
  // behind.
  //
  // A new embedded object of the class `className` names (a ProgID or the
  // braced class text).
  static int32_t CreateNewObject(OleSiteBase* site, const char* className, ZTOLEDATAOBJECT** out);
  // The object held in the compound file `fileName`. Files in the OLE 1
  // format are not converted: -4057.
  static int32_t OpenFromFile(OleSiteBase* site, const char* fileName, int16_t convert, ZTOLEDATAOBJECT** out);
  // The object held in the site's sub-storage of its container document;
  // the document came with the report, so it loads as content from
  // outside.
  static int32_t OpenFromDocument(OleSiteBase* site, ZTOLEDATAOBJECT** out);
  // The object the OLE clipboard offers (a link when `link` is set).
  static int32_t CreateFromClipboard(OleSiteBase* site, int16_t link, ZTOLEDATAOBJECT** out);
  // The object `data` offers.
  static int32_t CreateFromDataObject(OleSiteBase* site, IDataObject* data, int16_t link, ZTOLEDATAOBJECT** out);
  // The object whose compound file `memory` holds; the block belongs to the
  // byte array from the start, whatever the result. Loaded as content from
  // outside.
  static int32_t CreateFromGlobal(OleSiteBase* site, HGLOBAL memory, ZTOLEDATAOBJECT** out);
  // The object of a data block (32-bit count and that many bytes of a
  // compound file), the form report files and blob columns carry. Bytes
  // that are no compound file are refused, never converted as OLE 1 data.
  static int32_t CreateFromDataBlock(OleSiteBase* site, const uint8_t* block, ZTOLEDATAOBJECT** out);

  // Saves the object into a compound file in new global memory, which the
  // caller owns; the result of the save.
  int32_t SaveToGlobal(HGLOBAL* out);
  // The same as a data block from `record`'s pool heap under its owner tag,
  // which the caller frees there.
  int32_t SaveToDataBlock(ShObject* record, uint8_t** out);
  // Re-opens the object's storage as sub-storage `name` of `parent`; on
  // failure state 7 and -6030.
  int32_t ReopenSubStorage(IStorage* parent, const char* name);
  // The object's storage becomes `storage` (one more reference).
  int32_t ReplaceStorage(IStorage* storage);

  // Frees memory OLE allocated with the task allocator; -6144 without one.
  static int32_t FreeTaskMemory(void* pointer);
  // *out (a new string of the object's heap, the caller's) becomes the
  // object's class identifier as braced text; -6142 when the object gives
  // no class, -6145 when it cannot be written, -6143 without memory.
  int32_t GetClassIdText(ShString** out);

  // Saves the object into `storage`: an OLE control into its marker stream
  // and control storage, any other object through OLE; 0 or -6165.
  int32_t SaveObject(IStorage* storage, BOOL sameAsLoad);

  // ---- Verbs, extent and in-place calls ----

  // Runs the verb the record's kind names (every verb of an OLE control
  // becomes PROPERTIES), with the mapped codes and one retry after a link
  // is re-bound to a source of another class.
  int32_t ExecuteVerb(const OleVerbRecord* record);
  // When the object is UI active or a control and its position rectangle
  // changed size, it becomes the object rectangle and the extent is set.
  int32_t UpdateExtent(int16_t close);
  // With size-to-site, tells the object its extent in HIMETRIC from the
  // object rectangle; -6215 when a control keeps another size.
  int32_t SetExtentFromSite(int16_t close);
  // The site's scrolled and clip rectangles (made relative to themselves for
  // a control when the host's rectangles are not window-relative).
  int32_t GetObjectRects(RECT* position, RECT* clip);
  // 1 when (x, y) of the document window lies in the in-place window, or
  // outside the clip rectangle, or without an in-place window.
  int16_t IsPointInObjectWindow(int16_t x, int16_t y);
  // In-place deactivation (a control only when forced); -4149 when the
  // object refuses.
  int32_t DeactivateInPlace(int16_t forced);
  void WindowActivate(int16_t frame, int16_t activate);
  void ResizeBorder(const RECT* rect);
  void SetObjectRects(const RECT* position, const RECT* clip);
  int16_t TranslateAccelerator(MSG* message);
  void SetLinkInfo(const OleLinkInfo* record);
  void IsLinkSelected(int16_t* selected) const;
  int32_t IsInvisibleAtRuntime(int16_t* word) const;

  // ---- Operations the interface objects forward to ----

  // The object asked to be shown again: marks its view changed so that the
  // site repaints it.
  void MARKVIEWCHANGED();
  // The in-place, border, menu, link, control-site, property and event
  // operations of the in-place session, the links dialog and the control
  // site. This data object runs no in-place session, has no links dialog
  // and passes no events to the report, so each answers E_NOTIMPL.
  HRESULT ONSHOWWINDOW(BOOL show);
  HRESULT REQUESTNEWOBJECTLAYOUT();
  HRESULT FRAMEGETBORDER(RECT* border);
  HRESULT FRAMEREQUESTBORDERSPACE(const RECT* widths);
  HRESULT FRAMESETBORDERSPACE(const RECT* widths);
  HRESULT FRAMESETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name);
  HRESULT FRAMEINSERTMENUS(HMENU menu, OLEMENUGROUPWIDTHS* widths);
  HRESULT FRAMESETMENU(HMENU menu, HOLEMENU descriptor, HWND window);
  HRESULT FRAMEREMOVEMENUS(HMENU menu);
  HRESULT UIWINDOWGETBORDER(RECT* border);
  HRESULT UIWINDOWREQUESTBORDERSPACE(const RECT* widths);
  HRESULT UIWINDOWSETBORDERSPACE(const RECT* widths);
  HRESULT UIWINDOWSETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name);
  HRESULT CANINPLACEACTIVATE();
  HRESULT ONINPLACEACTIVATE();
  HRESULT ONUIACTIVATE();
  HRESULT GETWINDOWCONTEXT(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* info);
  HRESULT ONUIDEACTIVATE(BOOL undoable);
  HRESULT ONINPLACEDEACTIVATE();
  HRESULT SETLINKUPDATEOPTIONS(DWORD link, DWORD options);
  HRESULT GETLINKUPDATEOPTIONS(DWORD link, DWORD* options);
  HRESULT SETLINKSOURCE(DWORD link, char* name, ULONG nameLength, ULONG* eaten, BOOL validate);
  HRESULT GETLINKSOURCE(DWORD link, char** name, ULONG* nameLength, char** fullLink, char** shortLink,
                        BOOL* sourceAvailable, BOOL* selected);
  HRESULT UPDATELINK(DWORD link, BOOL errorMessage, BOOL errorAction);
  HRESULT CANCELLINK(DWORD link);
  HRESULT ONCONTROLINFOCHANGED();
  HRESULT LOCKINPLACEACTIVE(BOOL lock);
  HRESULT GETEXTENDEDCONTROL(IDispatch** out);
  HRESULT TRANSFORMCOORDS(POINTL* himetric, POINT* container, DWORD flags);
  HRESULT TRANSLATEACCELERATOR(MSG* message, DWORD modifiers);
  HRESULT ONFOCUS(BOOL gotFocus);
  // The control's property frame. Nothing specifies how it is shown, so it
  // answers E_NOTIMPL.
  HRESULT SHOWPROPERTYFRAME();
  HRESULT ONPROPERTYNOTIFYCHANGED(DISPID member);
  HRESULT ONPROPERTYNOTIFYREQUESTEDIT(DISPID member);
  // No ambient property is answered yet: DISP_E_MEMBERNOTFOUND.
  HRESULT GETAMBIENTPROPERTY(DISPID member, VARIANT* result);
  HRESULT FIREEVENT(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                    EXCEPINFO* exception, UINT* argumentError);
  HRESULT EXTENDEDCONTROLGETIDSOFNAMES(REFIID iid, char** names, UINT count, LCID locale, DISPID* members);
  HRESULT EXTENDEDCONTROLINVOKE(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
  // Lets the object and its interface objects go: the interface objects are
  // detached, the advises undone and every interface released.
  void CLOSE();

  OleApplication* application = nullptr;
  ULONG referenceCount = 0;
  OleSiteBase* site = nullptr;
  IViewObject* view = nullptr;
  IViewObject2* view2 = nullptr;
  ZTIADVISESINK adviseSink;
  ZTIOLECLIENTSITE clientSite;
  ZTIOLEINPLACEFRAME inPlaceFrame;
  ZTIOLEINPLACEUIWINDOW inPlaceUIWindow;
  ZTIOLEINPLACESITE inPlaceSite;
  ZTIOLEDROPSOURCE dropSource;
  ZTIOLEUILINKCONTAINER linkContainer;
  ZTIOLECONTROLSITE controlSite;
  ZTIPROPERTYNOTIFYSINK propertyNotifySink;
  ZTIAMBIENTDISPATCH ambientDispatch;
  ZTIEVENTDISPATCH eventDispatch;
  ZTISIMPLEFRAMESITE simpleFrameSite;
  ZTEXTENDEDCONTROL extendedControl;
  IOleInPlaceActiveObject* activeObject = nullptr;
  IOleInPlaceObject* inPlaceObject = nullptr;
  HWND inPlaceWindow = 0;
  intptr_t savedWindowProcedure = 0;
  HGLOBAL windowPropertyMemory = 0;
  int16_t closing = 0;
  int16_t isOleControl = 0;
  int16_t inPlaceActive = 0;
  int16_t uiActive = 0;
  IOleObject* oleObject = nullptr;
  IOleControl* oleControl = nullptr;
  IOleLink* oleLink = nullptr;
  IStorage* storage = nullptr;
  OleLinkInfo* linkInfo = nullptr;
  FORMATETC presentationFormat{};
  RECT objectRect{};
  int16_t drawing = 0;
  int16_t deactivating = 0;
  int16_t lockedRunning = 0;
  int16_t designMode = 1;
  DWORD miscStatus = 0;
  int16_t busy = 0;
  CONTROLINFO controlInfo{};
  IStorage* controlStorage = nullptr;
  DWORD dataAdviseConnection = 0;
  DWORD oleAdviseConnection = 0;
  IID eventInterface{};
  int16_t drawingState[4] = {0, 0, 0, 1};
  int16_t linkKind = OLE_LINK_UNSET;
  int16_t linkSourceAvailable = 0;
  // Set while the view must be drawn again (ShowObject, view changes).
  int16_t viewChanged = 0;
  // The object's bytes came with a report: it is never activated without
  // the user asking for it.
  int16_t fromOutsideContent = 0;
  ShString* sourceName = nullptr;
  ShString* currentFileName = nullptr;
  int16_t constructionState = OLE_DATA_UNSET;

 private:
  // Makes a data object for `site`: 0 with it, or -6008 / the state's code.
  static int32_t make(OleSiteBase* site, ZTOLEDATAOBJECT** out);
  // Deletes a half-made object for a creation path that failed; `result`.
  int32_t discard(int32_t result);
  int32_t setUp();
  void iconSetUp();
  int32_t setUpAfterCreation(bool isNew);
  int32_t newObjectStorage();
  int32_t documentStorage(IStorage** out);
  int32_t load();
  int32_t controlFromState();
  void linkSetUp();
  // Calls DoVerb for `verb` with the record's message and window and `rect`.
  HRESULT doVerb(LONG verb, const OleVerbRecord* record, const RECT* rect);
  // After OLE_E_CLASSDIFF: binds the link to its source even if the class
  // differs; 0 or the code.
  int32_t rebindLink();
  // Runs the object with the wait cursor shown meanwhile.
  static void runShowingWait(IOleObject* object);
};

// The code a construction state gives a creation path.
int32_t ztoleDataStateCode(int16_t state);
