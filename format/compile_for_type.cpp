// The display-format driver: picks the compiler by the value type of a
// column, grows the pool piece until the code fits, and falls back to the
// report's default format when the text does not compile.
#include <algorithm>
#include <cstring>

#include "format/display_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

using Compiler = int (*)(DisplayFormat* out, const char* text, uint32_t size);

// The piece a compile starts with holds the text and this many bytes more.
constexpr uint32_t FIRST_SLACK = 20;
// It grows by at least this many bytes at a time.
constexpr uint32_t GROWTH = 30;

// The compiler of each value type and the report's default format for it;
// strings have none, so a string without a valid format is shown as it is.
struct TypeFormat {
  int valueType;
  Compiler compile;
  DisplayFormat* ReportObject::*fallback;
};

constexpr TypeFormat TYPE_FORMATS[] = {
    {DATATYPE_CHAR, fmtCompileStringFormat, nullptr},
    {DATATYPE_NUMBER, gfCompileNumberFormat, &ReportObject::defaultNumberFormat},
    {DATATYPE_DECIMAL, gfCompileNumberFormat, &ReportObject::defaultNumberFormat},
    {DATATYPE_REAL, gfCompileNumberFormat, &ReportObject::defaultNumberFormat},
    {DATATYPE_LONG, gfCompileNumberFormat, &ReportObject::defaultNumberFormat},
    {DATATYPE_ULONG, gfCompileNumberFormat, &ReportObject::defaultNumberFormat},
    {DATATYPE_DATETIME, gfCompileDateTimeFormat, &ReportObject::defaultDateTimeFormat},
    {DATATYPE_DATE, gfCompileDateTimeFormat, &ReportObject::defaultDateFormat},
    {DATATYPE_TIME, gfCompileDateTimeFormat, &ReportObject::defaultTimeFormat},
};

// A display format is a NUL-terminated byte string, so it copies as a text.
DisplayFormat* poolCopy(ReportObject* report, const DisplayFormat* code) {
  return reinterpret_cast<DisplayFormat*>(
      shStrDup(report->heap, reinterpret_cast<const char*>(code), report->allocTag));
}

// Compiles into a pool piece grown until the code fits. Returns the piece, or
// null (the piece freed) when the text does not compile.
DisplayFormat* compileInPool(ReportObject* report, Compiler compile, const char* text) {
  uint32_t size = static_cast<uint32_t>(std::strlen(text)) + FIRST_SLACK;
  auto* piece = static_cast<DisplayFormat*>(shPoolAlloc(report->heap, size, report->allocTag));
  if (piece == nullptr) return nullptr;
  int result = compile(piece, text, size);
  while (result == FMT_TOO_LARGE) {
    // Growing by half keeps the number of attempts small for long texts.
    size += std::max(GROWTH, size / 2);
    auto* grown = static_cast<DisplayFormat*>(shPoolRealloc(report->heap, piece, size, report->allocTag));
    if (grown == nullptr) break;
    piece = grown;
    result = compile(piece, text, size);
  }
  if (result == FMT_VALID) return piece;
  shPoolFree(report->heap, piece);
  return nullptr;
}

}  // namespace

DisplayFormat* fmtCompileForType(ReportObject* report, const char* text, int valueType) {
  const TypeFormat* known = nullptr;
  for (const TypeFormat& entry : TYPE_FORMATS) {
    if (entry.valueType == valueType) known = &entry;
  }
  if (known == nullptr) return nullptr;
  if (text != nullptr) {
    if (DisplayFormat* code = compileInPool(report, known->compile, text)) return code;
  }
  if (known->fallback == nullptr) return nullptr;
  const DisplayFormat* fallback = report->*known->fallback;
  return fallback != nullptr ? poolCopy(report, fallback) : nullptr;
}
