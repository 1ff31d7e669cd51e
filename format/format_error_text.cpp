// The messages of the display-format compile results, from the engine's
// string table.
#include "format/display_format.h"
#include "format/format_strings.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

// Results lie in two separate id runs: code 12 is 400 + (12 - 10) = 402, the hour message. A code
// outside both ranges gets the general invalid-format text.
UINT messageId(int code) {
  if (code >= FMT_VALID && code <= FMT_BAD_MONTH) return FMT_STR_COMPILE_RESULTS + static_cast<UINT>(code);
  if (code >= FMT_BAD_DAY && code <= FMT_BAD_MICROSECONDS) {
    return FMT_STR_DATE_COMPILE_RESULTS + static_cast<UINT>(code - FMT_BAD_DAY);
  }
  return FMT_STR_COMPILE_RESULTS + FMT_INVALID;
}

}  // namespace

void fmtFormatErrorText(char* buffer, int code) {
  // A failed load returns 0, and the literal then still leaves the caller a message.
  if (LoadString(shGetLibraryInstance(), messageId(code), buffer, FMT_ERROR_TEXT_SIZE) == 0) {
    lstrcpy(buffer, "Invalid format.");
  }
}
