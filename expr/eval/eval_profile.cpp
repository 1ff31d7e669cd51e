// Profile reads of expressions: the name asked about under the
// untrusted-content policy, then found by OpenFile and checked again, then
// read by the profile functions.
#include "expr/eval/eval_profile.h"

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/profile.h"
#include "platform/policy/untrusted_content.h"

namespace {

// The full path of an existing INI file that content may read, in
// `record.szPathName`; false otherwise. The policy is asked before the file
// system is touched, so a name it refuses is never opened (opening alone can
// block on a pipe or tell a device to act); the path OpenFile's search found
// is asked about again, as it may lie in another directory.
bool allowedProfileFile(const char* fileName, OFSTRUCT& record) {
  return untrustedFileAllowed(fileName) && OpenFile(fileName, &record, OF_EXIST) != HFILE_ERROR &&
         untrustedFileAllowed(record.szPathName);
}

}  // namespace

int32_t exprProfileInt(const char* fileName, const char* section, const char* key, int32_t fallback) {
  OFSTRUCT record;
  if (!allowedProfileFile(fileName, record)) return static_cast<int16_t>(fallback);
  return static_cast<int16_t>(GetPrivateProfileInt(section, key, fallback, record.szPathName));
}

void exprProfileString(const char* fileName, const char* section, const char* key, const char* fallback,
                       char* buffer) {
  OFSTRUCT record;
  if (!allowedProfileFile(fileName, record)) {
    lstrcpyn(buffer, fallback, EXPR_PROFILE_STRING_SIZE);
    return;
  }
  GetPrivateProfileString(section, key, fallback, buffer, EXPR_PROFILE_STRING_SIZE, record.szPathName);
}
