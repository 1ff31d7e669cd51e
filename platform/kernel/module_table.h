// Modules of our KERNEL. A module is a built-in library of the system (which
// registers itself with its name, resources and exports) or a shared object
// loaded with LoadLibrary ("name.dll" finds name.so on the library search
// path) or, for database drivers, with LoadDriverLibrary from the one driver
// directory. Instance and module handles are the same 16-bit values, never
// reused while a retired one is still fresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/module_resources.h"
#include "platform/win_types.h"

// An entry point a built-in module exports by name.
struct ModuleExport {
  const char* name;
  FARPROC procedure;
  WORD ordinal = 0;  // 0: reached by name only
};

// The "name" GetProcAddress takes for an ordinal, as the system's
// MAKEINTRESOURCE made it.
inline LPCSTR exportOrdinal(WORD ordinal) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(ordinal)); }

struct ModuleDefinition {
  const char* name = nullptr;           // the module name, "GFPLUG60"
  const void* codeAddress = nullptr;    // any address inside the module's file; nullptr: the running program
  ModuleResources resources = {};       // string table and the like, kept by reference
  const ModuleExport* exports = nullptr;
  std::size_t exportCount = 0;
};

// Registers a built-in module. Its tables are kept by reference and must
// outlive the registration. Returns the module's handle, or 0 when a module
// of that name (compared without regard to case) is already registered.
HMODULE registerModule(const ModuleDefinition& definition);

// Forgets a built-in module registered with registerModule (its library exit).
void unregisterModule(HMODULE module);

// The running program as a module (its name is the program file's name
// without extension, upper-cased), registered on first use.
HMODULE programModule();

// Copies string `id` of `instance` into `buffer`, cut to `size` - 1 bytes and
// NUL-terminated. Returns the number of bytes copied without the NUL; 0 when
// the module or the string is unknown or `size` is below 1.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The handle of the loaded module named `name` ("USER"; a file name such as
// "ztvm60w.dll" is reduced to its module name), 0 when none is loaded.
HMODULE GetModuleHandle(LPCSTR name);

// Copies the module's file as a full Windows path ("C:\usr\lib\x.so"), cut to
// `size` - 1 bytes and NUL-terminated. Returns the bytes copied without the
// NUL, 0 for an unknown module.
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);

// Loads a library, or counts one more use of a module already loaded under the
// same module name. "name.dll" (any extension, or none) is looked for as
// name.so, without regard to case, in each directory of the library search
// path; a name with a directory part is looked for there alone. Returns the
// module handle (32 or more), or, as the system did, an error below 32:
// 2 not found (also when FaultPoint::LoadLibrary fires), 5 refused by the
// library check, 11 not a loadable library, 20 refused by the library's entry
// routine (module_resources.h).
HINSTANCE LoadLibrary(LPCSTR fileName);

// Counts one use of a loaded library less; the last one runs the library's
// exit routine and unloads it. Built-in modules stay. Unknown handles are ignored.
void FreeLibrary(HINSTANCE module);

// The entry point `procedureName` of a module, nullptr when it has none. A
// "name" below 0x10000 is an ordinal (exportOrdinal), which built-in modules
// may give their exports; loaded libraries export by name only.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR procedureName);

// Chooses the directories LoadLibrary searches, in order. An empty list
// restores the default: the running program's directory, then each directory
// of LD_LIBRARY_PATH.
void setLibrarySearchPath(const std::vector<std::string>& directories);

// The directories LoadLibrary searches.
std::vector<std::string> librarySearchPath();

// Asked with the native path of every library file before it is loaded; false
// refuses the load. The policy for content from outside installs it; without
// one every library found may load.
using LibraryLoadCheck = bool (*)(const std::string& nativePath);

// Installs `check` (nullptr removes it) and returns the one it replaces.
LibraryLoadCheck setLibraryLoadCheck(LibraryLoadCheck check);

// Chooses the one directory database drivers load from. An empty directory
// restores the default: the directory of the file holding this layer (the
// deliverable's own directory, or the running program's).
void setDriverDirectory(const std::string& directory);

// The directory database drivers load from.
std::string driverDirectory();

// Loads a database driver library, or counts one more use of it: a plain
// file name ("ztodb60w.dll", any extension) is looked for as name.so in the
// driver directory alone, without regard to case. A name with a directory
// part, or a module of that name loaded from elsewhere, is refused. Returns
// the module handle (32 or more) or LoadLibrary's errors below 32.
HINSTANCE LoadDriverLibrary(LPCSTR fileName);

// Chooses the one directory OLE server libraries load from. An empty
// directory restores the default: "servers" beside the driver directory's
// default, the deliverable's own directory.
void setServerDirectory(const std::string& directory);

// The directory OLE server libraries load from.
std::string serverDirectory();

// Loads an OLE server library, or counts one more use of it, as
// LoadDriverLibrary does but from the server directory. The program, not
// the content, chooses that directory and the name may have no directory
// part, so the library check that guards content-chosen libraries is not
// asked. Errors as LoadLibrary.
HINSTANCE LoadServerLibrary(LPCSTR fileName);

// Chooses the one directory graph import filter libraries load from. An
// empty directory restores the default: "filters" beside the driver
// directory's default, the deliverable's own directory.
void setFilterDirectory(const std::string& directory);

// The directory import filter libraries load from.
std::string filterDirectory();

// Loads an import filter library, or counts one more use of it, as
// LoadServerLibrary does but from the filter directory: the program
// chooses that directory and the name has no directory part, so the
// library check is not asked. Errors as LoadLibrary.
HINSTANCE LoadFilterLibrary(LPCSTR fileName);
