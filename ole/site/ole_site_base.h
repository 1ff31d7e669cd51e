// The base of every OLE site: what a site knows of its host (its names, the
// notification callback through which it asks the report for windows,
// rectangles and border space and tells it of changes, its container
// document and its settings), the numbered requests sent through that
// callback, and the site's registration with the document window it shows in.
#pragma once

#include <cstdint>

#include "platform/ole/ole_types.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_string.h"

class OleContainerDocumentBase;
class ZTOLEDATAOBJECT;
class IStorage;

constexpr int kOleSiteNameSize = 128;

// The record a request travels in, zero-filled before each request: a
// 16-bit answer in data[0], two 16-bit values, or a rectangle (left, top,
// right, bottom).
struct OleNotifyRecord {
  uint32_t request;
  int16_t data[4];
  const void* pointer;  // what a request passes by address (a status text, a message), else null
};

// The host's callback: 0 means handled; for a request that asks for data
// any other answer is a failure.
using OleNotifyCallback = int32_t (*)(OleNotifyRecord* record, void* argument);

// What a site is made from; read only while the site is constructed. The
// names need not be NUL-terminated within their 128 characters.
struct OleSiteSetup {
  char objectName[kOleSiteNameSize];
  char containerName[kOleSiteNameSize];
  OleNotifyCallback callback;
  void* callbackArgument;  // the caller's own record
  int32_t hostValue1;
  const int32_t* hostRecord;  // its first value becomes host value 2; null from every caller
};

// Request numbers.
constexpr uint32_t OLE_REQ_CHANGED = 0;
constexpr uint32_t OLE_REQ_DATA_CHANGE = 6;
constexpr uint32_t OLE_REQ_VIEW_CHANGE = 7;
constexpr uint32_t OLE_REQ_SAVED = 8;
constexpr uint32_t OLE_REQ_RENAMED = 9;
constexpr uint32_t OLE_REQ_OBJECT_CLOSED = 10;
constexpr uint32_t OLE_REQ_ENABLE_MODELESS = 11;
constexpr uint32_t OLE_REQ_TRANSLATE_ACCELERATOR = 12;
constexpr uint32_t OLE_REQ_STATUS_TEXT = 13;
constexpr uint32_t OLE_REQ_CONTEXT_HELP = 14;
constexpr uint32_t OLE_REQ_INPLACE_DEACTIVATED = 16;
constexpr uint32_t OLE_REQ_DEACTIVATE_AND_UNDO = 17;
constexpr uint32_t OLE_REQ_SCROLL = 20;
constexpr uint32_t OLE_REQ_DISCARD_UNDO = 21;
constexpr uint32_t OLE_REQ_POSITION_CHANGED = 22;
constexpr uint32_t OLE_REQ_INPLACE_LEFT = 1;
constexpr uint32_t OLE_REQ_DRAG_ENTER = 2;
constexpr uint32_t OLE_REQ_DRAG_OVER = 3;
constexpr uint32_t OLE_REQ_DRAG_LEAVE = 4;
constexpr uint32_t OLE_REQ_DROP = 5;
constexpr uint32_t OLE_REQ_CLOSED = 23;
constexpr uint32_t OLE_REQ_CREATED = 24;
constexpr uint32_t OLE_REQ_FEEDBACK_COPY = 25;
constexpr uint32_t OLE_REQ_FEEDBACK_MOVE = 26;
constexpr uint32_t OLE_REQ_FEEDBACK_LINK = 27;
constexpr uint32_t OLE_REQ_FEEDBACK_NONE = 28;
constexpr uint32_t OLE_REQ_DESIGN_MODE = 30;
constexpr uint32_t OLE_REQ_HOST_RECT = 31;
constexpr uint32_t OLE_REQ_DOCUMENT_WINDOW = 49;
constexpr uint32_t OLE_REQ_SITE_WINDOW = 50;
constexpr uint32_t OLE_REQ_FRAME_WINDOW = 51;
constexpr uint32_t OLE_REQ_SITE_RECT = 52;
constexpr uint32_t OLE_REQ_SCROLLED_RECT = 53;
constexpr uint32_t OLE_REQ_CLIP_RECT = 54;
constexpr uint32_t OLE_REQ_MDI_FRAME = 55;
constexpr uint32_t OLE_REQ_ACCELERATORS = 56;
constexpr uint32_t OLE_REQ_FRAME_RECT = 57;
constexpr uint32_t OLE_REQ_WINDOW_RECT = 58;
constexpr uint32_t OLE_REQ_CHECK_FRAME_BORDER = 59;
constexpr uint32_t OLE_REQ_CHECK_DOCUMENT_BORDER = 70;
constexpr uint32_t OLE_REQ_SET_FRAME_BORDER = 71;
constexpr uint32_t OLE_REQ_SET_DOCUMENT_BORDER = 72;
constexpr uint32_t OLE_REQ_WINDOW_RELATIVE = 87;

// Codes of the site layer.
constexpr int32_t OLE_ERR_NO_NOTIFY = -4018;
constexpr int32_t OLE_ERR_SITE_WINDOW = -4019;
constexpr int32_t OLE_ERR_FRAME_WINDOW = -4020;
constexpr int32_t OLE_ERR_SITE_RECT = -4021;
constexpr int32_t OLE_ERR_SCROLLED_RECT = -4022;
constexpr int32_t OLE_ERR_MDI_FRAME = -4023;
constexpr int32_t OLE_ERR_CLIP_RECT = -4024;
constexpr int32_t OLE_ERR_ACCELERATORS = -4025;
constexpr int32_t OLE_ERR_FRAME_RECT = -4026;
constexpr int32_t OLE_ERR_WINDOW_RECT = -4027;
constexpr int32_t OLE_ERR_CHECK_DOCUMENT_BORDER = -4028;
constexpr int32_t OLE_ERR_CHECK_FRAME_BORDER = -4029;
constexpr int32_t OLE_ERR_SET_FRAME_BORDER = -4030;
constexpr int32_t OLE_ERR_SET_DOCUMENT_BORDER = -4031;
constexpr int32_t OLE_ERR_DRAG_NOT_IMPLEMENTED = -4056;
constexpr int32_t OLE_ERR_NO_DOCUMENT_STORAGE_SITE = -6054;
constexpr int32_t OLE_ERR_DOCUMENT_WINDOW = -4104;
constexpr int32_t OLE_ERR_DESIGN_MODE = -4154;
constexpr int32_t OLE_ERR_WINDOW_RELATIVE = -4163;

// Site states.
constexpr int16_t OLE_SITE_CONSTRUCTING = 0;
constexpr int16_t OLE_SITE_READY = 1;
constexpr int16_t OLE_SITE_DESTROYING = 3;

class OleSiteBase : public ShObject {
 public:
  // Builds the site from `setup` in `heap` under `ownerTag`, asks its host
  // whether it is in design mode, and registers it with the entry of its
  // document window in the task's session (a registration that fails
  // leaves a working site). The state is 1 afterwards.
  OleSiteBase(PoolHeap* heap, uint32_t ownerTag, const OleSiteSetup* setup);
  // Detaches the site from its container document without a request,
  // deletes the names and takes the site out of its document window's
  // entry, deleting the entry when it was the last site there.
  ~OleSiteBase() override;

  // Lets go of the site's object. *noObject becomes 0 when there was one;
  // the base holds none: *noObject 1, result 0.
  virtual int32_t ReleaseObject(int16_t* noObject);
  // -4056: the base cannot drag.
  virtual int32_t DragObjectOut();
  // Tells the host the object changed (request 0): the callback's answer,
  // -4018 without one, 0 while the site is destroyed.
  virtual int32_t NotifyChanged();
  // The host hook's answer for host values 1, 2 and 4 and the three values.
  virtual int32_t Reserved36(int16_t a, int32_t b, int16_t c);
  // 0: the base has no drop target.
  virtual int32_t ApplyDropTarget();
  // *storage becomes the root storage of the site's container document
  // (a reference of the caller's), or null with -6054 when the site has
  // no document; the base has none.
  virtual int32_t GetDocumentStorage(IStorage** storage);

  // Sends request `request` with `data` (zeros when null) and `pointer`:
  // the callback's answer, -4018 without callback, 0 without a call while
  // the site is destroyed.
  int32_t SendRequest(uint32_t request, const int16_t* data, const void* pointer);

  // Detaches the site from its container document (which may close and
  // free the document), releases the object unless the site is being
  // destroyed (a negative result is returned at once), and with a non-zero
  // `flag` after an object was released tells the host (request 23) and
  // forgets the file name. The result of the last step that ran.
  int32_t CloseObject(int16_t flag);
  // *out becomes the document handle, which is never set here; 0.
  int32_t GetDocumentHandle(int32_t* out) const;

  // The requests. Each answers 0 or the callback's answer when it passes
  // the answer on; the requests asking for data answer 0 or their own code
  // and write their out values only on success. Without callback every
  // request counts as answered with -4018; while the site is destroyed as
  // answered with 0, without a call.
  int32_t NotifyInPlaceLeft();
  // A drag at (x, y) of the site's window (request 2 to 5); a negative
  // answer refuses it.
  int32_t NotifyDrag(uint32_t request, int16_t x, int16_t y);
  int32_t NotifyObjectClosed();
  // Tells the host a new object was made; its answer is not used.
  int32_t NotifyObjectCreated();
  // Drop-source feedback (requests 25 to 28): the callback's answer.
  int32_t NotifyFeedback(uint32_t request);
  int32_t QueryDesignMode(int16_t* designMode);
  int32_t NotifyHostRect(const RECT* rect);
  // The document window; when the host answers 0 with window 0, the
  // parent of the site's window.
  int32_t GetDocumentWindow(HWND* window);
  int32_t GetSiteWindow(HWND* window);
  int32_t GetFrameWindow(HWND* window);
  int32_t GetSiteRect(RECT* rect);
  int32_t GetScrolledSiteRect(RECT* rect);
  int32_t GetClipRect(RECT* rect);
  int32_t IsMdiFrame(int16_t* mdi);
  int32_t GetInPlaceAccelerators(HANDLE* table, int16_t* count);
  int32_t GetFrameRect(RECT* rect);
  int32_t GetSiteWindowRect(RECT* rect);
  // Border widths: the check requests send and read them back, the set
  // requests send them.
  int32_t CheckFrameBorderSpace(RECT* widths);
  int32_t CheckDocumentBorderSpace(RECT* widths);
  int32_t SetFrameBorderSpace(const RECT* widths);
  int32_t SetDocumentBorderSpace(const RECT* widths);
  int32_t AreRectsWindowRelative(int16_t* windowRelative);
  // The font the document window reports for WM_GETFONT, or 0.
  HANDLE GetSiteFont();

  int32_t referenceCount = 0;
  int16_t modified = 0;
  ShString* objectName = nullptr;
  ShString* containerName = nullptr;
  ShString* fileName = nullptr;     // emptied when the object is closed
  ShString* storageName = nullptr;  // the sub-storage or file holding the object
  OleNotifyCallback notifyCallback = nullptr;
  void* callbackArgument = nullptr;
  OleSiteBase* nextSite = nullptr;  // link of the container document's site list
  OleContainerDocumentBase* containerDocument = nullptr;
  int32_t documentHandle = 0;  // reserved: never set
  int16_t acceptDrops = 0;
  int16_t linkPolicy = 0;  // 0 embedding only, 1 linking only, 2 either
  int16_t manualLinkUpdate = 0;
  int16_t sizeToSite = 0;
  int32_t hostValue1 = 0;
  int32_t hostValue2 = 0;
  int32_t hostValue3 = 0;
  int32_t hostValue4 = 0;
  int16_t siteState = OLE_SITE_CONSTRUCTING;
  // The data object the site holds; the object clears it when destroyed.
  ZTOLEDATAOBJECT* dataObject = nullptr;
  // The document window the site registered under, kept so that it leaves
  // that entry when destroyed, when its host no longer answers.
  HWND registeredWindow = 0;
  bool registered = false;

 private:
  // Sends `request` with `data` (zeros when null); the record's data comes
  // back in `answer` when given. The callback's answer, -4018 without
  // callback, 0 while the site is destroyed.
  int32_t send(uint32_t request, const int16_t* data, int16_t* answer, const void* pointer = nullptr);
  // A data request: 0 with its answer in `answer`, else `failure`.
  int32_t ask(uint32_t request, const int16_t* data, int16_t* answer, int32_t failure);
  int32_t askWindow(uint32_t request, HWND* window, int32_t failure);
  int32_t askRect(uint32_t request, RECT* rect, int32_t failure);
  int32_t askFlag(uint32_t request, int16_t* flag, int32_t failure);
  int32_t askBorder(uint32_t request, RECT* widths, int32_t failure);
  void registerWithDocumentWindow();
  void leaveDocumentWindow();
};

// Drop-source feedback for `effect` through `site`'s host: move wins over
// copy, copy over link (requests 26, 25, 27, else 28).
// DRAGDROP_S_USEDEFAULTCURSORS when the host answers 0 (or the site is
// being destroyed); S_OK when it set the cursor itself, or has no callback.
HRESULT ztoleDropFeedback(OleSiteBase* site, DWORD effect);
