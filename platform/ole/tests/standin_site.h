// A container's side for the stand-in servers' tests: one object that is
// client site, in-place site and frame of an embedded object, and the
// ambient-property dispatch of a control, recording what it is asked.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/automation.h"
#include "platform/ole/counted_unknown.h"
#include "platform/user/dialogs/menu.h"

// Stands in for an OLE container with canned answers, so a test can drive a server and then check
// what it did. The calls that mark a step of embedding or activation pass through note, which
// appends a text to calls and returns S_OK, so the vector holds them in the order made. Others
// give a fixed result and leave no trace. All the interfaces share one object, and Invoke serves
// ambient values, of which userMode can be changed by the test.
inline int liveSiteObjects = 0;

class RecordingSite final
    : public CountedUnknown<RecordingSite, IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame, IDispatch> {
 public:
  explicit RecordingSite(HWND window) : CountedUnknown(liveSiteObjects), window_(window) {}
  void* findInterface(REFIID iid) {
    // COM identity needs one IUnknown pointer per object, so this query goes through the
    // IOleClientSite base each time; with several interface bases a direct cast to IUnknown would
    // be ambiguous.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleClientSite)) {
      return static_cast<IOleClientSite*>(this);
    }
    if (IsEqualGUID(iid, IID_IOleInPlaceSite)) return static_cast<IOleInPlaceSite*>(this);
    // IOleInPlaceFrame derives from IOleInPlaceUIWindow, so one pointer serves both queries.
    if (IsEqualGUID(iid, IID_IOleInPlaceFrame) || IsEqualGUID(iid, IID_IOleInPlaceUIWindow)) {
      return static_cast<IOleInPlaceFrame*>(this);
    }
    if (IsEqualGUID(iid, IID_IDispatch)) return static_cast<IDispatch*>(this);
    return nullptr;
  }
  std::vector<std::string> calls;
  IOleInPlaceActiveObject* active = nullptr;  // not held
  HMENU sharedMenu = 0;

  // IOleClientSite
  HRESULT SaveObject() override { return note("SaveObject"); }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetContainer(IOleContainer** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT ShowObject() override { return note("ShowObject"); }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow of both the site and the frame
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }

  // IOleInPlaceSite
  HRESULT CanInPlaceActivate() override { return note("CanInPlaceActivate"); }
  HRESULT OnInPlaceActivate() override { return note("OnInPlaceActivate"); }
  HRESULT OnUIActivate() override { return note("OnUIActivate"); }
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* info) override {
    // The frame pointer handed out below carries its own reference, which the caller must release.
    AddRef();
    *frame = this;
    *document = nullptr;
    *position = RECT{10, 10, 110, 60};
    *clip = RECT{0, 0, 200, 100};
    // Only this field of info is written; the others keep what the caller put there. The null
    // document says there is no separate document window, and the position is 100 by 50, wholly
    // inside the clip.
    info->hwndFrame = window_;
    return note("GetWindowContext");
  }
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return note("OnUIDeactivate"); }
  HRESULT OnInPlaceDeactivate() override { return note("OnInPlaceDeactivate"); }
  HRESULT DiscardUndoState() override { return S_OK; }
  HRESULT DeactivateAndUndo() override { return S_OK; }
  HRESULT OnPosRectChange(const RECT*) override { return S_OK; }

  // IOleInPlaceUIWindow and IOleInPlaceFrame
  HRESULT GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT RequestBorderSpace(const RECT*) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT SetBorderSpace(const RECT*) override { return S_OK; }
  HRESULT SetActiveObject(IOleInPlaceActiveObject* object, const char* name) override {
    // Overwritten on each call, so a null object clears it and is recorded with whatever name came
    // along.
    active = object;
    return note(std::string("SetActiveObject ") + (name != nullptr ? name : "null"));
  }
  HRESULT InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) override {
    const HMENU file = CreatePopupMenu();
    AppendMenu(shared, MF_POPUP, file, "&File");
    // One popup in the first menu group; the other widths are left as the caller set them.
    widths->width[0] = 1;
    return note("InsertMenus");
  }
  HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND) override {
    sharedMenu = shared;
    return note(std::string("SetMenu ") + (descriptor != 0 ? "descriptor" : "none"));
  }
  HRESULT RemoveMenus(HMENU shared) override {
    // Deleting by position also destroys the File popup, but it relies on File still being the
    // first item.
    DeleteMenu(shared, 0, MF_BYPOSITION);
    return note("RemoveMenus");
  }
  HRESULT SetStatusText(const char*) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE tells the server the keystroke was not used.
  HRESULT TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

  // IDispatch: the ambient properties a control reads.
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, char**, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    // Runs before the member is tested, so an unknown one leaves VT_EMPTY. It frees nothing, so
    // result must point to a VARIANT owning no data.
    VariantInit(result);
    if (member == DISPID_AMBIENT_USERMODE) {
      result->vt = VT_BOOL;
      // VARIANT_TRUE is -1, not 1.
      result->boolVal = userMode ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    if (member == DISPID_AMBIENT_DISPLAYNAME) {
      result->vt = VT_BSTR;
      // A fresh string on each read, which the caller frees, normally with VariantClear.
      result->bstrVal = SysAllocString("Report 1");
      return S_OK;
    }
    if (member == DISPID_AMBIENT_BACKCOLOR) {
      result->vt = VT_I4;
      result->lVal = 0xFFFFFF;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  bool userMode = true;

 private:
  HRESULT note(const std::string& call) {
    calls.push_back(call);
    return S_OK;
  }
  HWND window_;
};
