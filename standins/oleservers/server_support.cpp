// The stand-in servers' library: its exports (class objects, unloading,
// registration, the call record and the busy switch) and the shared parts.
#include "standins/oleservers/server_support.h"

#include <vector>

#include "platform/ole/object_runtime.h"
#include "platform/shell/registry.h"
#include "standins/oleservers/standin_exports.h"

namespace {

// A static inside the function is built on first use, so recording does not depend on the order in
// which files initialise their globals.
std::string& callLog() {
  static std::string log;
  return log;
}

// LockServer's balance, kept apart from the live objects so that a client can hold the library
// loaded without holding any object.
int locks = 0;

// The class identifier is held by address, which lets the table below stand before the identifiers
// are defined.
struct ClassEntry {
  const CLSID* classId;
  StandinFactory::Make make;
  const char* progId;
  const char* userType;
  const char* shortType;
  DWORD miscStatus;
};

// Class lookup, registration and unregistration all walk this table, so a new row serves all
// three.
const ClassEntry kClasses[] = {
    {&CLSID_StandinDocument, standinMakeDocument, "Gridform.StandinDocument", "Gridform Stand-in Document",
     "Stand-in Document", OLEMISC_RECOMPOSEONRESIZE},
    {&CLSID_StandinControl, standinMakeControl, "Gridform.StandinControl", "Gridform Stand-in Control",
     "Stand-in Control", OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT},
    {&CLSID_StandinLinkSource, standinMakeLinkSource, "Gridform.StandinLinkSource", "Gridform Stand-in Link Source",
     "Stand-in Link Source", OLEMISC_CANTLINKINSIDE},
};

// Sets the key's default value. RegSetValue creates missing parent keys, so "Verb\0" needs no
// separate step for "Verb".
void setKey(const std::string& key, const std::string& value) {
  RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size()));
}

}  // namespace

// {5A1C7E20-6B3D-4F8A-9C21-7D4E0B9F3A11} and the two after it.
const CLSID CLSID_StandinDocument = {0x5A1C7E20, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
const CLSID CLSID_StandinControl = {0x5A1C7E21, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
const CLSID CLSID_StandinLinkSource = {0x5A1C7E22, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};

void standinRecord(const std::string& line) { callLog() += line + "\n"; }

// Returned by reference so that CountedUnknown can change the count itself.
int& standinLiveObjects() {
  static int live = 0;
  return live;
}

HRESULT StandinFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // These objects cannot be part of an outer one, so a request to aggregate is refused before
  // anything is built.
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  IUnknown* object = make_();
  const HRESULT result = object->QueryInterface(iid, out);
  // Drops the reference from make_, leaving the caller's as the only one, or destroying the object
  // if iid was refused.
  object->Release();
  return result;
}

HRESULT StandinFactory::LockServer(BOOL lock) {
  // Locks must be paired: after two locks and one unlock the balance is 1, and DllCanUnloadNow
  // still answers S_FALSE.
  locks += lock ? 1 : -1;
  return S_OK;
}

std::string standinClassText(REFCLSID classId) {
  // 32 digits, 4 hyphens and 2 braces make 38 characters, and the terminator the 39th.
  char text[39];
  StringFromGUID2(classId, text, sizeof text);
  return text;
}

void standinRegisterClass(REFCLSID classId, const char* progId, const char* userType, const char* shortType,
                          DWORD miscStatus) {
  const std::string key = "CLSID\\" + standinClassText(classId);
  setKey(key, userType);
  setKey(key + "\\ProgID", progId);
  setKey(key + "\\InprocServer", "gfolesrv.dll");
  setKey(key + "\\AuxUserType\\2", shortType);
  // The bits are written as decimal text: OLEMISC_CANTLINKINSIDE, 0x10, becomes "16".
  setKey(key + "\\MiscStatus", std::to_string(miscStatus));
  setKey(key + "\\Verb\\0", "&Edit,0,2");
  setKey(progId, userType);
  setKey(std::string(progId) + "\\CLSID", standinClassText(classId));
}

void standinUnregisterClass(REFCLSID classId, const char* progId) {
  RegDeleteKey(HKEY_CLASSES_ROOT, ("CLSID\\" + standinClassText(classId)).c_str());
  RegDeleteKey(HKEY_CLASSES_ROOT, progId);
}

HRESULT DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  for (const ClassEntry& entry : kClasses) {
    if (!IsEqualGUID(*entry.classId, classId)) continue;
    // Each call builds a new factory. It counts as a live object too, so a client that keeps one
    // also prevents unloading.
    auto* factory = new StandinFactory(entry.make);
    const HRESULT result = factory->QueryInterface(iid, out);
    factory->Release();
    return result;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return standinLiveObjects() == 0 && locks == 0 ? S_OK : S_FALSE; }

HRESULT DllRegisterServer() {
  for (const ClassEntry& entry : kClasses) {
    standinRegisterClass(*entry.classId, entry.progId, entry.userType, entry.shortType, entry.miscStatus);
  }
  return S_OK;
}

HRESULT DllUnregisterServer() {
  for (const ClassEntry& entry : kClasses) standinUnregisterClass(*entry.classId, entry.progId);
  return S_OK;
}

// The pointer leads into the log's own buffer, so copy the text before another call is recorded or
// the log is cleared.
const char* StandinCallLog() { return callLog().c_str(); }

void StandinClearCallLog() { callLog().clear(); }
