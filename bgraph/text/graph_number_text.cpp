// The general number text and the strict number conversions of the graph.
#include "bgraph/text/graph_number_text.h"

#include <cerrno>
#include <cstring>

#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/graph_text_strings.h"
#include "format/display_format.h"
#include "format/value_format.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/objects/sh_object.h"
#include "runtime/text/number_text.h"

namespace {

// The run time's conversion with its stop position and range error.
struct Conversion {
  double value = 0;
  const char* end = nullptr;
  bool outOfRange = false;
};

// The run time reports overflow only through errno, so errno is cleared first, for an old ERANGE
// would look like a new one, and the caller's value is put back afterwards.
Conversion convert(const char* text) {
  Conversion result;
  char* end = nullptr;
  const int savedErrno = errno;
  errno = 0;
  shStrToD(&result.value, text, &end);
  result.outOfRange = errno == ERANGE;
  errno = savedErrno;
  result.end = end;
  return result;
}

}  // namespace

char* bgrFormatNumberGeneral(const ShObject* heapOwner, char* buffer, int size, double value) {
  char formatText[BGR_FORMAT_TEXT_SIZE] = {};
  LoadString(shGetLibraryInstance(), BGR_STR_DEFAULT_FORMAT, formatText, sizeof formatText);
  // The compiled format is scratch memory from the owner's heap, released below whether or not the
  // compile succeeded.
  auto* format = static_cast<DisplayFormat*>(
      shPoolAlloc(heapOwner->heap, BGR_COMPILED_FORMAT_SIZE, heapOwner->ownerTag));
  if (!format) return nullptr;
  std::memset(format, 0, BGR_COMPILED_FORMAT_SIZE);
  char* result = nullptr;
  // A `size` of 0 or less has no room for a terminator, so it ends in null like a failed compile.
  if (gfCompileNumberFormat(format, formatText, BGR_COMPILED_FORMAT_SIZE) == FMT_VALID && size > 0) {
    fmtFormatDouble(buffer, size - 1, format, value, FMT_CHOICE_VALUE);
    result = buffer;
  }
  shPoolFree(heapOwner->heap, format);
  return result;
}

int bgrParseNumber(const char* text, double* out) {
  if (!text) return -1;
  const Conversion conversion = convert(text);
  // This must come before the check of the rest: "abc" stops at its first character and would
  // otherwise return -2, not -1.
  if (conversion.end == text) return -1;
  if (*conversion.end != '\0') return -2;
  if (conversion.outOfRange) return -3;
  *out = conversion.value;
  return 0;
}

int bgrConvertNumber(const char* text, double* out) {
  if (!text) return -1;
  const Conversion conversion = convert(text);
  // Without a test for a missing number, "" stops at its terminator and passes as 0, while "abc"
  // gives -2.
  if (*conversion.end != '\0') return -2;
  if (conversion.outOfRange) return -3;
  *out = conversion.value;
  return 0;
}
