// The object runtime's core: the initialisation count, identifier texts,
// the registered classes and the server libraries loaded for them, external
// locks, and the outside-content scope that the untrusted-content policy
// decides.
#include "platform/ole/object_runtime.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/message_filter.h"
#include "platform/ole/monikers.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/ole/task_allocator.h"
#include "platform/policy/untrusted_content.h"
#include "platform/shell/registry.h"

namespace {

constexpr WORD kMajorVersion = 2;
constexpr WORD kBuildNumber = 1;

// The registry's longest value that the runtime reads.
constexpr LONG kValueSize = 260;

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();

// A server library's entry point `name` as a `Function`, null when missing.
template <typename Function>
Function serverEntry(HINSTANCE module, const char* name) {
  // Nothing checks the export against `Function`, so the caller's type must match the real
  // signature. The cast goes through a plain function pointer on its way.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// State shared by the whole runtime. No lock guards it, so the calls that change it must not run
// at the same time.
struct RuntimeState {
  int initializeCount = 0;
  int liveObjects = 0;
  // A depth rather than a flag, so that scopes may nest: leaving an inner one keeps the outer in
  // force.
  int outsideContentDepth = 0;
  std::vector<HINSTANCE> servers;        // loaded for classes, in load order
  // How many external locks each object has; each stands for one reference held on it.
  std::map<IUnknown*, int> externalLocks;
};

RuntimeState& state() {
  // Built on first use, so code that runs during static initialisation elsewhere can call in here
  // too.
  static RuntimeState instance;
  return instance;
}

// The value of HKEY_CLASSES_ROOT\`key`, when the key exists.
bool registryValue(const std::string& key, std::string* value) {
  char buffer[kValueSize];
  // Goes in as the room in the buffer. On failure *value is left alone, so a caller's default
  // survives.
  LONG size = sizeof buffer;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS) return false;
  *value = buffer;
  return true;
}

// "CLSID\{...}", the key of a class.
std::string classKey(REFCLSID classId) {
  // 38 characters of text and the terminator.
  char text[39];
  StringFromGUID2(classId, text, sizeof text);
  return std::string("CLSID\\") + text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at `text`; false on any other character.
bool readHex(const char* text, int digits, uint64_t* value) {
  *value = 0;
  // The string's terminator is not a hex digit, so short text ends the loop before it reads beyond
  // the string.
  for (int index = 0; index < digits; ++index) {
    const int digit = hexDigit(text[index]);
    if (digit < 0) return false;
    *value = *value << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}

// Parses the braced form exactly: 38 characters, hyphens in their places.
// *out is set only on success.
bool parseBracedGuid(const char* text, GUID* out) {
  GUID parsed{};
  GUID* id = &parsed;
  // The length test comes first because the checks and reads below use fixed positions up to 37.
  if (std::strlen(text) != 38 || text[0] != '{' || text[37] != '}') return false;
  if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return false;
  uint64_t value = 0;
  if (!readHex(text + 1, 8, &value)) return false;
  id->Data1 = static_cast<DWORD>(value);
  if (!readHex(text + 10, 4, &value)) return false;
  id->Data2 = static_cast<WORD>(value);
  if (!readHex(text + 15, 4, &value)) return false;
  id->Data3 = static_cast<WORD>(value);
  // Where the last eight bytes start. The pairs at 20 and 22 are followed by the hyphen at 24,
  // hence the jump to 25; the last pair fills 35 and 36, just before the brace.
  const int offsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int index = 0; index < 8; ++index) {
    if (!readHex(text + offsets[index], 2, &value)) return false;
    id->Data4[index] = static_cast<BYTE>(value);
  }
  *out = parsed;
  return true;
}

HRESULT copyOut(const std::string& text, char** out) {
  *out = taskAllocatorCopyText(text.c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The library a class's "InprocServer" key names, loaded from the server
// directory; 0 with *result set on failure.
HINSTANCE loadServerOf(REFCLSID classId, HRESULT* result) {
  std::string library;
  // An empty value counts as no registration, so the loader is not called with an empty name.
  if (!registryValue(classKey(classId) + "\\InprocServer", &library) || library.empty()) {
    *result = REGDB_E_CLASSNOTREG;
    return 0;
  }
  const HINSTANCE module = LoadServerLibrary(library.c_str());
  // Values below 32 are error codes, not handles, and there is nothing to free. On success the
  // caller owns one use of the library.
  if (module < 32) {
    *result = CO_E_DLLNOTFOUND;
    return 0;
  }
  *result = S_OK;
  return module;
}

}  // namespace

// Major version in the high word, build in the low: 2 << 16 | 1 is 0x00020001.
DWORD CoBuildVersion() { return static_cast<DWORD>(kMajorVersion) << 16 | kBuildNumber; }

HRESULT CoInitialize(IMalloc* allocator) {
  // Only the first call installs its allocator; a nested one is counted, ignores the argument and
  // answers S_FALSE. That is still success and needs its own CoUninitialize.
  if (state().initializeCount++ > 0) return S_FALSE;
  taskAllocatorInstall(allocator);
  return S_OK;
}

void CoUninitialize() {
  if (state().initializeCount == 0) return;
  // Teardown happens when the last use ends. Server libraries stay loaded until the clipboard,
  // message filter and running objects have been dealt with, and the allocator is reset last, so
  // the steps before it still run under the one CoInitialize installed.
  if (--state().initializeCount > 0) return;
  OleFlushClipboard();
  CoRegisterMessageFilter(nullptr, nullptr);
  oleClearRunningObjects();
  CoFreeUnusedLibraries();
  taskAllocatorInstall(nullptr);
}

// Shares the count with CoInitialize, so mixed calls balance each other.
HRESULT OleInitialize(IMalloc* allocator) { return CoInitialize(allocator); }

void OleUninitialize() { CoUninitialize(); }

int oleInitializeCount() { return state().initializeCount; }

int StringFromGUID2(const GUID& id, char* buffer, int size) {
  // The buffer is not touched when it is too small. The result counts the terminator: 39 for a
  // full text, never 38.
  if (buffer == nullptr || size < 39) return 0;
  std::snprintf(buffer, static_cast<std::size_t>(size), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return 39;
}

HRESULT StringFromCLSID(REFCLSID classId, char** out) {
  if (out == nullptr) return E_INVALIDARG;
  char text[39];
  StringFromGUID2(classId, text, sizeof text);
  return copyOut(text, out);
}

HRESULT CLSIDFromString(const char* text, CLSID* classId) {
  if (classId == nullptr) return E_INVALIDARG;
  *classId = CLSID_NULL;
  if (text == nullptr) return CO_E_CLASSSTRING;
  // A leading brace commits to the braced form: malformed text fails here and is not tried as a
  // ProgID.
  if (text[0] == '{') return parseBracedGuid(text, classId) ? S_OK : CO_E_CLASSSTRING;
  return CLSIDFromProgID(text, classId);
}

HRESULT CLSIDFromProgID(const char* progId, CLSID* classId) {
  if (classId == nullptr) return E_INVALIDARG;
  *classId = CLSID_NULL;
  std::string text;
  // A backslash would turn the name into a key path: "A\B" would read "A\B\CLSID" instead of a
  // top-level entry.
  if (progId == nullptr || *progId == '\0' || std::strpbrk(progId, "\\") != nullptr ||
      !registryValue(std::string(progId) + "\\CLSID", &text)) {
    return CO_E_CLASSSTRING;
  }
  return parseBracedGuid(text.c_str(), classId) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID classId, char** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  std::string progId;
  if (!registryValue(classKey(classId) + "\\ProgID", &progId) || progId.empty()) return REGDB_E_CLASSNOTREG;
  return copyOut(progId, out);
}

HRESULT OleRegGetUserType(REFCLSID classId, DWORD form, char** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  std::string name;
  if (!registryValue(classKey(classId), &name)) return REGDB_E_CLASSNOTREG;
  std::string auxiliary;
  // Form 2 looks for "AuxUserType\2". A missing or empty entry leaves the full name, so a
  // registered class still gets an answer.
  if (form != USERCLASSTYPE_FULL &&
      registryValue(classKey(classId) + "\\AuxUserType\\" + std::to_string(form), &auxiliary) && !auxiliary.empty()) {
    name = auxiliary;
  }
  return copyOut(name, out);
}

HRESULT OleRegGetMiscStatus(REFCLSID classId, DWORD aspect, DWORD* status) {
  if (status == nullptr) return E_INVALIDARG;
  *status = 0;
  std::string ignored;
  if (!registryValue(classKey(classId), &ignored)) return REGDB_E_CLASSNOTREG;
  std::string bits;
  // The entry for the aspect wins over the general one: aspect 4 tries "MiscStatus\4", then
  // "MiscStatus". With neither, the status stays 0 and the call still succeeds.
  if (registryValue(classKey(classId) + "\\MiscStatus\\" + std::to_string(aspect), &bits) ||
      registryValue(classKey(classId) + "\\MiscStatus", &bits)) {
    *status = static_cast<DWORD>(std::strtoul(bits.c_str(), nullptr, 10));
  }
  return S_OK;
}

HRESULT OleGetAutoConvert(REFCLSID classId, CLSID* newClassId) {
  if (newClassId == nullptr) return E_INVALIDARG;
  *newClassId = CLSID_NULL;
  std::string text;
  // Text that does not parse gets the same answer as a missing key, and *newClassId is then
  // CLSID_NULL.
  if (!registryValue(classKey(classId) + "\\AutoConvertTo", &text)) return REGDB_E_KEYMISSING;
  return parseBracedGuid(text.c_str(), newClassId) ? S_OK : REGDB_E_KEYMISSING;
}

HRESULT CoGetClassObject(REFCLSID classId, DWORD context, void*, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // Servers are in-process libraries here, so a context without that bit finds no class,
  // registered or not.
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  // Tested before the registry lookup and the load, so a refused class runs no server code, not
  // even the library's start-up.
  if (oleOutsideContentRefused()) return E_ACCESSDENIED;
  HRESULT result = S_OK;
  const HINSTANCE module = loadServerOf(classId, &result);
  if (module == 0) return result;
  auto entry = serverEntry<DllGetClassObjectFunction>(module, "DllGetClassObject");
  if (entry == nullptr) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  std::vector<HINSTANCE>& servers = state().servers;
  // Each load adds a use, but the list keeps one for each library. Two calls for the same server
  // thus end with one entry and one use, which CoFreeUnusedLibraries gives back.
  if (std::find(servers.begin(), servers.end(), module) == servers.end()) {
    servers.push_back(module);
  } else {
    FreeLibrary(module);  // the list holds the library's one use
  }
  return entry(classId, iid, out);
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT result = CoGetClassObject(classId, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(result)) return result;
  result = factory->CreateInstance(outer, iid, out);
  // The new object holds its own references, so the factory goes whether CreateInstance succeeded
  // or not.
  factory->Release();
  return result;
}

void CoFreeUnusedLibraries() {
  std::vector<HINSTANCE>& servers = state().servers;
  for (auto at = servers.begin(); at != servers.end();) {
    auto canUnload = serverEntry<DllCanUnloadNowFunction>(*at, "DllCanUnloadNow");
    // A server still in use answers S_FALSE, a success code, hence the comparison with S_OK rather
    // than a SUCCEEDED() test.
    if (canUnload != nullptr && canUnload() != S_OK) {
      ++at;
      continue;
    }
    FreeLibrary(*at);
    // erase returns the entry after the removed one, so this path must not advance `at` as well.
    at = servers.erase(at);
  }
}

int oleLoadedServers() { return static_cast<int>(state().servers.size()); }

// The last parameter is ignored. A lock keeps the object alive by holding a reference, whatever
// its other holders do.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL) {
  if (object == nullptr) return E_INVALIDARG;
  std::map<IUnknown*, int>& locks = state().externalLocks;
  if (lock) {
    // A first lock creates the entry at 0 and raises it to 1; later ones only count up, each with
    // its own AddRef.
    ++locks[object];
    object->AddRef();
    return S_OK;
  }
  auto found = locks.find(object);
  // An unlock without a lock is refused before Release, so it cannot take away a reference that
  // belongs to someone else.
  if (found == locks.end()) return E_INVALIDARG;
  // The entry goes before Release, which may destroy the object: the map then never holds a dead
  // pointer, even if the destructor calls back in here.
  if (--found->second == 0) locks.erase(found);
  object->Release();
  return S_OK;
}

BOOL CoIsOle1Class(REFCLSID) { return FALSE; }

HRESULT GetClassFile(const char* fileName, CLSID* classId) {
  if (classId == nullptr) return E_INVALIDARG;
  *classId = CLSID_NULL;
  if (fileName == nullptr) return MK_E_CANTOPENFILE;
  const HRESULT isStorage = StgIsStorageFile(fileName);
  // Three outcomes: a failure means the file could not be read, S_FALSE that it is no storage, and
  // S_OK that it may be opened.
  if (FAILED(isStorage)) return MK_E_CANTOPENFILE;
  if (isStorage != S_OK) return MK_E_INVALIDEXTENSION;
  IStorage* storage = nullptr;
  if (FAILED(StgOpenStorage(fileName, nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &storage))) {
    return MK_E_CANTOPENFILE;
  }
  STATSTG record{};
  // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
  const HRESULT result = storage->Stat(&record, STATFLAG_NONAME);
  storage->Release();
  // A storage with no class recorded is answered like one of unknown type, so success always comes
  // with a real class.
  if (FAILED(result) || IsEqualGUID(record.clsid, CLSID_NULL)) return MK_E_INVALIDEXTENSION;
  *classId = record.clsid;
  return S_OK;
}

HRESULT oleRegisterServer(const char* fileName) {
  const HINSTANCE module = LoadServerLibrary(fileName);
  if (module < 32) return CO_E_DLLNOTFOUND;
  auto entry = serverEntry<DllRegisterServerFunction>(module, "DllRegisterServer");
  const HRESULT result = entry != nullptr ? entry() : CO_E_ERRORINDLL;
  // Loaded for this one call and never put in the server list, so its use is given back here
  // whatever the entry point answered.
  FreeLibrary(module);
  return result;
}

int oleLiveObjects() { return state().liveObjects; }

// Returned by reference so that objects elsewhere can count themselves in and out; each increment
// needs its decrement, or oleLiveObjects stays off.
int& oleLiveObjectCounter() { return state().liveObjects; }

OleOutsideContentScope::OleOutsideContentScope() { ++state().outsideContentDepth; }

OleOutsideContentScope::~OleOutsideContentScope() { --state().outsideContentDepth; }

// Outside such a scope the policy is not consulted and nothing is refused. Inside one, at whatever
// depth, the policy decides anew at each call.
bool oleOutsideContentRefused() { return state().outsideContentDepth > 0 && !untrustedOleObjectsAllowed(); }
