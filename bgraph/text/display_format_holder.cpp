// Display formats of text parts: set, compiled on demand, checked and taken
// from a report column.
#include "bgraph/text/display_format_holder.h"

#include <cstring>
#include <vector>

#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_part.h"
#include "control/api/column_attrs.h"
#include "format/display_format.h"
#include "platform/kernel/ansi_text.h"

namespace {

constexpr const char* GENERAL_FORMAT = "[General]";
constexpr const char* TIME_FORMAT = "[TIME]";

const char* formatTextOf(const BgrTextPart* part) { return part->displayFormat.text; }

// The null makes bgrTextPartFormat compile again when the format is next asked for.
void dropCompiledFormat(BgrTextPart* part) {
  shPoolFree(part->heap, part->compiledFormat);
  part->compiledFormat = nullptr;
}

// A cleared piece for a compiled format compiled from `text` for the
// part's type, or null when memory runs out or the text does not compile.
DisplayFormat* compileForPart(BgrTextPart* part, const char* text) {
  // On success the piece belongs to the part through compiledFormat and is freed by
  // dropCompiledFormat; on a failed compile it is freed here.
  auto* buffer = static_cast<DisplayFormat*>(shPoolAlloc(part->heap, BGR_COMPILED_FORMAT_SIZE, part->ownerTag));
  if (!buffer) return nullptr;
  std::memset(buffer, 0, BGR_COMPILED_FORMAT_SIZE);
  if (bgrCompileForDataType(buffer, text, part->dataType) != FMT_VALID) {
    shPoolFree(part->heap, buffer);
    return nullptr;
  }
  return buffer;
}

// The format text that the part's type asks for in place of its own, or
// null when its own stands.
const char* swappedFormatText(const BgrTextPart* part) {
  // The part must have a text, since strcmp takes no null; bgrTextPartFormat checks that first.
  const char* own = formatTextOf(part);
  if (part->dataType == BGR_TYPE_TIME) return std::strcmp(own, GENERAL_FORMAT) == 0 ? TIME_FORMAT : nullptr;
  return std::strcmp(own, TIME_FORMAT) == 0 ? GENERAL_FORMAT : nullptr;
}

}  // namespace

// Type 0, not yet known, compiles as a string. Dates, times and date-times share one compiler.
int bgrCompileForDataType(DisplayFormat* out, const char* text, int16_t dataType) {
  switch (dataType) {
    case 0:
    case BGR_TYPE_STRING: return fmtCompileStringFormat(out, text, BGR_COMPILED_FORMAT_SIZE);
    case BGR_TYPE_NUMBER: return gfCompileNumberFormat(out, text, BGR_COMPILED_FORMAT_SIZE);
    case BGR_TYPE_DATETIME:
    case BGR_TYPE_DATE:
    case BGR_TYPE_TIME: return gfCompileDateTimeFormat(out, text, BGR_COMPILED_FORMAT_SIZE);
    default: return -1;
  }
}

// Returns 1 when nothing changes, 0 when set, -1 without a text and -2 when the compile fails. A
// dataType of 0 keeps the part's type. On -2 the old compiled format is already gone and a new
// type already taken, but the stored text is unchanged.
int bgrSetDisplayFormat(const char* text, int16_t dataType, int store, BgrTextPart* part) {
  if (!text) return -1;
  // Compares pointers, not contents: it detects a caller passing the part's own text back, which
  // needs a new compile only when the type changes and must not be assigned onto itself.
  const bool ownText = text == formatTextOf(part);
  if (ownText && (dataType == 0 || dataType == part->dataType)) return 1;
  dropCompiledFormat(part);
  if (dataType != 0) part->dataType = dataType;
  part->compiledFormat = compileForPart(part, text);
  if (!part->compiledFormat) return -2;
  if (store && !ownText) shStringAssignText(text, &part->displayFormat);
  return 0;
}

// The order matters: a missing text gets the default first, which may then be swapped to suit the
// type. For a time part, "[General]" becomes "[TIME]". The last step compiles only if neither of
// these left a compiled format.
DisplayFormat* bgrTextPartFormat(BgrTextPart* part) {
  if (!formatTextOf(part)) bgrSetDisplayFormat(bgrDefaultFormatTextInit(), 0, 1, part);
  if (formatTextOf(part)) {
    if (const char* swapped = swappedFormatText(part)) bgrSetDisplayFormat(swapped, 0, 1, part);
  }
  if (!part->compiledFormat && formatTextOf(part)) part->compiledFormat = compileForPart(part, formatTextOf(part));
  return part->compiledFormat;
}

// Compiles into a scratch buffer, so the part keeps its text, type and compiled format whatever
// the result.
int bgrCheckDisplayFormat(const char* text, int16_t dataType, const BgrTextPart* part) {
  if (!text) return 0;
  DisplayFormat buffer[BGR_COMPILED_FORMAT_SIZE] = {};
  return bgrCompileForDataType(buffer, text, dataType != 0 ? dataType : part->dataType) == FMT_VALID ? 1 : 0;
}

int bgrSetFormatFromColumn(uint32_t windowAndColumn, int16_t dataType, int store, BgrTextPart* part) {
  // The high word is the window and the low word the column, for example 0x00120003 for window
  // 0x12, column 3.
  const auto window = static_cast<HWND>(windowAndColumn >> 16);
  const auto column = static_cast<int16_t>(windowAndColumn & 0xFFFF);
  const int16_t length = gfApiGetColumnFormatLength(window, column);
  if (length < 0) return -1;
  // One more than the length, for the terminating null.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (gfApiGetColumnFormat(window, column, text.data(), static_cast<int16_t>(text.size())) < 0) return -1;
  const int result = bgrSetDisplayFormat(text.data(), dataType, store, part);
  return result == -2 ? -2 : 0;
}

// Ignores case, unlike swappedFormatText, and changes nothing itself. A null text counts as empty
// and matches neither name, so it gives null.
const char* bgrSwappedTimeFormat(const char* current, int16_t dataType) {
  const char* text = current ? current : "";
  if (dataType == BGR_TYPE_TIME && lstrcmpi(text, "[general]") == 0) return TIME_FORMAT;
  if (dataType != BGR_TYPE_TIME && lstrcmpi(text, "[time]") == 0) return GENERAL_FORMAT;
  return nullptr;
}
