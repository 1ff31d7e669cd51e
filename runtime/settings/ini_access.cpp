// The product and shared INI files read and written by name.
#include "runtime/settings/ini_access.h"

#include <string>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/profile.h"
#include "runtime/files/buffered_file.h"
#include "runtime/settings/ini_location.h"

namespace {

// Routes each settings call to one of two INI files. A product call resolves its path afresh
// through shIniPath and hands it to the profile functions, so a change of task or WIN.INI takes
// effect at the next call. A shared call first reads sharedIni from the product INI; when that is
// empty, reads give the default and writes return FALSE.
std::string productIni(BOOL forWriting) {
  char path[SH_INI_PATH_SIZE] = {};
  return shIniPath(path, sizeof path, forWriting);
}

// The shared INI's name from the product INI; empty when it names none.
std::string sharedIni() {
  char name[SH_INI_PATH_SIZE] = {};
  // The section is "zt" whatever the running task's prefix, so under a gf task the key is looked
  // up in [zt] of gf.ini.
  GetPrivateProfileString("zt", "sharedIni", "", name, sizeof name, productIni(FALSE).c_str());
  return name;
}

}  // namespace

int shIniGetInt(const char* section, const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, productIni(FALSE).c_str()));
}

int shIniGetString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, productIni(FALSE).c_str());
}

BOOL shIniWriteString(const char* section, const char* key, const char* value) {
  return WritePrivateProfileString(section, key, value, productIni(TRUE).c_str());
}

BOOL shSharedIniExists() {
  std::string shared = sharedIni();
  return !shared.empty() && shFileExists(shared.c_str());
}

int shSharedIniGetInt(const char* section, const char* key, int defaultValue) {
  std::string shared = sharedIni();
  if (shared.empty()) return defaultValue;
  return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, shared.c_str()));
}

int shSharedIniGetString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
  std::string shared = sharedIni();
  if (!shared.empty()) return GetPrivateProfileString(section, key, defaultValue, buffer, size, shared.c_str());
  if (!buffer || size < 1) return 0;
  // The size counts the terminating null: with size 8, "a default too long" is cut to the 7
  // characters "a defau", and lstrlen then gives 7.
  lstrcpyn(buffer, defaultValue ? defaultValue : "", size);
  return lstrlen(buffer);
}

BOOL shSharedIniWriteString(const char* section, const char* key, const char* value) {
  std::string shared = sharedIni();
  if (shared.empty()) return FALSE;
  return WritePrivateProfileString(section, key, value, shared.c_str());
}
