// The display-format driver: picks the compiler by the value type of a
// column, grows the pool piece until the code fits, and falls back to the
// report's default format when the text does not compile; and the report's
// default formats themselves.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "format/display_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/control_codes.h"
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

constexpr size_t kFormatCodeSize = 256;

// `text` compiled by `compiler` as a pool piece of the report; with
// `normalized` its control codes are put into their canonical form.
DisplayFormat* compiledDefault(ReportObject* report, Compiler compiler, const char* text, bool normalized) {
  DisplayFormat code[kFormatCodeSize] = {};
  if (compiler(code, text, kFormatCodeSize) != FMT_VALID) return nullptr;
  const size_t length = std::strlen(reinterpret_cast<const char*>(code)) + 1;
  auto* copy = static_cast<DisplayFormat*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length), report->allocTag));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, code, length);
  if (normalized) gfModelNormalizeControlCodes(reinterpret_cast<char*>(copy));
  return copy;
}

// Says on stderr, once per text in the process, that a display format does
// not compile, so that a value shown in the default format has its reason.
void tellFailedFormat(const char* text) {
  static std::mutex guard;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> lock(guard);
  if (!told.insert(text).second) return;
  std::fprintf(stderr, "[display format] \"%s\" does not compile; its values show in the default format\n", text);
}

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
    if (text[0] != '\0') tellFailedFormat(text);
  }
  if (known->fallback == nullptr) return nullptr;
  // A report printed or exported without a control window has not made its
  // defaults yet.
  if (report->*known->fallback == nullptr) fmtCompileDefaultFormats(report);
  const DisplayFormat* fallback = report->*known->fallback;
  return fallback != nullptr ? poolCopy(report, fallback) : nullptr;
}

void fmtCompileDefaultFormats(ReportObject* report) {
  report->defaultNumberFormat = compiledDefault(report, gfCompileNumberFormat, "[GENERAL]", false);
  report->defaultDateTimeFormat = compiledDefault(report, gfCompileDateTimeFormat, "[SHORTDATE] [TIME]", false);
  report->normalDateTimeFormat = compiledDefault(report, gfCompileDateTimeFormat, "[SHORTDATE] [TIME]", true);
  report->defaultDateFormat = compiledDefault(report, gfCompileDateTimeFormat, "[SHORTDATE]", false);
  report->normalDateFormat = compiledDefault(report, gfCompileDateTimeFormat, "[SHORTDATE]", true);
  report->defaultTimeFormat = compiledDefault(report, gfCompileDateTimeFormat, "[TIME]", false);
  report->normalTimeFormat = compiledDefault(report, gfCompileDateTimeFormat, "[TIME]", true);
}
