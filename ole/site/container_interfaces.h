// The interface objects through which OLE and the objects of a report call
// the container: small objects embedded in the data object, one per
// interface, each forwarding to an operation of its owner or answering
// itself. Detached from their owner (after the object is closed) they answer
// without touching it: E_FAIL, 0 or the answer each names.
#pragma once

#include <cstdint>

#include "platform/ole/automation.h"
#include "platform/ole/object_interfaces.h"

class ZTOLEDATAOBJECT;

// The links dialog's view of a container's links.
class IOleUILinkContainer : public IUnknown {
 public:
  virtual DWORD GetNextLink(DWORD link) = 0;
  virtual HRESULT SetLinkUpdateOptions(DWORD link, DWORD options) = 0;
  virtual HRESULT GetLinkUpdateOptions(DWORD link, DWORD* options) = 0;
  virtual HRESULT SetLinkSource(DWORD link, char* name, ULONG nameLength, ULONG* eaten, BOOL validate) = 0;
  virtual HRESULT GetLinkSource(DWORD link, char** name, ULONG* nameLength, char** fullLink, char** shortLink,
                                BOOL* sourceAvailable, BOOL* selected) = 0;
  virtual HRESULT OpenLinkSource(DWORD link) = 0;
  virtual HRESULT UpdateLink(DWORD link, BOOL errorMessage, BOOL errorAction) = 0;
  virtual HRESULT CancelLink(DWORD link) = 0;

 protected:
  ~IOleUILinkContainer() = default;
};

// The counted shape: an own count kept for bookkeeping, with QueryInterface,
// AddRef and Release passed to the owner (E_FAIL and 0 without one).
template <typename Interface>
class ZtCountedInterface : public Interface {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Called with the data object when it is made and with null when closed.
  void SetOwner(ZTOLEDATAOBJECT* newOwner, int32_t value) {
    owner = newOwner;
    ownerValue = value;
  }

  ULONG count = 0;
  ZTOLEDATAOBJECT* owner = nullptr;
  int32_t ownerValue = 0;

 protected:
  ~ZtCountedInterface() = default;
  // Sends `request` through the owner's site: 0 for a site being
  // destroyed, -4018 without callback, the callback's answer; E_FAIL
  // without owner or site.
  int32_t request(uint32_t number, const int16_t* data = nullptr, const void* pointer = nullptr);
  // S_OK when the request answered 0, else E_FAIL.
  HRESULT requestOk(uint32_t number, const int16_t* data = nullptr, const void* pointer = nullptr);
  // The parent window of the in-place object (the control's own window for
  // a control made from its state).
  HRESULT objectWindow(HWND* window);
};

// The uncounted shape: only forwards.
template <typename Interface>
class ZtUncountedInterface : public Interface {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  void SetOwner(ZTOLEDATAOBJECT* newOwner, int32_t value) {
    owner = newOwner;
    ownerValue = value;
  }

  ZTOLEDATAOBJECT* owner = nullptr;
  int32_t ownerValue = 0;

 protected:
  ~ZtUncountedInterface() = default;
};

extern template class ZtCountedInterface<IAdviseSink>;
extern template class ZtCountedInterface<IOleClientSite>;
extern template class ZtCountedInterface<IOleInPlaceFrame>;
extern template class ZtCountedInterface<IOleInPlaceUIWindow>;
extern template class ZtCountedInterface<IOleInPlaceSite>;
extern template class ZtCountedInterface<IOleUILinkContainer>;
extern template class ZtCountedInterface<IOleControlSite>;
extern template class ZtCountedInterface<IPropertyNotifySink>;
extern template class ZtCountedInterface<IDispatch>;
extern template class ZtUncountedInterface<ISimpleFrameSite>;
extern template class ZtUncountedInterface<IDispatch>;

class ZTIADVISESINK final : public ZtCountedInterface<IAdviseSink> {
 public:
  void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
  // Ignored while the owner is busy (an extent change or a save).
  void OnViewChange(DWORD aspect, LONG index) override;
  void OnRename(IMoniker* moniker) override;
  void OnSave() override;
  void OnClose() override;

 private:
  // True when the owner holds an object and a site outside design mode.
  bool notifying();
};

class ZTIOLECLIENTSITE final : public ZtCountedInterface<IOleClientSite> {
 public:
  HRESULT SaveObject() override;
  HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** out) override;
  // E_FAIL: the document windows of this system hold no container object.
  HRESULT GetContainer(IOleContainer** out) override;
  HRESULT ShowObject() override;
  HRESULT OnShowWindow(BOOL show) override;
  HRESULT RequestNewObjectLayout() override;
};

class ZTIOLEINPLACEFRAME final : public ZtCountedInterface<IOleInPlaceFrame> {
 public:
  // IUnknown, IOleWindow and IOleInPlaceUIWindow are asked as the frame.
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL enter) override;
  HRESULT GetBorder(RECT* border) override;
  HRESULT RequestBorderSpace(const RECT* widths) override;
  HRESULT SetBorderSpace(const RECT* widths) override;
  HRESULT SetActiveObject(IOleInPlaceActiveObject* object, const char* name) override;
  HRESULT InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) override;
  HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
  HRESULT RemoveMenus(HMENU shared) override;
  HRESULT SetStatusText(const char* text) override;
  HRESULT EnableModeless(BOOL enable) override;
  HRESULT TranslateAccelerator(MSG* message, WORD id) override;
};

class ZTIOLEINPLACEUIWINDOW final : public ZtCountedInterface<IOleInPlaceUIWindow> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL enter) override;
  HRESULT GetBorder(RECT* border) override;
  HRESULT RequestBorderSpace(const RECT* widths) override;
  HRESULT SetBorderSpace(const RECT* widths) override;
  HRESULT SetActiveObject(IOleInPlaceActiveObject* object, const char* name) override;
};

class ZTIOLEINPLACESITE final : public ZtCountedInterface<IOleInPlaceSite> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL enter) override;
  HRESULT CanInPlaceActivate() override;
  HRESULT OnInPlaceActivate() override;
  HRESULT OnUIActivate() override;
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* frameInfo) override;
  HRESULT Scroll(SIZE extent) override;
  HRESULT OnUIDeactivate(BOOL undoable) override;
  HRESULT OnInPlaceDeactivate() override;
  HRESULT DiscardUndoState() override;
  HRESULT DeactivateAndUndo() override;
  HRESULT OnPosRectChange(const RECT* position) override;
};

// Counts only itself; its owner is the data object whose drag it serves.
class ZTIOLEDROPSOURCE final : public IDropSource {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++count; }
  ULONG Release() override { return --count; }
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD effect) override;
  void SetOwner(ZTOLEDATAOBJECT* newOwner) { owner = newOwner; }

  ULONG count = 0;
  ZTOLEDATAOBJECT* owner = nullptr;
};

class ZTIOLEUILINKCONTAINER final : public ZtCountedInterface<IOleUILinkContainer> {
 public:
  DWORD GetNextLink(DWORD link) override;
  HRESULT SetLinkUpdateOptions(DWORD link, DWORD options) override;
  HRESULT GetLinkUpdateOptions(DWORD link, DWORD* options) override;
  HRESULT SetLinkSource(DWORD link, char* name, ULONG nameLength, ULONG* eaten, BOOL validate) override;
  HRESULT GetLinkSource(DWORD link, char** name, ULONG* nameLength, char** fullLink, char** shortLink,
                        BOOL* sourceAvailable, BOOL* selected) override;
  // Runs the primary verb; S_OK.
  HRESULT OpenLinkSource(DWORD link) override;
  HRESULT UpdateLink(DWORD link, BOOL errorMessage, BOOL errorAction) override;
  HRESULT CancelLink(DWORD link) override;
};

class ZTIOLECONTROLSITE final : public ZtCountedInterface<IOleControlSite> {
 public:
  HRESULT OnControlInfoChanged() override;
  HRESULT LockInPlaceActive(BOOL lock) override;
  HRESULT GetExtendedControl(IDispatch** out) override;
  HRESULT TransformCoords(POINTL* himetric, POINT* container, DWORD flags) override;
  HRESULT TranslateAccelerator(MSG* message, DWORD modifiers) override;
  HRESULT OnFocus(BOOL gotFocus) override;
  // E_NOTIMPL without owner.
  HRESULT ShowPropertyFrame() override;
};

class ZTIPROPERTYNOTIFYSINK final : public ZtCountedInterface<IPropertyNotifySink> {
 public:
  HRESULT OnChanged(DISPID member) override;
  HRESULT OnRequestEdit(DISPID member) override;
};

class ZTIAMBIENTDISPATCH final : public ZtCountedInterface<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT GetIDsOfNames(REFIID reserved, char** names, UINT count, LCID locale, DISPID* members) override;
  // Property reads only: a method call answers DISP_E_MEMBERNOTFOUND.
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;
};

class ZTIEVENTDISPATCH final : public ZtCountedInterface<IDispatch> {
 public:
  // Itself for IUnknown, IDispatch and the control's event interface.
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT GetIDsOfNames(REFIID reserved, char** names, UINT count, LCID locale, DISPID* members) override;
  // Events (method calls) only; in design mode they are taken and dropped.
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;
};

class ZTISIMPLEFRAMESITE final : public ZtUncountedInterface<ISimpleFrameSite> {
 public:
  // The messages a control's parent answers are reflected to the control.
  HRESULT PreMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                           DWORD* cookie) override;
  HRESULT PostMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                            DWORD cookie) override;
};

class ZTEXTENDEDCONTROL final : public ZtUncountedInterface<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT GetIDsOfNames(REFIID reserved, char** names, UINT count, LCID locale, DISPID* members) override;
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;
};
