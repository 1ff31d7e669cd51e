// The core of our OLE 2 object runtime: initialisation and its counting,
// class identifiers as text, the classes registered under HKEY_CLASSES_ROOT
// (ProgIDs, user types, status bits) and in-process creation through the
// class factories of server libraries. A server library loads only from the
// program's server directory (LoadServerLibrary), under the plain file name
// its class's "InprocServer" key gives; it exports
//   HRESULT DllGetClassObject(REFCLSID, REFIID, void**)
//   HRESULT DllCanUnloadNow()          S_OK when it holds no live object
//   HRESULT DllRegisterServer()        writes its classes' keys
//   HRESULT DllUnregisterServer()      removes them
#pragma once

#include <string>

#include "platform/ole/object_interfaces.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 4;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER;

// The library's version: the major version (2) in the high word, our build
// number in the low word.
DWORD CoBuildVersion();

// Counts one initialisation of the libraries for the task. The first one
// answers S_OK (installing `allocator` as the task allocator when given),
// every further one S_FALSE with the allocator left as it is; each must be
// matched by OleUninitialize. CoInitialize (task_allocator.h) counts in the
// same count.
HRESULT OleInitialize(IMalloc* allocator);

// Counts one initialisation less. The last one flushes the OLE clipboard,
// registers no message filter any more, empties the running object table,
// frees every server library
// that has no live object and puts the built-in task allocator back.
void OleUninitialize();

// How many initialisations are outstanding.
int oleInitializeCount();

// The text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex,
// 39 characters with the NUL) in task-allocator memory; E_OUTOFMEMORY when
// the allocator refuses.
HRESULT StringFromCLSID(REFCLSID classId, char** out);

// The same text into `buffer`; the characters written with the NUL, or 0
// when `size` is below 39.
int StringFromGUID2(const GUID& id, char* buffer, int size);

// The identifier a text gives: the braced form, or a ProgID registered
// under HKEY_CLASSES_ROOT. CO_E_CLASSSTRING for anything else (*classId
// then CLSID_NULL).
HRESULT CLSIDFromString(const char* text, CLSID* classId);

// The class "ProgID\CLSID" names. CO_E_CLASSSTRING when the ProgID is not
// registered or its value is no class identifier.
HRESULT CLSIDFromProgID(const char* progId, CLSID* classId);

// The ProgID of a class, in task-allocator memory. REGDB_E_CLASSNOTREG when
// the class or its ProgID key is missing.
HRESULT ProgIDFromCLSID(REFCLSID classId, char** out);

// The user type name of a class in task-allocator memory: the short form
// from "AuxUserType\2", the application name from "AuxUserType\3", the full
// form from the class key's value (also when an auxiliary form is missing).
// REGDB_E_CLASSNOTREG for an unregistered class.
HRESULT OleRegGetUserType(REFCLSID classId, DWORD form, char** out);

// The status bits "MiscStatus" (or "MiscStatus\<aspect>") gives as a
// decimal number; 0 when neither is there. REGDB_E_CLASSNOTREG for an
// unregistered class.
HRESULT OleRegGetMiscStatus(REFCLSID classId, DWORD aspect, DWORD* status);

// The class "AutoConvertTo" names; REGDB_E_KEYMISSING without one.
HRESULT OleGetAutoConvert(REFCLSID classId, CLSID* newClassId);

// The class factory (or `iid` of it) of an in-process class. Errors:
// REGDB_E_CLASSNOTREG (no class key or no "InprocServer" key, or a context
// without CLSCTX_INPROC_SERVER), E_ACCESSDENIED (content from outside is
// being read and the policy refuses OLE objects), CO_E_DLLNOTFOUND (the
// library cannot be loaded from the server directory, or the key names a
// directory), CO_E_ERRORINDLL (it has no DllGetClassObject), or what the
// library's DllGetClassObject answers. The library stays loaded until
// CoFreeUnusedLibraries finds it idle.
HRESULT CoGetClassObject(REFCLSID classId, DWORD context, void* reserved, REFIID iid, void** out);

// Creates an object of the class through its factory and asks it for `iid`.
// Errors as CoGetClassObject, then what the factory answers.
HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, void** out);

// Frees the server libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Server libraries loaded and not freed yet.
int oleLoadedServers();

// Holds (lock TRUE) or lets go (FALSE) a reference to `object` on behalf of
// the outside world. E_INVALIDARG for a null object or an unlock without a
// lock.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases);

// FALSE: no class here is an OLE 1 class.
BOOL CoIsOle1Class(REFCLSID classId);

// The class written into the root of the compound file `fileName`.
// MK_E_CANTOPENFILE when it cannot be opened, MK_E_INVALIDEXTENSION when it
// is no compound file or its root has no class.
HRESULT GetClassFile(const char* fileName, CLSID* classId);

// Runs the registration entry (DllRegisterServer) of the server library
// `fileName` in the server directory, then lets the library go again;
// CO_E_DLLNOTFOUND or CO_E_ERRORINDLL as CoGetClassObject, or the entry's
// answer. This is how the host and the tests register our servers.
HRESULT oleRegisterServer(const char* fileName);

// Objects of the runtime (monikers, caches, handlers, byte arrays and the
// like) alive now; a test asserts 0 once it has released what it made.
int oleLiveObjects();

// The counter those objects keep, for the runtime's own classes.
int& oleLiveObjectCounter();

// While one of these lives, the runtime is reading content from outside
// (a report file, a blob): classes are created for it only when the
// untrusted-content policy allows OLE objects, and objects loaded for it
// whose class is refused show their stored pictures through the default
// handler. Scopes nest.
class OleOutsideContentScope {
 public:
  OleOutsideContentScope();
  ~OleOutsideContentScope();
  OleOutsideContentScope(const OleOutsideContentScope&) = delete;
  OleOutsideContentScope& operator=(const OleOutsideContentScope&) = delete;
};

// True when creating a class now would be on behalf of content from outside
// that the policy refuses.
bool oleOutsideContentRefused();
