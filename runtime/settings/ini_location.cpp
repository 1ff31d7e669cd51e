// Finding the product's INI files from the task, the string table and
// WIN.INI.
#include "runtime/settings/ini_location.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "platform/kernel/windows_path.h"
#include "platform/toolhelp/toolhelp.h"
#include "runtime/files/buffered_file.h"
#include "runtime/library_instance.h"
#include "runtime/settings/settings_strings.h"
#include "runtime/text/text_helpers.h"

namespace {

// Finds the product INI through a chain of lookups: the current task's module name gives a prefix,
// the string table turns the prefix into a WIN.INI section, and that section names the settings
// directory, with the module's directory as fallback. productSettings gathers the first results
// and settingsDirectoryOf uses them, so shIniPath and shIniDirFile start from the same directory.
// Nothing is cached here: each call reads the task and WIN.INI again. The two InitPath setters
// change WIN.INI, which later lookups then follow.
constexpr const char* kDefaultPrefix = "zt";
constexpr const char* kInitPath60 = "InitPath60";
constexpr const char* kInitPath = "InitPath";

struct SectionEntry {
  std::string prefix;
  std::string section;
};

// String-table entry `index`: "prefix section"; empty parts when it is
// missing.
SectionEntry sectionEntry(unsigned index) {
  char text[SH_INI_SECTION_SIZE] = {};
  LoadString(shGetLibraryInstance(), SH_MSG_FIRST_INI_SECTION + index, text, sizeof text);
  std::string entry = text;
  std::size_t blank = entry.find(' ');
  if (blank == std::string::npos) return SectionEntry{entry, ""};
  // Only the first blank splits the entry, so "zt Zanthor" gives "zt" and "Zanthor", and a section
  // name may itself hold blanks.
  return SectionEntry{entry.substr(0, blank), entry.substr(blank + 1)};
}

// The index of the entry whose prefix is `prefix`, or -1.
int sectionIndex(const char* prefix) {
  for (unsigned i = 0; i < SH_INI_SECTION_COUNT; ++i) {
    SectionEntry entry = sectionEntry(i);
    // An entry that failed to load has an empty prefix; skipping it keeps an empty `prefix` from
    // matching it.
    if (!entry.prefix.empty() && lstrcmpi(entry.prefix.c_str(), prefix) == 0) return static_cast<int>(i);
  }
  return -1;
}

void copyInto(char* buffer, int size, const std::string& text) {
  if (buffer && size > 0) lstrcpyn(buffer, text.c_str(), size);
}

bool endsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '\\' || text.back() == ':'); }

bool directoryExists(const std::string& windowsPath) {
  struct stat status;
  std::string native = nativePath(windowsPath);
  return stat(native.empty() ? "/" : native.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct ProductSettings {
  std::string prefix;
  std::string section;
  std::string moduleDirectory;  // with its trailing separator
};

ProductSettings productSettings() {
  ProductSettings product;
  char prefix[SH_INI_PREFIX_SIZE] = {};
  HINSTANCE instance = shTaskModulePrefix(prefix);
  product.prefix = prefix;
  char section[SH_INI_SECTION_SIZE] = {};
  shIniSectionForPrefix(prefix, section);
  product.section = section;
  char directory[SH_INI_PATH_SIZE] = {};
  product.moduleDirectory = shModuleDir(directory, sizeof directory, instance);
  return product;
}

// The settings directory of the product, ending in a separator or empty. One
// that does not exist gives way to the module directory, so that reads and
// writes meet in the same file.
std::string settingsDirectoryOf(const ProductSettings& product) {
  std::string moduleDirectory = product.moduleDirectory;
  if (!moduleDirectory.empty() && moduleDirectory.back() == '\\') moduleDirectory.pop_back();
  char directory[SH_INI_PATH_SIZE] = {};
  shIniGetInitPath(directory, sizeof directory, product.section.c_str(), moduleDirectory.c_str());
  if (*directory && !directoryExists(directory)) return product.moduleDirectory;
  return directory;
}

}  // namespace

char* shModuleDir(char* buffer, int size, HINSTANCE instance) {
  if (!buffer || size < 1) return buffer;
  buffer[0] = '\0';
  if (GetModuleFileName(instance, buffer, size) == 0) return buffer;
  char* cut = nullptr;
  for (char* at = buffer; *at; ++at) {
    if (*at == '\\' || *at == ':' || *at == '/') cut = at + 1;
  }
  *(cut ? cut : buffer) = '\0';
  return buffer;
}

HINSTANCE shTaskModulePrefix(char* buffer) {
  if (!buffer) return 0;
  TASKENTRY task{};
  task.dwSize = sizeof task;
  buffer[0] = '\0';
  if (!TaskFindHandle(&task, GetCurrentTask())) return 0;
  // At most 9 characters of szModule are read, null or no null, so the prefix fits its 10-byte
  // buffer.
  std::string name(task.szModule, strnlen(task.szModule, SH_INI_PREFIX_SIZE - 1));
  name = name.substr(0, name.find_first_of("0123456789."));
  if (name.empty()) name = kDefaultPrefix;
  HINSTANCE instance = task.hInst ? task.hInst : shGetLibraryInstance();
  AnsiLower(name.data());
  // Checked after `instance` is set, because an unknown prefix replaces both: "NETSCAPE" becomes
  // "zt" with this library's instance, and the module directory is then the library's, not the
  // browser's.
  if (sectionIndex(name.c_str()) < 0) {
    name = kDefaultPrefix;
    instance = shGetLibraryInstance();
  }
  copyInto(buffer, SH_INI_PREFIX_SIZE, name);
  return instance;
}

void shIniSectionForPrefix(const char* prefix, char* buffer) {
  int index = sectionIndex(prefix ? prefix : "");
  // Index 0 stands in for an unknown prefix, which makes the table's first entry the default:
  // "netscape" gets "Zanthor".
  copyInto(buffer, SH_INI_SECTION_SIZE, sectionEntry(index < 0 ? 0 : static_cast<unsigned>(index)).section);
}

char* shIniGetInitPath(char* buffer, int size, const char* section, const char* defaultValue) {
  if (!buffer || size < 1) return buffer;
  GetProfileString(section, kInitPath60, "", buffer, size);
  // InitPath is read only when InitPath60 came back empty, so a key present without a value counts
  // as unset.
  if (!*buffer) GetProfileString(section, kInitPath, defaultValue, buffer, size);
  std::string directory = buffer;
  // The 2 is for the backslash and the terminating null: in a 260-byte buffer a directory of 258
  // characters gets its backslash, one of 259 does not.
  if (!directory.empty() && !endsInSeparator(directory) && directory.size() + 2 <= static_cast<std::size_t>(size))
    std::strcat(buffer, "\\");
  return buffer;
}

char* shIniPath(char* buffer, int size, BOOL /*forWriting: a missing INI is created in place*/) {
  if (!buffer || size < 1) return buffer;
  ProductSettings product = productSettings();
  std::string directory = settingsDirectoryOf(product);
  std::string file = product.prefix + ".ini";
  // The 4 is for ".ini". With size 260 and prefix "zt", a directory of 252 characters fits, as 258
  // is below 259; one of 253 does not, and the bare file name is used.
  bool fits = directory.size() + product.prefix.size() + 4 < static_cast<std::size_t>(size - 1);
  copyInto(buffer, size, fits ? directory + file : file);
  return buffer;
}

char* shIniDirFile(char* buffer, int size, const char* fileName) {
  if (!buffer || size < 1) return buffer;
  std::string name = fileName ? fileName : "";
  std::string path = settingsDirectoryOf(productSettings()) + name;
  copyInto(buffer, size, path.size() < static_cast<std::size_t>(size) ? path : name);
  return buffer;
}

BOOL shIniSetInitPath(const char* directory, const char* section) {
  // A null value makes WriteProfileString delete the key, so an empty directory is passed on as
  // null.
  return WriteProfileString(section, kInitPath60, directory && *directory ? directory : nullptr);
}

BOOL shIniSetInitPathChecked(char* directory) {
  if (!directory) return FALSE;
  shStrTrimRight(directory, ' ');
  const char* text = directory;
  while (*text == ' ') ++text;
  ProductSettings product = productSettings();
  // This path serves the check alone. WIN.INI gets `text` as given, with or without a final
  // backslash, since shIniGetInitPath adds a missing one when it reads.
  std::string productIni = text;
  if (!endsInSeparator(productIni)) productIni += '\\';
  productIni += product.prefix + ".ini";
  if (*text && productIni.size() < SH_INI_PATH_SIZE && !shFileExists(productIni.c_str())) return FALSE;
  return shIniSetInitPath(text, product.section.c_str());
}
