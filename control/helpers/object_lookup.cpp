// Object lookup by a cut, lower-cased name.
#include "control/helpers/object_lookup.h"

#include "props/item_names.h"
#include "runtime/text/text_helpers.h"

// Copies the name lower-cased into a stack buffer, stopping at its NUL, at 49 characters or at a
// non-negative `length`, then searches with that copy.
ObjectRecord* gfCtlFindObject(ReportObject* report, const char* name, int32_t length) {
  if (name == nullptr) return nullptr;
  char key[GF_LOOKUP_NAME_MAX + 1];
  uint32_t used = 0;
  for (; name[used] != '\0' && used < GF_LOOKUP_NAME_MAX && (length < 0 || used < static_cast<uint32_t>(length));
       ++used) {
    key[used] = shCharLower(name[used]);
  }
  key[used] = '\0';
  return gfPropNamedObject(report, key);
}
