// The stand-in OLE control: four properties (Value, Caption, Enabled,
// Count) reached through IDispatch and described by type information, a
// Clicked event fired through its event connection point, property changes
// told through IPropertyNotifySink, the ambient properties of its site read
// back into the call record, and its properties saved as a property-set
// stream ("\5StandinControl") in the layout other programs read.
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/ansi_text.h"
#include "platform/ole/automation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/task_allocator.h"
#include "standins/oleservers/server_support.h"

namespace {

constexpr char kPropertyStream[] = "\5StandinControl";
constexpr DISPID kCaption = 1;
constexpr DISPID kEnabled = 2;
constexpr DISPID kCount = 3;
constexpr DISPID kFire = 10;
constexpr DISPID kClicked = 1;

// {5A1C7E23-...}: the control's dispinterface; {5A1C7E24-...}: its events.
const IID IID_StandinControl = {0x5A1C7E23, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
const IID IID_StandinControlEvents = {0x5A1C7E24, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
// {F3A9E6C0-...}: the format identifier of the property set.
const GUID kPropertySetFormat = {0xF3A9E6C0, 0x51D2, 0x4B7E, {0x8A, 0x33, 0x02, 0x6C, 0x91, 0xD4, 0x5E, 0x17}};

struct Member {
  DISPID id;
  const char* name;
  VARTYPE type;  // VT_EMPTY for a method
};

const Member kProperties[] = {
    {DISPID_VALUE, "Value", VT_I4}, {kCaption, "Caption", VT_BSTR}, {kEnabled, "Enabled", VT_BOOL},
    {kCount, "Count", VT_I2}};
const Member kMethods[] = {{kFire, "Fire", VT_EMPTY}};
const Member kEvents[] = {{kClicked, "Clicked", VT_EMPTY}};

// The control's type information: the coclass (its dispinterface and, as
// the default source, its events), the dispinterface and the events.
class ControlTypeInfo final : public CountedUnknown<ControlTypeInfo, ITypeInfo> {
 public:
  enum class Kind { Class, Interface, Events };
  explicit ControlTypeInfo(Kind kind) : CountedUnknown(standinLiveObjects()), kind_(kind) {}
  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ITypeInfo) ? static_cast<ITypeInfo*>(this)
                                                                             : nullptr;
  }

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    auto* made = new TYPEATTR{};
    made->memidConstructor = DISPID_UNKNOWN;
    made->memidDestructor = DISPID_UNKNOWN;
    if (kind_ == Kind::Class) {
      made->guid = CLSID_StandinControl;
      made->typekind = TKIND_COCLASS;
      made->cImplTypes = 2;
    } else if (kind_ == Kind::Interface) {
      made->guid = IID_StandinControl;
      made->typekind = TKIND_DISPATCH;
      made->cVars = static_cast<WORD>(std::size(kProperties));
      made->cFuncs = static_cast<WORD>(std::size(kMethods));
    } else {
      made->guid = IID_StandinControlEvents;
      made->typekind = TKIND_DISPATCH;
      made->cFuncs = static_cast<WORD>(std::size(kEvents));
    }
    *attributes = made;
    return S_OK;
  }
  HRESULT GetTypeComp(ITypeComp** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetFuncDesc(UINT index, FUNCDESC** description) override {
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    const Member* functions = kind_ == Kind::Events ? kEvents : kMethods;
    const std::size_t count = kind_ == Kind::Events ? std::size(kEvents) : std::size(kMethods);
    if (kind_ == Kind::Class || index >= count) return TYPE_E_ELEMENTNOTFOUND;
    auto* made = new FUNCDESC{};
    made->memid = functions[index].id;
    made->funckind = FUNC_DISPATCH;
    made->invkind = INVOKE_FUNC;
    made->elemdescFunc.tdesc.vt = VT_VOID;
    *description = made;
    return S_OK;
  }
  HRESULT GetVarDesc(UINT index, VARDESC** description) override {
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    if (kind_ != Kind::Interface || index >= std::size(kProperties)) return TYPE_E_ELEMENTNOTFOUND;
    auto* made = new VARDESC{};
    made->memid = kProperties[index].id;
    made->elemdescVar.tdesc.vt = kProperties[index].type;
    made->varkind = VAR_DISPATCH;
    *description = made;
    return S_OK;
  }
  HRESULT GetNames(MEMBERID member, BSTR* names, UINT maximum, UINT* count) override {
    if (count != nullptr) *count = 0;
    const Member* found = find(member);
    if (found == nullptr || names == nullptr || maximum == 0) return TYPE_E_ELEMENTNOTFOUND;
    names[0] = SysAllocString(found->name);
    if (count != nullptr) *count = 1;
    return S_OK;
  }
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) override {
    if (reference == nullptr) return E_INVALIDARG;
    if (kind_ != Kind::Class || index > 1) return TYPE_E_ELEMENTNOTFOUND;
    *reference = index + 1;
    return S_OK;
  }
  HRESULT GetImplTypeFlags(UINT index, int* flags) override {
    if (flags == nullptr) return E_INVALIDARG;
    if (kind_ != Kind::Class || index > 1) return TYPE_E_ELEMENTNOTFOUND;
    *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
    return S_OK;
  }
  HRESULT GetIDsOfNames(char** names, UINT count, MEMBERID* members) override;
  HRESULT Invoke(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* documentation, DWORD* helpContext,
                           BSTR* helpFile) override {
    const Member* found = find(member);
    if (found == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    if (name != nullptr) *name = SysAllocString(found->name);
    if (documentation != nullptr) *documentation = nullptr;
    if (helpContext != nullptr) *helpContext = 0;
    if (helpFile != nullptr) *helpFile = nullptr;
    return S_OK;
  }
  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (kind_ != Kind::Class || (reference != 1 && reference != 2)) return TYPE_E_ELEMENTNOTFOUND;
    *out = new ControlTypeInfo(reference == 1 ? Kind::Interface : Kind::Events);
    return S_OK;
  }
  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void** address) override {
    if (address != nullptr) *address = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CreateInstance(IUnknown*, REFIID, void** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMops(MEMBERID, BSTR* mops) override {
    if (mops != nullptr) *mops = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override {
    if (library != nullptr) *library = nullptr;
    if (index != nullptr) *index = 0;
    return E_NOTIMPL;
  }
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
  void ReleaseFuncDesc(FUNCDESC* description) override { delete description; }
  void ReleaseVarDesc(VARDESC* description) override { delete description; }

  // The member of an interface named `name`, letter case aside.
  static const Member* named(const char* name, bool events) {
    if (name == nullptr) return nullptr;
    if (events) {
      for (const Member& member : kEvents)
        if (lstrcmpi(member.name, name) == 0) return &member;
      return nullptr;
    }
    for (const Member& member : kProperties)
      if (lstrcmpi(member.name, name) == 0) return &member;
    for (const Member& member : kMethods)
      if (lstrcmpi(member.name, name) == 0) return &member;
    return nullptr;
  }

 private:
  const Member* find(MEMBERID member) const {
    if (kind_ == Kind::Events) {
      for (const Member& entry : kEvents)
        if (entry.id == member) return &entry;
      return nullptr;
    }
    if (kind_ == Kind::Class) return nullptr;
    for (const Member& entry : kProperties)
      if (entry.id == member) return &entry;
    for (const Member& entry : kMethods)
      if (entry.id == member) return &entry;
    return nullptr;
  }
  Kind kind_;
};

HRESULT ControlTypeInfo::GetIDsOfNames(char** names, UINT count, MEMBERID* members) {
  if (names == nullptr || members == nullptr || count == 0) return E_INVALIDARG;
  const Member* found = kind_ == Kind::Class ? nullptr : named(names[0], kind_ == Kind::Events);
  members[0] = found != nullptr ? found->id : DISPID_UNKNOWN;
  for (UINT index = 1; index < count; ++index) members[index] = DISPID_UNKNOWN;
  return found != nullptr && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

class StandinControl;

// One connection point of the control: its events, or property changes.
class ControlConnectionPoint final : public CountedUnknown<ControlConnectionPoint, IConnectionPoint> {
 public:
  ControlConnectionPoint(IConnectionPointContainer* owner, const IID& iid)
      : CountedUnknown(standinLiveObjects()), owner_(owner), iid_(iid) {}
  ~ControlConnectionPoint() override {
    for (auto& sink : sinks) sink.second->Release();
  }
  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IConnectionPoint)
               ? static_cast<IConnectionPoint*>(this)
               : nullptr;
  }
  HRESULT GetConnectionInterface(IID* iid) override {
    if (iid == nullptr) return E_POINTER;
    *iid = iid_;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override {
    if (out == nullptr) return E_POINTER;
    *out = owner_;
    owner_->AddRef();
    return S_OK;
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    *cookie = 0;
    IUnknown* asked = nullptr;
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&asked)))) return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks.emplace_back(*cookie, asked);
    standinRecord(std::string("control Advise ") + (IsEqualGUID(iid_, IID_IPropertyNotifySink) ? "property" : "events"));
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    for (auto at = sinks.begin(); at != sinks.end(); ++at) {
      if (at->first != cookie) continue;
      at->second->Release();
      sinks.erase(at);
      return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
  }
  HRESULT EnumConnections(IEnumConnections** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  std::vector<std::pair<DWORD, IUnknown*>> sinks;

 private:
  IConnectionPointContainer* owner_;  // not held: the control owns this point
  const IID& iid_;
  DWORD nextCookie_ = 1;
};

class StandinControl final
    : public CountedUnknown<StandinControl, IOleObject, IOleControl, IDispatch, IProvideClassInfo,
                            IConnectionPointContainer, IPersistStorage, IViewObject2> {
 public:
  StandinControl()
      : CountedUnknown(standinLiveObjects()),
        events_(new ControlConnectionPoint(this, IID_StandinControlEvents)),
        changes_(new ControlConnectionPoint(this, IID_IPropertyNotifySink)) {}
  ~StandinControl() override {
    if (site_ != nullptr) site_->Release();
    events_->Release();
    changes_->Release();
    SysFreeString(caption_);
  }

  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualGUID(iid, IID_IOleControl)) return static_cast<IOleControl*>(this);
    if (IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, IID_StandinControl)) {
      return static_cast<IDispatch*>(this);
    }
    if (IsEqualGUID(iid, IID_IProvideClassInfo)) return static_cast<IProvideClassInfo*>(this);
    if (IsEqualGUID(iid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualGUID(iid, IID_IPersist) || IsEqualGUID(iid, IID_IPersistStorage)) {
      return static_cast<IPersistStorage*>(this);
    }
    if (IsEqualGUID(iid, IID_IViewObject) || IsEqualGUID(iid, IID_IViewObject2)) {
      return static_cast<IViewObject2*>(this);
    }
    return nullptr;
  }

  // IOleObject: the site's ambient properties are read when it is set.
  HRESULT SetClientSite(IOleClientSite* site) override {
    holdReference(site_, site);
    standinRecord(std::string("control SetClientSite ") + (site != nullptr ? "site" : "null"));
    for (DISPID ambient : {DISPID_AMBIENT_USERMODE, DISPID_AMBIENT_UIDEAD, DISPID_AMBIENT_BACKCOLOR,
                           DISPID_AMBIENT_FORECOLOR, DISPID_AMBIENT_DISPLAYNAME}) {
      readAmbient(ambient);
    }
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = site_;
    if (site_ != nullptr) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(const char*, const char*) override { return S_OK; }
  HRESULT Close(DWORD saveOption) override {
    standinRecord("control Close " + std::to_string(saveOption));
    return S_OK;
  }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_E_CANT_GETMONIKER;
  }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override {
    standinRecord("control DoVerb " + std::to_string(verb));
    return verb == OLEIVERB_INPLACEACTIVATE || verb == OLEIVERB_PRIMARY || verb == OLEIVERB_SHOW
               ? S_OK
               : OLEOBJ_E_INVALIDVERB;
  }
  HRESULT EnumVerbs(IEnumOLEVERB** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_S_USEREG;
  }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = CLSID_StandinControl;
    return S_OK;
  }
  HRESULT GetUserType(DWORD form, char** out) override { return OleRegGetUserType(CLSID_StandinControl, form, out); }
  HRESULT SetExtent(DWORD, SIZEL* size) override {
    if (size == nullptr) return E_INVALIDARG;
    extent_ = *size;
    return S_OK;
  }
  HRESULT GetExtent(DWORD, SIZEL* size) override {
    if (size == nullptr) return E_INVALIDARG;
    *size = extent_;
    return S_OK;
  }
  HRESULT Advise(IAdviseSink*, DWORD* connection) override {
    if (connection != nullptr) *connection = 1;
    return S_OK;
  }
  HRESULT Unadvise(DWORD) override { return S_OK; }
  HRESULT EnumAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override {
    return OleRegGetMiscStatus(CLSID_StandinControl, aspect, status);
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleControl
  HRESULT GetControlInfo(CONTROLINFO* info) override {
    if (info == nullptr) return E_POINTER;
    *info = CONTROLINFO{sizeof(CONTROLINFO), 0, 0, 0};
    return S_OK;
  }
  HRESULT OnMnemonic(MSG*) override { return S_OK; }
  HRESULT OnAmbientPropertyChange(DISPID member) override {
    standinRecord("control OnAmbientPropertyChange " + std::to_string(member));
    readAmbient(member);
    return S_OK;
  }
  HRESULT FreezeEvents(BOOL freeze) override {
    frozen_ += freeze ? 1 : -1;
    standinRecord("control FreezeEvents " + std::to_string(freeze));
    return S_OK;
  }

  // IDispatch
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    *out = new ControlTypeInfo(ControlTypeInfo::Kind::Interface);
    return S_OK;
  }
  HRESULT GetIDsOfNames(REFIID, char** names, UINT count, LCID, DISPID* members) override {
    ControlTypeInfo* info = new ControlTypeInfo(ControlTypeInfo::Kind::Interface);
    const HRESULT result = info->GetIDsOfNames(names, count, members);
    info->Release();
    return result;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                 UINT* argumentError) override {
    if (argumentError != nullptr) *argumentError = 0;
    if (member == kFire && (flags & DISPATCH_METHOD) != 0) {
      standinRecord("control Invoke Fire");
      fireClicked();
      return S_OK;
    }
    const Member* property = nullptr;
    for (const Member& entry : kProperties)
      if (entry.id == member) property = &entry;
    if (property == nullptr) return DISP_E_MEMBERNOTFOUND;
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
      if (parameters == nullptr || parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      if (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
        return DISP_E_PARAMNOTFOUND;
      }
      VARIANT value;
      VariantInit(&value);
      const HRESULT converted = VariantChangeType(&value, &parameters->rgvarg[0], 0, property->type);
      if (FAILED(converted)) return DISP_E_TYPEMISMATCH;
      put(member, value);
      VariantClear(&value);
      standinRecord("control put " + std::string(property->name));
      for (auto& sink : changes_->sinks) static_cast<IPropertyNotifySink*>(sink.second)->OnChanged(member);
      return S_OK;
    }
    if ((flags & DISPATCH_PROPERTYGET) == 0 || result == nullptr) return DISP_E_MEMBERNOTFOUND;
    return get(member, result);
  }

  // IProvideClassInfo
  HRESULT GetClassInfo(ITypeInfo** out) override {
    if (out == nullptr) return E_POINTER;
    *out = new ControlTypeInfo(ControlTypeInfo::Kind::Class);
    return S_OK;
  }

  // IConnectionPointContainer
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    ControlConnectionPoint* point = IsEqualGUID(iid, IID_StandinControlEvents) ? events_
                                    : IsEqualGUID(iid, IID_IPropertyNotifySink) ? changes_
                                                                                 : nullptr;
    if (point == nullptr) return CONNECT_E_NOCONNECTION;
    point->AddRef();
    *out = point;
    return S_OK;
  }

  // IPersistStorage: the properties as a property set.
  HRESULT GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT InitNew(IStorage*) override {
    standinRecord("control InitNew");
    return S_OK;
  }
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage*) override { return S_OK; }
  HRESULT HandsOffStorage() override { return S_OK; }

  // IViewObject2
  HRESULT Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, const RECTL* bounds, const RECTL*,
               ViewContinueFunction, DWORD) override {
    if (bounds == nullptr) return E_INVALIDARG;
    RECT box{static_cast<int>(bounds->left), static_cast<int>(bounds->top), static_cast<int>(bounds->right),
             static_cast<int>(bounds->bottom)};
    Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    DrawText(hdc, caption_, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return S_OK;
  }
  HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override {
    if (colors != nullptr) *colors = nullptr;
    return S_FALSE;
  }
  HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
  HRESULT SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
  HRESULT GetAdvise(DWORD*, DWORD*, IAdviseSink** sink) override {
    if (sink != nullptr) *sink = nullptr;
    return S_OK;
  }
  HRESULT GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) override {
    return static_cast<IOleObject*>(this)->GetExtent(aspect, size);
  }

 private:
  void readAmbient(DISPID ambient) {
    IDispatch* dispatch = nullptr;
    if (site_ == nullptr || FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = dispatch->Invoke(ambient, IID_NULL_DISPATCH, 0, DISPATCH_PROPERTYGET, &none, &value,
                                            nullptr, nullptr);
    dispatch->Release();
    std::string shown = "failed";
    if (SUCCEEDED(result)) {
      VARIANT text;
      VariantInit(&text);
      shown = SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) ? std::string(text.bstrVal) : "?";
      VariantClear(&text);
    }
    VariantClear(&value);
    standinRecord("control ambient " + std::to_string(ambient) + " = " + shown);
  }

  void fireClicked() {
    if (frozen_ > 0) {
      standinRecord("control event held");
      return;
    }
    for (auto& sink : events_->sinks) {
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      static_cast<IDispatch*>(sink.second)->Invoke(kClicked, IID_NULL_DISPATCH, 0, DISPATCH_METHOD, &none, nullptr,
                                                   nullptr, nullptr);
    }
  }

  void put(DISPID member, const VARIANT& value) {
    if (member == DISPID_VALUE) value_ = value.lVal;
    if (member == kCaption) SysReAllocString(&caption_, value.bstrVal);
    if (member == kEnabled) enabled_ = value.boolVal != 0;
    if (member == kCount) count_ = value.iVal;
  }

  HRESULT get(DISPID member, VARIANT* result) const {
    VariantInit(result);
    if (member == DISPID_VALUE) {
      result->vt = VT_I4;
      result->lVal = value_;
    } else if (member == kCaption) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(caption_);
    } else if (member == kEnabled) {
      result->vt = VT_BOOL;
      result->boolVal = enabled_ ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      result->vt = VT_I2;
      result->iVal = count_;
    }
    return S_OK;
  }

  static const IID IID_NULL_DISPATCH;
  IOleClientSite* site_ = nullptr;
  ControlConnectionPoint* events_;
  ControlConnectionPoint* changes_;
  SIZEL extent_{2540, 635};
  int frozen_ = 0;
  LONG value_ = 0;
  BSTR caption_ = SysAllocString("Stand-in");
  bool enabled_ = true;
  short count_ = 0;

  friend struct PropertySet;
};

const IID StandinControl::IID_NULL_DISPATCH = GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// The property set: a header (byte order 0xFFFE, version 0, system 0, the
// class, one set with its format identifier and offset 48), then the set:
// its size, its count and (identifier, offset) pairs, then the typed values.
// Identifier 1 is the code page (1252); 2 to 5 hold Value, Caption, Enabled
// and Count.
struct PropertySet {
  static constexpr uint32_t kVtI2 = 2, kVtI4 = 3, kVtBool = 11, kVtLpstr = 30;

  static std::vector<uint8_t> write(const StandinControl& control) {
    std::vector<std::vector<uint8_t>> values;
    auto typed = [](uint32_t type, const std::vector<uint8_t>& body) {
      std::vector<uint8_t> bytes = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8), 0, 0};
      bytes.insert(bytes.end(), body.begin(), body.end());
      while (bytes.size() % 4 != 0) bytes.push_back(0);
      return bytes;
    };
    auto le32 = [](uint32_t value) {
      return std::vector<uint8_t>{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    };
    values.push_back(typed(kVtI2, {0xE4, 0x04}));
    values.push_back(typed(kVtI4, le32(static_cast<uint32_t>(control.value_))));
    std::vector<uint8_t> text = le32(static_cast<uint32_t>(std::strlen(control.caption_) + 1));
    text.insert(text.end(), control.caption_, control.caption_ + std::strlen(control.caption_) + 1);
    values.push_back(typed(kVtLpstr, text));
    values.push_back(typed(kVtBool, {static_cast<uint8_t>(control.enabled_ ? 0xFF : 0),
                                     static_cast<uint8_t>(control.enabled_ ? 0xFF : 0)}));
    values.push_back(typed(kVtI2, {static_cast<uint8_t>(control.count_), static_cast<uint8_t>(control.count_ >> 8)}));

    std::vector<uint8_t> set;
    const uint32_t headerSize = 8 + 8 * static_cast<uint32_t>(values.size());
    uint32_t offset = headerSize;
    std::vector<uint8_t> index;
    for (std::size_t position = 0; position < values.size(); ++position) {
      const auto id = le32(static_cast<uint32_t>(position + 1));
      index.insert(index.end(), id.begin(), id.end());
      const auto at = le32(offset);
      index.insert(index.end(), at.begin(), at.end());
      offset += static_cast<uint32_t>(values[position].size());
    }
    const auto size = le32(offset);
    const auto count = le32(static_cast<uint32_t>(values.size()));
    set.insert(set.end(), size.begin(), size.end());
    set.insert(set.end(), count.begin(), count.end());
    set.insert(set.end(), index.begin(), index.end());
    for (const auto& value : values) set.insert(set.end(), value.begin(), value.end());

    std::vector<uint8_t> stream = {0xFE, 0xFF, 0, 0, 0, 0, 0, 0};
    auto guid = [&stream](const GUID& id) {
      for (int shift = 0; shift < 32; shift += 8) stream.push_back(static_cast<uint8_t>(id.Data1 >> shift));
      stream.push_back(static_cast<uint8_t>(id.Data2));
      stream.push_back(static_cast<uint8_t>(id.Data2 >> 8));
      stream.push_back(static_cast<uint8_t>(id.Data3));
      stream.push_back(static_cast<uint8_t>(id.Data3 >> 8));
      stream.insert(stream.end(), id.Data4, id.Data4 + 8);
    };
    guid(CLSID_StandinControl);
    const auto sets = le32(1);
    stream.insert(stream.end(), sets.begin(), sets.end());
    guid(kPropertySetFormat);
    const auto where = le32(48);
    stream.insert(stream.end(), where.begin(), where.end());
    stream.insert(stream.end(), set.begin(), set.end());
    return stream;
  }

  // Reads the values back; false when the stream is not such a set.
  static bool read(const std::vector<uint8_t>& bytes, StandinControl& control) {
    auto le32 = [&bytes](std::size_t at, uint32_t* value) {
      if (at + 4 > bytes.size()) return false;
      *value = static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
               static_cast<uint32_t>(bytes[at + 3]) << 24;
      return true;
    };
    uint32_t count = 0;
    if (bytes.size() < 56 || bytes[0] != 0xFE || bytes[1] != 0xFF || !le32(52, &count) || count > 64) return false;
    for (uint32_t position = 0; position < count; ++position) {
      uint32_t id = 0;
      uint32_t offset = 0;
      uint32_t type = 0;
      if (!le32(56 + 8 * position, &id) || !le32(60 + 8 * position, &offset)) return false;
      const std::size_t at = 48 + static_cast<std::size_t>(offset);
      if (!le32(at, &type)) return false;
      uint32_t value = 0;
      if (!le32(at + 4, &value)) return false;
      if (id == 2 && type == kVtI4) control.value_ = static_cast<LONG>(value);
      if (id == 4 && type == kVtBool) control.enabled_ = (value & 0xFFFF) != 0;
      if (id == 5 && type == kVtI2) control.count_ = static_cast<short>(value & 0xFFFF);
      if (id == 3 && type == kVtLpstr) {
        if (value == 0 || value > 0x10000 || at + 8 + value > bytes.size()) return false;
        std::string caption(reinterpret_cast<const char*>(bytes.data() + at + 8), value);
        caption.resize(std::strlen(caption.c_str()));
        SysReAllocString(&control.caption_, caption.c_str());
      }
    }
    return true;
  }
};

HRESULT StandinControl::Save(IStorage* storage, BOOL) {
  standinRecord("control Save");
  if (storage == nullptr) return E_INVALIDARG;
  const std::vector<uint8_t> bytes = PropertySet::write(*this);
  IStream* stream = nullptr;
  HRESULT result =
      storage->CreateStream(kPropertyStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
  if (FAILED(result)) return result;
  ULONG written = 0;
  result = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  stream->Release();
  return result;
}

HRESULT StandinControl::Load(IStorage* storage) {
  standinRecord("control Load");
  if (storage == nullptr) return E_INVALIDARG;
  IStream* stream = nullptr;
  HRESULT result = storage->OpenStream(kPropertyStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
  if (FAILED(result)) return result;
  std::vector<uint8_t> bytes(0x10000);
  ULONG got = 0;
  result = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
  stream->Release();
  if (FAILED(result)) return result;
  bytes.resize(got);
  return PropertySet::read(bytes, *this) ? S_OK : STG_E_DOCFILECORRUPT;
}

}  // namespace

IUnknown* standinMakeControl() { return static_cast<IOleObject*>(new StandinControl); }
