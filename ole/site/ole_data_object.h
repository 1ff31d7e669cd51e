// The container-side half of one OLE object or OLE control in a report: the
// data object a site owns, holding the object's interfaces, its storage and
// presentation format, its in-place state and the thirteen interface objects
// through which OLE talks back. Its creation paths, loading (with OLE
// controls recognised by their marker stream), saving into memory, its verbs,
// extent and the calls it passes to an in-place active object; its drawing,
// saving into its own storage, data exchange, dragging out and closing.
#pragma once

#include <cstdint>

#include "ole/object_painting.h"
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

// Codes of drawing, saving, data exchange and closing.
constexpr int32_t OLE_ERR_NO_PERSIST_STORAGE = -6027;
constexpr int32_t OLE_ERR_SAVE_FAILED = -6028;
constexpr int32_t OLE_ERR_OLE1_FILE_NOT_OPENED = -4126;
constexpr int32_t OLE_ERR_OLE1_NO_TEMPORARY = -6087;
constexpr int32_t OLE_ERR_OLE1_NOT_CONVERTED = -4058;
constexpr int32_t OLE_ERR_OLE1_NO_TARGET = -6088;
constexpr int32_t OLE_ERR_OLE1_NOT_COPIED = -6089;
constexpr int32_t OLE_ERR_RENDER_NO_DATA_OBJECT = -6193;
constexpr int32_t OLE_ERR_RENDER_FAILED = -6194;
constexpr int32_t OLE_ERR_BLOCK_RENDER_LOCK = -6189;
constexpr int32_t OLE_ERR_BLOCK_RENDER_MEMORY = -6190;
constexpr int32_t OLE_ERR_SEND_NO_DATA_OBJECT = -6185;
constexpr int32_t OLE_ERR_SEND_MEMORY = -6186;
constexpr int32_t OLE_ERR_SEND_LOCK = -6187;
constexpr int32_t OLE_ERR_SEND_FAILED = -6188;
constexpr int32_t OLE_ERR_CONTROL_STATE_NOT_SAVED = -6213;
constexpr int32_t OLE_ERR_NO_TRANSFER_OBJECT = -6085;
constexpr int32_t OLE_DRAG_CANCELLED = 4001;
constexpr int32_t OLE_DRAG_MOVED = 4002;
constexpr int32_t OLE_ERR_NO_FULL_TYPE = -6123;
constexpr int32_t OLE_ERR_NO_SHORT_TYPE = -6124;
constexpr int32_t OLE_ERR_TYPE_NO_ALLOCATOR = -6164;
constexpr int32_t OLE_ERR_NOT_IN_PLACE = -6141;

// The 12-byte record of the links dialog; its first word marks the object
// as selected.
struct OleLinkInfo {
  int16_t selected;
  int16_t flag;
  int16_t rest[4];
};

// ---- In-place session ----

// Requests of the in-place session.
constexpr uint32_t OLE_REQ_INPLACE_ACTIVATING = 15;
constexpr uint32_t OLE_REQ_UI_ACTIVATED = 18;
constexpr uint32_t OLE_REQ_UI_DEACTIVATED = 19;
constexpr uint32_t OLE_REQ_MENU_COUNT = 73;
constexpr uint32_t OLE_REQ_MENU_ENTRIES = 74;
constexpr uint32_t OLE_REQ_FOCUS_GAINED = 80;
constexpr uint32_t OLE_REQ_FOCUS_LOST = 81;
constexpr uint32_t OLE_REQ_INPLACE_LOCK = 85;
constexpr uint32_t OLE_REQ_INPLACE_UNLOCK = 86;

constexpr int32_t OLE_ERR_SUBCLASS_MEMORY = -6138;
constexpr int32_t OLE_ERR_SUBCLASS_LOCK = -6139;

// The window property holding the block of a subclassed in-place window.
constexpr char kOleInPlaceProperty[] = "ZTOLEIP";

// Menu groups of the host's menu entries.
constexpr int16_t OLE_MENU_GROUP_FILE = 0;
constexpr int16_t OLE_MENU_GROUP_WINDOW = 2;
constexpr int16_t OLE_MENU_GROUP_CONTAINER = 4;

// One menu the host contributes to a shared menu (134 bytes); a zero
// handle marks an unused entry.
struct OleMenuEntry {
  uint16_t menu;
  uint16_t flags;
  char text[128];
  int16_t group;
};
static_assert(sizeof(OleMenuEntry) == 134);

// The host's menus while they are in a shared menu.
struct OleMenuRecord {
  HMENU windowMenu;
  int16_t count;
  OleMenuEntry* entries;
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

  // The link, control-site, property and event operations of the links
  // dialog and the control site. This data object has no links dialog and
  // passes no events to the report, so each answers E_NOTIMPL.
  HRESULT SETLINKUPDATEOPTIONS(DWORD link, DWORD options);
  HRESULT GETLINKUPDATEOPTIONS(DWORD link, DWORD* options);
  HRESULT SETLINKSOURCE(DWORD link, char* name, ULONG nameLength, ULONG* eaten, BOOL validate);
  HRESULT GETLINKSOURCE(DWORD link, char** name, ULONG* nameLength, char** fullLink, char** shortLink,
                        BOOL* sourceAvailable, BOOL* selected);
  HRESULT UPDATELINK(DWORD link, BOOL errorMessage, BOOL errorAction);
  HRESULT CANCELLINK(DWORD link);
  HRESULT ONCONTROLINFOCHANGED();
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

  // ---- Drawing, saving, data exchange and closing ----

  // Draws the object into the record's device context and rectangle: on a
  // printer or into a metafile through the runtime's draw, on the screen
  // through the cached picture, built again when stale or resized. Nothing
  // while UI active or already drawing; never fails.
  int32_t DRAWOBJECT(const OleDrawRecord* record);
  // Unless UI active or drawing: the cached picture goes stale and the site
  // is asked to repaint.
  int32_t MARKVIEWCHANGED();
  // Saves `object` (null: this one's) into `target` (null: its own
  // storage); a control by its property set, else through IPersistStorage.
  // 0, -6027 (no IPersistStorage), -6028 (the save failed), or the property
  // save's code.
  int32_t SAVEOBJECT(int16_t sameAsLoad, IStorage* target, IOleObject* object);
  // The control's properties into or out of the marker stream of `target`
  // (null: the object storage). Save: 0, -6193 (no IDataObject), -6213.
  // Load falls back to the control storage and answers 0.
  int32_t SAVECONTROLSTATE(IOleObject* object, IStorage* target);
  int32_t LOADCONTROLSTATE(IOleObject* object, IStorage* target);
  // Makes the OLE 1 file `fileName` an OLE 2 compound file holding the
  // converted object. The conversion goes into a temporary file beside it
  // that replaces the user's file only once complete, so a failure leaves
  // the file as it was. 0, -4126, -6087, -4058, -6088, -6089.
  int32_t CONVERTOLE1FILE(const char* fileName);
  // The object's data in clipboard format `format` as global memory in
  // *medium (the caller releases it), its size in *size. 0, -6193, -6194.
  int32_t RENDERFORMAT(CLIPFORMAT format, STGMEDIUM* medium, DWORD* size);
  // The rendered data as a data block (32-bit length, the bytes, a spare
  // byte) from `record`'s pool heap. 0, -6189, -6190, or the render's code.
  int32_t GETDATABLOCK(ShObject* record, CLIPFORMAT format, uint8_t** block);
  // Hands `count` bytes to the object as data of `format`, running it
  // meanwhile when it does not run. 0, -6185, -6186, -6187, -6188.
  int32_t SENDFORMAT(CLIPFORMAT format, DWORD count, const void* bytes);
  int32_t SETDATABLOCK(CLIPFORMAT format, const uint8_t* block);
  int32_t SETDATATEXT(CLIPFORMAT format, const char* text);
  // Drags a copy of the object out; *moved is 1 after a drop that moved it.
  // 4002 for a move, 0 for a copy, 4001 for a cancelled drag, -6085 when no
  // transfer object can be had; another end of the loop gives its code.
  int32_t DRAGOBJECTOUT(int16_t* moved);
  // The full user type cut to `size` and padded with NULs; -6123, -6164.
  int32_t GETUSERTYPENAME(char* buffer, int16_t size);
  // The whole full (-6123) or short (-6124) user type with its NUL.
  int32_t GETFULLUSERTYPE(char* buffer);
  int32_t GETSHORTUSERTYPE(char* buffer);
  // The object's current file name (empty without one), owned here.
  int32_t GETFILENAME(const char** text);
  // The object's IDataObject with one reference; -6141 without.
  int32_t QUERYDATAOBJECT(IDataObject** out);
  int32_t GETOLEOBJECT(IOleObject** out) const;
  int32_t GETOLEOBJECTREF(IOleObject** out) const;
  int32_t GETINPLACEOBJECT(IOleInPlaceObject** out) const;
  int32_t ISUIACTIVE(int16_t* out) const;
  // The in-place object's window; -6141 when not in place.
  int32_t GETINPLACEWINDOW(HWND* out) const;
  int32_t ztoleIsControlFromState(int16_t* out) const;
  int32_t SETISCONTROL(int16_t isControl);
  int32_t ACTSLIKEBUTTON(int16_t* out) const;
  int32_t HASOPTIONVALUE(int16_t* out) const;
  int32_t HASTRISTATE(int16_t* out) const;
  // 1 unless the object is a label, a simple frame, invisible at run time
  // or never UI active; the flag is the result too.
  int32_t CANTAKEFOCUS(int16_t* out) const;
  // Lets the object go in twelve steps: in-place session ended, advises and
  // connections undone, every interface and storage released, the interface
  // objects detached, the cached picture deleted. A second call while
  // closing does nothing.
  int32_t CLOSE();

  // The last screen picture: bitmap, size, and stale (1 at construction).
  HBITMAP cachedBitmap = 0;
  int16_t cachedWidth = 0;
  int16_t cachedHeight = 0;
  int16_t cachedStale = 1;
  int16_t hasOptionValue = 0;
  int16_t hasTriState = 0;
  // Set when construction counted this object among the application's open
  // ones, so that closing takes exactly that one away again.
  int16_t countedOpen = 0;
  // Tokens of the control's property and event connections, 0 when none.
  DWORD propertyConnection = 0;
  DWORD eventConnection = 0;

  // ---- In-place session ----
  // The container side of the in-place site, frame and UI window: each
  // operation asks the host through the site's requests and answers with an
  // OLE result code.

  // S_FALSE for a link or an object drawn otherwise than as content.
  HRESULT CANINPLACEACTIVATE();
  // Tells the host, keeps the object's IOleInPlaceObject; E_FAIL without
  // object.
  HRESULT ONINPLACEACTIVATE();
  // E_FAIL unless the host answers request 18 with 0.
  HRESULT ONUIACTIVATE();
  // Tells the host, marks the picture stale and removes the shared menu
  // (SetMenu with nulls, whose result is returned).
  HRESULT ONUIDEACTIVATE(BOOL undoable);
  // Lets the in-place object go, tells the host and has the report repaint.
  HRESULT ONINPLACEDEACTIVATE();
  // The frame, the document window, the object's position (device points
  // of the window the object lies in) and clip rectangles and the frame's
  // information; E_FAIL when the host cannot name one of them.
  HRESULT GETWINDOWCONTEXT(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* info);
  // Holds `object` (one reference) and brings its window to the top of the
  // Z order; null lets the held one go.
  HRESULT SETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name);
  HRESULT FRAMESETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name);
  HRESULT UIWINDOWSETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name);
  // Border rectangles, border space asked for (INPLACE_E_NOTOOLSPACE when
  // refused) and set, of the frame and of the document window.
  HRESULT FRAMEGETBORDER(RECT* border);
  HRESULT FRAMEREQUESTBORDERSPACE(const RECT* widths);
  HRESULT FRAMESETBORDERSPACE(const RECT* widths);
  HRESULT UIWINDOWGETBORDER(RECT* border);
  HRESULT UIWINDOWREQUESTBORDERSPACE(const RECT* widths);
  HRESULT UIWINDOWSETBORDERSPACE(const RECT* widths);
  // Puts the host's File, Container and Window menus into the shared menu
  // `menu` from position 0 and counts them into `widths`; the entries are
  // kept in the menu record until FRAMEREMOVEMENUS.
  HRESULT FRAMEINSERTMENUS(HMENU menu, OLEMENUGROUPWIDTHS* widths);
  // Installs `menu` as the frame's menu (keeping the frame's own), or with
  // both null puts the frame's own back, and hands the descriptor to OLE.
  HRESULT FRAMESETMENU(HMENU menu, HOLEMENU descriptor, HWND window);
  // Takes the host's menus out of `menu` again and frees the menu record.
  HRESULT FRAMEREMOVEMENUS(HMENU menu);
  // Unless UI active, the view is marked changed so that the site repaints.
  HRESULT ONSHOWWINDOW(BOOL show);
  // Gives the in-place object a position of the site's corner and the
  // object's extent (converted from HIMETRIC to pixels) and the clip.
  HRESULT REQUESTNEWOBJECTLAYOUT();
  // Counts the control's in-place locks; the last unlock runs the
  // deactivation that waited for it. Always S_OK.
  HRESULT LOCKINPLACEACTIVE(BOOL lock);
  // Subclasses `window` so that its focus changes reach the host (requests
  // 80 and 81); 0, also when one is subclassed already, or -6138 / -6139
  // when the property block cannot be had.
  int32_t SUBCLASSWINDOW(HWND window);

  OleMenuRecord* menuRecord = nullptr;
  const char* activeObjectName = nullptr;
  HWND activeWindow = 0;
  HMENU savedFrameMenu = 0;
  int16_t sharedMenuInstalled = 0;
  int16_t inPlaceLockCount = 0;
  int16_t inPlaceLockPending = 0;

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
  // The object's bytes came with a report: it is never activated without
  // the user asking for it.
  int16_t fromOutsideContent = 0;
  ShString* sourceName = nullptr;
  ShString* currentFileName = nullptr;
  int16_t constructionState = OLE_DATA_UNSET;

 private:
  // Gives every embedded interface object `owner` (null: detached, so each
  // answers as a detached object does).
  void setInterfaceOwner(ZTOLEDATAOBJECT* owner);
  // Makes a data object for `site`: 0 with it, or -6008 / the state's code.
  static int32_t make(OleSiteBase* site, ZTOLEDATAOBJECT** out);
  // Deletes a half-made object for a creation path that failed; `result`.
  int32_t discard(int32_t result);
  int32_t setUp();
  void iconSetUp();
  // Asks the object (its link when it is one) for its view interfaces and
  // advises the sink of view changes, unless view2 is held already.
  void viewAdviseSetUp();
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
