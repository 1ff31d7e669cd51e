// The control-code mapping, one character at a time.
#include "model/util/control_codes.h"

namespace {

// The canonical code for `code`, or `code` itself.
char canonical(unsigned char code) {
  switch (code) {
    case 1: case 3: case 4: return 2;
    case 5: case 7: case 8: return 6;
    case 9: return 10;
    case 11: case 13: case 14: return 12;
    case 15: return 16;
    case 17: return 18;
    case 19: case 20: case 21: case 22: return ' ';
    default: return static_cast<char>(code);
  }
}

}  // namespace

int gfModelNormalizeControlCodes(char* text) {
  int changed = 0;
  for (char* at = text; *at != '\0'; ++at) {
    const auto code = static_cast<unsigned char>(*at);
    if (code == 23) {
      while (at[1] != '\0' && at[1] != 24) ++at;
    } else if (code == 26) {
      if (at[1] != '\0') *++at = 6;
    } else if (const char mapped = canonical(code); mapped != *at) {
      *at = mapped;
      changed = 1;
    }
  }
  return changed;
}
