// The report file type's registration rows and the expansion of their
// value templates. The command lines quote the program and the document, so
// that paths with blanks stay whole.
#include "ole/registration/report_type_registration.h"

#include <cstring>
#include <string>

#include "platform/kernel/module_table.h"
#include "platform/shell/registry.h"

namespace {

// Counts the terminating zero, so a value holds at most 1,023 characters.
constexpr std::size_t kExpansionLimit = 1024;
constexpr int kModulePathLimit = 260;

// Joined to the subkey names by the compiler's concatenation of adjacent literals. The class id is
// written out again in the two CLSID values, which must stay equal to it.
#define GF_REPORT_CLASS "CLSID\\{6F2D9C41-3B7E-4A05-9E18-D5C27B40A693}"

// keyPath is relative to HKEY_CLASSES_ROOT; valueTemplate is expanded by ztoleRegisterEntry before
// it is written.
struct RegistrationRow {
  const char* keyPath;
  const char* valueTemplate;
};

// A single %1 is filled in at registration, while %%1 leaves a %1 for the shell to replace with
// the document. With directory C:\\TW the open command becomes "C:\\TW\\TW60.EXE" "%1".
const RegistrationRow kRows[] = {
    {".gfr", "Kestrova.Report.6"},
    {"Kestrova.Report", "Kestrova Report"},
    {"Kestrova.Report\\CLSID", "{6F2D9C41-3B7E-4A05-9E18-D5C27B40A693}"},
    {"Kestrova.Report\\CurVer", "Kestrova.Report.6"},
    {"Kestrova.Report.6", "Kestrova Report"},
    {"Kestrova.Report.6\\CLSID", "{6F2D9C41-3B7E-4A05-9E18-D5C27B40A693}"},
    {"Kestrova.Report.6\\Shell\\Open\\command", "\"%1\\TW60.EXE\" \"%%1\""},
    {"Kestrova.Report.6\\Shell\\Print\\command", "\"%1\\TW60.EXE\" -e \"%%1\""},
    {"Kestrova.Report.6\\protocol\\StdFileEditing\\server", "\"%1\\TW60.EXE\""},
    {"Kestrova.Report.6\\protocol\\StdFileEditing\\Verb\\0", "Edit"},
    {"Kestrova.Report.6\\protocol\\StdFileEditing\\Verb\\1", "Open"},
    {"Kestrova.Report.6\\Insertable", ""},
    {GF_REPORT_CLASS, "Kestrova Report"},
    {GF_REPORT_CLASS "\\ProgID", "Kestrova.Report.6"},
    {GF_REPORT_CLASS "\\VersionIndependentProgID", "Kestrova.Report"},
    {GF_REPORT_CLASS "\\LocalServer", "\"%1\\TW60.EXE\""},
    {GF_REPORT_CLASS "\\InprocHandler", "OLE2.DLL"},
    {GF_REPORT_CLASS "\\Insertable", ""},
    {GF_REPORT_CLASS "\\MiscStatus", "0"},
    {GF_REPORT_CLASS "\\DefaultIcon", "%1\\TW60.EXE,0"},
    {GF_REPORT_CLASS "\\AuxUserType\\2", "Report"},
    {GF_REPORT_CLASS "\\AuxUserType\\3", "Kestrova 6.0 Report"},
    {GF_REPORT_CLASS "\\Verb\\0", "&Edit,0,2"},
    {GF_REPORT_CLASS "\\Verb\\1", "&Open,0,2"},
    {GF_REPORT_CLASS "\\DataFormats\\GetSet\\0", "Embed Source,1,8,1"},
    {GF_REPORT_CLASS "\\DataFormats\\GetSet\\1", "3,1,32,1"},
    {GF_REPORT_CLASS "\\DataFormats\\GetSet\\2", "1,1,1,1"},
};
// Adding or dropping a row stops the build until this number, which the header also states, is
// brought into line.
static_assert(sizeof kRows / sizeof kRows[0] == 27);

#undef GF_REPORT_CLASS

// The directory of `module`'s file: its name cut before the last backslash.
std::string moduleDirectory(HINSTANCE module) {
  char path[kModulePathLimit + 1] = {};
  GetModuleFileName(module, path, sizeof path);
  // Cuts C:\\TW\\TW60.EXE to C:\\TW. The backslash goes too, because the templates bring their own
  // after %1. A name without a backslash is left whole.
  char* lastBackslash = std::strrchr(path, '\\');
  if (lastBackslash != nullptr) *lastBackslash = '\0';
  return path;
}

}  // namespace

int32_t ztoleRegisterEntry(const char* directory1, const char* directory2, HKEY rootKey, const char* keyPath,
                           const char*, const char* valueTemplate) {
  HKEY key = 0;
  if (RegCreateKey(rootKey, keyPath, &key) != ERROR_SUCCESS) return -1;
  std::string value;
  for (const char* c = valueTemplate; *c != '\0' && value.size() < kExpansionLimit - 1; ++c) {
    if (*c != '%') {
      value += *c;
      continue;
    }
    ++c;
    // A lone % at the end of the template is dropped. Without this exit the loop's own step would
    // move past the terminating zero.
    if (*c == '\0') break;
    if (*c == '1') {
      value += directory1;
    } else if (*c == '2') {
      value += directory2;
    } else {
      // For %%1 the second % is kept here, and the 1 is then copied as an ordinary character.
      value += *c;
    }
  }
  // The loop tests the length only before each template character, so an inserted directory can
  // carry the value past the limit; the excess is cut here.
  if (value.size() > kExpansionLimit - 1) value.resize(kExpansionLimit - 1);
  // The size passed includes the terminating zero.
  RegSetValue(key, nullptr, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return 0;
}

int32_t ztoleRegisterReportType(const char* directory1, const char* directory2, HINSTANCE module1,
                                HINSTANCE module2, int16_t write) {
  // Declared outside the blocks below because directory1 and directory2 may point into these
  // strings until the last row is written.
  std::string found1;
  std::string found2;
  if (directory1 == nullptr && module1 != 0) {
    found1 = moduleDirectory(module1);
    directory1 = found1.c_str();
  }
  if (directory2 == nullptr && module2 != 0) {
    found2 = moduleDirectory(module2);
    directory2 = found2.c_str();
  }
  // Both directories are required, even though the rows above use only %1.
  if (directory1 == nullptr || directory2 == nullptr) return -1;
  // With write 0 the call only tells whether both directories can be found; the registry isn't
  // touched.
  if (write == 0) return 0;
  for (const RegistrationRow& row : kRows) {
    ztoleRegisterEntry(directory1, directory2, HKEY_CLASSES_ROOT, row.keyPath, "", row.valueTemplate);
  }
  return 0;
}
