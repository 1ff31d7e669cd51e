// Reports for the benchmarks: a bare pool-made ReportObject with a 20-pixel
// detail band and a table of the given column types, built by hand so that a
// benchmark measures the row work and not the compiler; and the default
// display formats a control window gives a report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "format/date_time.h"
#include "format/display_format.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

inline void* zeroedPiece(PoolHeap* heap, std::size_t size) {
  void* piece = shPoolAlloc(heap, static_cast<uint32_t>(size), 0);
  std::memset(piece, 0, size);
  return piece;
}

// A report in `heap` whose table has one column per entry of `types`, from
// column 1 on; column 0 keeps type 0 for the caller to set.
inline ReportObject* newBenchReport(PoolHeap* heap, std::initializer_list<uint8_t> types) {
  auto* report = static_cast<ReportObject*>(zeroedPiece(heap, sizeof(ReportObject)));
  std::memcpy(report->tag, REPORT_TAG, sizeof(REPORT_TAG));
  report->heap = heap;
  report->units = UNITS_PIXELS;
  report->detail = static_cast<BandRecord*>(zeroedPiece(heap, sizeof(BandRecord)));
  report->detail->height = 20;
  const auto slots = static_cast<int16_t>(types.size() + 1);
  auto* table = static_cast<TableRecord*>(zeroedPiece(heap, tableRecordSize(slots)));
  table->slotCount = slots;
  table->viewCount = 1;
  int16_t column = 1;
  for (uint8_t type : types) table->columns[column++].type = type;
  report->table = table;
  return report;
}

// A copy of `size` bytes in the report's pool under its tag, as a row value.
inline void* piece(ReportObject* report, const void* bytes, uint32_t size) {
  void* value = shPoolAlloc(report->heap, size, report->allocTag);
  std::memcpy(value, bytes, size);
  return value;
}

// Appends `rows` primary rows of an integer (the row's index), two numbers,
// a 13-letter text and a date to a report whose table has those columns
// from column 1 on.
inline void fillMixedRows(ReportObject* report, int32_t rows) {
  char text[24];
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t id = row;
    const double a = row * 0.25;
    const double b = row % 77 + 0.5;
    const int length = std::snprintf(text, sizeof text, "name %08d", row);
    DateTimeValue date{};
    fmtMakeDateTime(&date, 1990 + row % 30, 1 + row % 12, 1 + row % 28, kNoTimePart, 0, 0, 0);
    tblStoreValue(report, row, 1, piece(report, &id, sizeof id));
    tblStoreValue(report, row, 2, piece(report, &a, sizeof a));
    tblStoreValue(report, row, 3, piece(report, &b, sizeof b));
    tblStoreValue(report, row, 4, piece(report, text, static_cast<uint32_t>(length + 1)));
    tblStoreValue(report, row, 5, piece(report, &date, sizeof date));
  }
}

// Gives a compiled report the default display formats a control window
// compiles when it is made, so that values format as a window shows them.
inline void giveDefaultFormats(ReportObject* report) {
  constexpr uint32_t kSize = 64;
  auto compiled = [&](int (*compiler)(DisplayFormat*, const char*, uint32_t), const char* text) {
    auto* code = static_cast<DisplayFormat*>(shPoolAlloc(report->heap, kSize, report->allocTag));
    compiler(code, text, kSize);
    return code;
  };
  report->defaultNumberFormat = compiled(gfCompileNumberFormat, "[GENERAL]");
  report->defaultDateTimeFormat = compiled(gfCompileDateTimeFormat, "[SHORTDATE] [TIME]");
  report->defaultDateFormat = compiled(gfCompileDateTimeFormat, "[SHORTDATE]");
  report->defaultTimeFormat = compiled(gfCompileDateTimeFormat, "[TIME]");
}

// The report compiled from `source` at 96 dots per inch, with `rows` primary
// rows whose column 1 (a long) holds the row's 0-based index; null when the
// source does not compile. The caller destroys the report's heap.
inline ReportObject* compiledWithIndexRows(const char* source, int32_t rows) {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(source, error, nullptr);
  if (report == nullptr) return nullptr;
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = 96;
  TableRecord* table = report->table;
  for (int32_t row = 0; row < rows; ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    auto* value = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
    *value = row;
    rowSlot(table->primary.rows[row], 1) = value;
  }
  table->primary.count = rows;
  return report;
}
