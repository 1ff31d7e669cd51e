// The module table: built-in modules and loaded shared objects under 16-bit
// handles, their string tables and exports, and the library search path.
#include "platform/kernel/module_table.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/fault_points.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/windows_path.h"

namespace {

// LoadLibrary's answers below 32, as the system numbered them.
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kAccessRefused = 5;
constexpr HINSTANCE kInvalidLibrary = 11;
constexpr HINSTANCE kEntryRefused = 20;
// Module handles start at 32, so a LoadLibrary result below 32 can only be an error.
constexpr HMODULE kFirstModuleHandle = 32;

struct Module {
  std::string name;
  std::string nativeFile;
  // The texts are not copied: they belong to the library or the registering code and must stay
  // valid while the module is in the table.
  std::map<UINT, const char*> strings;
  const ModuleExport* exports = nullptr;
  std::size_t exportCount = 0;
  void* library = nullptr;  // dlopen handle; nullptr for a built-in module
  int loadCount = 0;
};

struct ModuleTable {
  // A map keeps its entries in place, so a Module pointer stays good while other modules come and
  // go, until its own entry is erased.
  std::map<HMODULE, Module> modules;
  HMODULE nextHandle = kFirstModuleHandle;
  std::deque<HMODULE> retiredHandles;
  std::vector<std::string> searchPath;  // empty: the default
  std::string driverDirectory;           // empty: the default
  std::string serverDirectory;           // empty: the default
  std::string filterDirectory;           // empty: the default
  LibraryLoadCheck loadCheck = nullptr;
  HMODULE program = 0;
};

ModuleTable& table() {
  static ModuleTable instance;
  return instance;
}

// A fresh handle; a retired one only once every handle has been handed out.
HMODULE takeHandle() {
  ModuleTable& modules = table();
  // The 16-bit counter wraps from 65,535 to 0, which marks the fresh handles as used up. From then
  // on the handle retired longest ago is given out first, and 0 means that none is left.
  if (modules.nextHandle != 0) return modules.nextHandle++;
  if (modules.retiredHandles.empty()) return 0;
  HMODULE handle = modules.retiredHandles.front();
  modules.retiredHandles.pop_front();
  return handle;
}

// Erasing the entry destroys the Module, so pointers from findModule to it must not be used
// afterwards.
void retire(HMODULE handle) {
  ModuleTable& modules = table();
  modules.modules.erase(handle);
  modules.retiredHandles.push_back(handle);
}

Module* findModule(HMODULE handle) {
  auto found = table().modules.find(handle);
  return found == table().modules.end() ? nullptr : &found->second;
}

// "C:\dir\ztvm60w.dll" -> "ztvm60w": the file name without directory or extension.
std::string moduleNameOf(const std::string& fileName) {
  // The directory goes first, so a dot in a directory name is not taken for the extension. The
  // colon counts as a separator too, for names such as "C:ztvm60w.dll". Only the last extension is
  // cut: "a.b.dll" gives "a.b".
  std::size_t start = fileName.find_last_of("\\/:");
  std::string name = start == std::string::npos ? fileName : fileName.substr(start + 1);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

HMODULE findByName(const std::string& name) {
  for (const auto& [handle, module] : table().modules) {
    // The comparison ignores case, so names that differ only in case mean the same module.
    if (lstrcmpi(module.name.c_str(), name.c_str()) == 0) return handle;
  }
  return 0;
}

void addStrings(Module& module, const ModuleResources* resources) {
  if (!resources || !resources->strings) return;
  for (unsigned long i = 0; i < resources->stringCount; ++i) {
    const StringResource& entry = resources->strings[i];
    // Entries without text are skipped, so a stored text is never null. When an id occurs twice,
    // emplace keeps the first text.
    if (entry.text) module.strings.emplace(entry.id, entry.text);
  }
}

std::string programFile() {
  std::error_code ignored;
  // When the link cannot be read the result is an empty string and no exception is thrown;
  // defaultSearchPath tests for that.
  return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}

// The file holding `address`: a shared object's path, or the program's.
std::string fileHolding(const void* address) {
  Dl_info info{};
  // For the program itself dladdr may report the name it was started by, which can be relative.
  // Only absolute names are accepted, and everything else falls back to the program's file.
  if (address && dladdr(address, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/') {
    std::string file = info.dli_fname;
    if (file != programFile()) return file;
  }
  return programFile();
}

// The program's own directory comes first, then the LD_LIBRARY_PATH entries in their order. Empty
// entries are left out: "/a::/b" adds "/a" and "/b".
std::vector<std::string> defaultSearchPath() {
  std::vector<std::string> directories;
  std::string program = programFile();
  if (!program.empty()) directories.push_back(std::filesystem::path(program).parent_path().string());
  const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
  std::string remaining = libraryPath ? libraryPath : "";
  while (!remaining.empty()) {
    std::size_t colon = remaining.find(':');
    std::string directory = remaining.substr(0, colon);
    if (!directory.empty()) directories.push_back(directory);
    remaining = colon == std::string::npos ? "" : remaining.substr(colon + 1);
  }
  return directories;
}

bool isRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The native path of the shared object `fileName` names in one of
// `directories`, if one exists.
std::optional<std::string> findInDirectories(const std::string& fileName, const std::vector<std::string>& directories) {
  // Whatever extension the caller gives is replaced: "ztvm60w.dll" is looked for as "ztvm60w.so".
  // The first directory that has it wins.
  std::string objectName = moduleNameOf(fileName) + ".so";
  for (const std::string& directory : directories) {
    std::string candidate = pathInDirectory(directory, objectName);
    if (isRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// The native path of the shared object that `fileName` names, if one exists.
std::optional<std::string> findLibraryFile(const std::string& fileName) {
  // A plain name goes through the search path; a name with a directory is looked for in that
  // directory alone, with no fallback.
  if (!hasDirectoryPart(fileName)) return findInDirectories(fileName, librarySearchPath());
  std::size_t end = fileName.find_last_of("\\/:");
  // The separator is kept, so that a root such as "C:\" still names a directory after the split.
  std::string directory = nativePath(fileName.substr(0, end + 1));
  return findInDirectories(fileName, {directory.empty() ? "." : directory});
}

// Runs a loaded library's entry routine, when it has one. False when the
// routine refuses the load.
bool runEntryRoutine(void* library, HMODULE handle) {
  void* entry = dlsym(library, MODULE_ENTRY_EXPORT);
  // A library without the export, or one that describes no entry routine, needs no start-up and
  // counts as accepted.
  if (!entry) return true;
  const ModuleEntry* description = reinterpret_cast<ModuleEntryFunction>(entry)();
  if (!description || !description->entryRoutine) return true;
  // The routine takes a non-const char*, so it gets a writable array and not a string literal.
  char commandLine[] = "";
  return description->entryRoutine(handle, 0, description->heapSize, commandLine) != 0;
}

// Opens the shared object `file` as the module `fileName` names; its handle,
// or an error below 32. `checked` asks the library check first.
HINSTANCE openLibrary(const std::string& fileName, const std::string& file, bool checked = true) {
  // The check has to come before dlopen, because dlopen already runs the library's static
  // constructors.
  if (checked && table().loadCheck && !table().loadCheck(file)) return kAccessRefused;
  // RTLD_NOW resolves every function at load time, so a missing symbol fails here and not at a
  // later call. RTLD_LOCAL keeps the library's symbols from serving libraries loaded after it.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return kInvalidLibrary;
  HMODULE handle = takeHandle();
  if (handle == 0) {
    dlclose(library);
    return kInvalidLibrary;
  }
  Module module;
  module.name = moduleNameOf(fileName);
  AnsiUpper(module.name.data());
  module.nativeFile = file;
  module.library = library;
  module.loadCount = 1;
  if (void* resources = dlsym(library, MODULE_RESOURCES_EXPORT)) {
    addStrings(module, reinterpret_cast<ModuleResourcesFunction>(resources)());
  }
  // The module must be in the table before its entry routine runs, so that the routine can already
  // use its handle, for example with LoadString.
  table().modules.emplace(handle, std::move(module));
  // A refused load is undone without calling the library's exit routine, and its handle goes to
  // the retired ones.
  if (!runEntryRoutine(library, handle)) {
    dlclose(library);
    retire(handle);
    return kEntryRefused;
  }
  return handle;
}

// Returns the length that really fits: "HELLO" with a size of 4 leaves "HEL" and the terminator,
// and gives 3. A null buffer or a size below 1 writes nothing and gives 0.
int copyTruncated(const std::string& text, LPSTR buffer, int size) {
  if (!buffer || size < 1) return 0;
  lstrcpyn(buffer, text.c_str(), size);
  return lstrlen(buffer);
}

}  // namespace

HMODULE registerModule(const ModuleDefinition& definition) {
  // A name already in the table is refused, since findByName could reach only one of two modules
  // with the same name.
  if (!definition.name || !*definition.name || findByName(definition.name) != 0) return 0;
  HMODULE handle = takeHandle();
  if (handle == 0) return 0;
  Module module;
  // The name is copied, but the export table and the string texts are kept as pointers, so the
  // definition itself may be temporary while those must outlive the registration.
  module.name = definition.name;
  module.nativeFile = fileHolding(definition.codeAddress);
  addStrings(module, &definition.resources);
  module.exports = definition.exports;
  module.exportCount = definition.exportCount;
  table().modules.emplace(handle, std::move(module));
  return handle;
}

void unregisterModule(HMODULE handle) {
  Module* module = findModule(handle);
  // Loaded libraries are left alone here, as only FreeLibrary runs their exit routine and closes
  // them.
  if (!module || module->library) return;
  // Forgetting the handle makes programModule register the program afresh on its next call, and
  // not return a retired handle.
  if (table().program == handle) table().program = 0;
  retire(handle);
}

HMODULE programModule() {
  ModuleTable& modules = table();
  // Registered on first use. A failed registration leaves 0 here, so the next call tries again.
  if (modules.program != 0) return modules.program;
  std::string name = std::filesystem::path(programFile()).stem().string();
  AnsiUpper(name.data());
  ModuleDefinition definition;
  definition.name = name.c_str();
  modules.program = registerModule(definition);
  return modules.program;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  Module* module = findModule(instance);
  // An unknown module leaves the buffer untouched, while an unknown id below empties it; both
  // return 0.
  if (!module) return 0;
  auto found = module->strings.find(id);
  if (found == module->strings.end()) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return copyTruncated(found->second, buffer, size);
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (!name) return 0;
  // Directory and extension are ignored, and the use count does not change, so the result needs no
  // FreeLibrary.
  return findByName(moduleNameOf(name));
}

int GetModuleFileName(HINSTANCE handle, LPSTR buffer, int size) {
  Module* module = findModule(handle);
  if (!module) return 0;
  return copyTruncated(windowsFullPath(module->nativeFile), buffer, size);
}

HINSTANCE LoadLibrary(LPCSTR fileName) {
  if (faultShouldFail(FaultPoint::LoadLibrary) || !fileName || !*fileName) return kFileNotFound;
  // Only the bare name decides, so a path to another file of the same name yields the module
  // already loaded. Built-in modules are found here as well; FreeLibrary ignores them, whatever
  // their count.
  if (HMODULE loaded = findByName(moduleNameOf(fileName))) {
    ++findModule(loaded)->loadCount;
    return loaded;
  }
  std::optional<std::string> file = findLibraryFile(fileName);
  if (!file) return kFileNotFound;
  return openLibrary(fileName, *file);
}

void setDriverDirectory(const std::string& directory) { table().driverDirectory = directory; }

std::string driverDirectory() {
  const std::string& chosen = table().driverDirectory;
  if (!chosen.empty()) return chosen;
  // The address of a function in this code finds the file it was linked into, so the default is
  // the directory of that shared object or of the program.
  return std::filesystem::path(fileHolding(reinterpret_cast<const void*>(&LoadDriverLibrary))).parent_path().string();
}

namespace {

// Loads the shared object a plain file name names from `directory` alone,
// or counts one more use of the module loaded from that very file. A name
// with a directory part, or a module of that name loaded from elsewhere,
// is refused. `checked` asks the library check first.
HINSTANCE loadFromDirectory(LPCSTR fileName, const std::string& directory, bool checked) {
  if (faultShouldFail(FaultPoint::LoadLibrary) || !fileName || !*fileName) return kFileNotFound;
  if (hasDirectoryPart(fileName)) return kFileNotFound;
  std::optional<std::string> file = findInDirectories(fileName, {directory});
  if (!file) return kFileNotFound;
  if (HMODULE loaded = findByName(moduleNameOf(fileName))) {
    Module* module = findModule(loaded);
    // Unlike LoadLibrary, this finds the file first and compares paths, so a built-in module or
    // one loaded from another directory cannot stand in for it.
    if (!module->library || module->nativeFile != *file) return kAccessRefused;
    // A further use of a loaded module only raises its count; neither the load check nor the entry
    // routine runs again.
    ++module->loadCount;
    return loaded;
  }
  return openLibrary(fileName, *file, checked);
}

}  // namespace

HINSTANCE LoadDriverLibrary(LPCSTR fileName) { return loadFromDirectory(fileName, driverDirectory(), true); }

void setServerDirectory(const std::string& directory) { table().serverDirectory = directory; }

// The default follows the driver directory: with drivers in "/opt/d", servers are looked for in
// "/opt/d/servers" until a directory is set here.
std::string serverDirectory() {
  const std::string& chosen = table().serverDirectory;
  if (!chosen.empty()) return chosen;
  return (std::filesystem::path(driverDirectory()) / "servers").string();
}

HINSTANCE LoadServerLibrary(LPCSTR fileName) { return loadFromDirectory(fileName, serverDirectory(), false); }

void setFilterDirectory(const std::string& directory) { table().filterDirectory = directory; }

// Derived from the driver directory in the same way, so setDriverDirectory moves this default too.
std::string filterDirectory() {
  const std::string& chosen = table().filterDirectory;
  if (!chosen.empty()) return chosen;
  return (std::filesystem::path(driverDirectory()) / "filters").string();
}

HINSTANCE LoadFilterLibrary(LPCSTR fileName) { return loadFromDirectory(fileName, filterDirectory(), false); }

void FreeLibrary(HINSTANCE handle) {
  Module* module = findModule(handle);
  if (!module || !module->library) return;
  // Each successful load needs its own FreeLibrary: after three loads, the first two calls only
  // lower the count and the third unloads.
  if (--module->loadCount > 0) return;
  // The exit routine runs while the library is still open and in the table, so its handle still
  // works there.
  if (void* exitRoutine = dlsym(module->library, MODULE_EXIT_EXPORT)) {
    reinterpret_cast<ModuleExitRoutine>(exitRoutine)(WEP_FREE_DLL);
  }
  // Closing comes before retire, which destroys the entry that holds the library pointer.
  dlclose(module->library);
  retire(handle);
}

FARPROC GetProcAddress(HINSTANCE handle, LPCSTR procedureName) {
  Module* module = findModule(handle);
  if (!module) return nullptr;
  auto ordinal = reinterpret_cast<std::uintptr_t>(procedureName);
  // As in Windows, a pointer value below 0x10000 is an ordinal and not an address, so it must
  // never be read as a string.
  bool byOrdinal = ordinal < 0x10000;
  if (module->library) {
    // Loaded libraries are searched by name only; an ordinal finds nothing in them.
    return byOrdinal ? nullptr : reinterpret_cast<FARPROC>(dlsym(module->library, procedureName));
  }
  for (std::size_t i = 0; i < module->exportCount; ++i) {
    const ModuleExport& entry = module->exports[i];
    // An entry with ordinal 0 has no ordinal, so a null procedureName, which reads as ordinal 0,
    // matches nothing. Names are compared with their case.
    if (byOrdinal ? entry.ordinal != 0 && entry.ordinal == ordinal : std::strcmp(entry.name, procedureName) == 0) {
      return entry.procedure;
    }
  }
  return nullptr;
}

void setLibrarySearchPath(const std::vector<std::string>& directories) { table().searchPath = directories; }

std::vector<std::string> librarySearchPath() {
  const ModuleTable& modules = table();
  // An empty list brings back the default, which is worked out on each call and so follows the
  // current LD_LIBRARY_PATH.
  return modules.searchPath.empty() ? defaultSearchPath() : modules.searchPath;
}

// The previous check is handed back so that a caller can restore it later; nullptr turns checking
// off.
LibraryLoadCheck setLibraryLoadCheck(LibraryLoadCheck check) {
  LibraryLoadCheck previous = table().loadCheck;
  table().loadCheck = check;
  return previous;
}
