// The selection as text: reading the `selected` form into ranges, and the
// `selected` and `selected.data` texts of the ranges.
#include <cctype>
#include <cstdint>
#include <string>

#include "composite/item_display.h"
#include "control/helpers/object_lookup.h"
#include "control/selection/cell_selection.h"
#include "control/selection/sel_range.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kMaxDigits = 12;
constexpr int kMaxNameLength = 41;
constexpr int kItemTextSize = 1024;

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '$'; }
// A name starts with a letter, or is "#" and the number of an unnamed column.
bool startsName(char c) { return isLetter(c) || c == '#'; }

// The parse of a `selected` text into a list of ranges of its own.
class SelectionParser {
 public:
  SelectionParser(ReportObject* report, const char* text)
      : report_(report), at_(text), rows_(report->table != nullptr ? report->table->primary.count : 0) {}

  // The ranges of the whole text (possibly none), or null when it does not
  // parse.
  ShList* parse() {
    ranges_ = shListCreate(report_->heap, report_->allocTag);
    if (ranges_ == nullptr) return nullptr;
    while (true) {
      int32_t first = 0;
      const Step start = rowNumber(&first, true);
      if (start == Step::End) return ranges_;
      int32_t last = 0;
      if (start == Step::Error || rowNumber(&last, false) != Step::Next || !startsName(*at_)) return failed();
      SelRange* range = gfSelNewRange(report_);
      if (range == nullptr) return failed();
      range->anchorRow = first - 1;
      range->currentRow = last - 1;
      shListAppend(ranges_, range);
      if (!names(range)) return failed();
      if (*at_ == '\0') return ranges_;
    }
  }

 private:
  enum class Step { Next, End, Error };

  // Digits and the "/" after them: a row from 1 to the row count. The first
  // row of a range skips blanks, and the end of the text there ends the
  // parse.
  Step rowNumber(int32_t* row, bool first) {
    int64_t value = 0;
    int digits = 0;
    for (;; ++at_) {
      if (first && *at_ == ' ') continue;
      if (!isDigit(*at_)) break;
      if (++digits > kMaxDigits) return Step::Error;
      value = value * 10 + (*at_ - '0');
    }
    if (first && *at_ == '\0') return Step::End;
    if (*at_ != '/' || value < 1 || value > rows_) return Step::Error;
    ++at_;
    *row = static_cast<int32_t>(value);
    return Step::Next;
  }

  // The names of one range, up to the end of the text or past a ";" that a
  // digit follows.
  bool names(SelRange* range) {
    while (true) {
      ObjectRecord* object = *at_ == '#' ? numberedColumn() : namedObject();
      const char end = *at_;
      if (end != '\0' && end != '/' && end != ';') return false;
      if (object == nullptr) return false;
      gfSelAddObject(report_, range, object);
      if (end == '\0') return true;
      ++at_;
      if (*at_ == '\0') return true;
      if (end == ';') return isDigit(*at_);
      if (!startsName(*at_)) return false;
    }
  }

  // The object named at the parse point, which moves past the name; null
  // for an empty, overlong or unknown name.
  ObjectRecord* namedObject() {
    const char* start = at_;
    while (isNameChar(*at_)) {
      if (at_ - start == kMaxNameLength) return nullptr;
      ++at_;
    }
    if (at_ == start) return nullptr;
    return gfCtlFindObject(report_, start, static_cast<int32_t>(at_ - start));
  }

  // The column object of "#n", the form `selected` gives an unnamed column;
  // the parse point moves past the number. Null when no column object has
  // that number.
  ObjectRecord* numberedColumn() {
    ++at_;
    int64_t number = 0;
    int digits = 0;
    for (; isDigit(*at_); ++at_) {
      if (++digits > kMaxDigits) return nullptr;
      number = number * 10 + (*at_ - '0');
    }
    const TableRecord* table = report_->table;
    if (digits == 0 || table == nullptr || number < 1 || number >= table->slotCount) return nullptr;
    ObjectRecord* object = table->columns[number].object;
    return objectAs<ColumnObject>(object) != nullptr ? object : nullptr;
  }

  ShList* failed() {
    gfSelFreeRangeList(report_, ranges_);
    return nullptr;
  }

  ReportObject* report_;
  const char* at_;
  int32_t rows_;
  ShList* ranges_ = nullptr;
};

std::string objectName(const ObjectRecord* object) {
  if (object->name != nullptr) return object->name;
  if (const auto* column = objectAs<ColumnObject>(object)) return "#" + std::to_string(column->columnId);
  return "no name";
}

// The value of `object` in primary row `row` as selected.data gives it.
std::string cellText(ReportObject* report, ObjectRecord* object, int32_t row) {
  if (const auto* column = objectAs<ColumnObject>(object)) {
    char buffer[kItemTextSize];
    gfItemDisplayText(report, buffer, sizeof buffer, row, column->columnId);
    return buffer;
  }
  const auto* compute = objectAs<ComputeObject>(object);
  if (compute == nullptr) return "";
  const int32_t saved = report->evalRow;
  report->evalRow = row;
  char* value = gfValueToText(report, compute->expression);
  report->evalRow = saved;
  std::string text = value != nullptr ? value : "";
  shPoolFree(report->heap, value);
  return text;
}

char* poolText(ReportObject* report, const std::string& text) {
  return shStrDup(report->heap, text.c_str(), report->allocTag);
}

}  // namespace

int gfSelSetRanges(ReportObject* report, const char* text) {
  if (text == nullptr || *text == '\0') {
    gfSelClearRanges(report);
    return 1;
  }
  SelectionParser parser(report, text);
  ShList* ranges = parser.parse();
  if (ranges == nullptr) return 0;
  if (shListCount(ranges) == 0) {
    shListDestroy(ranges);
    gfSelClearRanges(report);
    return 1;
  }
  gfSelFreeRangeList(report, report->selectedRanges);
  report->selectedRanges = ranges;
  gfSelNormalizeRanges(report);
  gfModelInvalidate(report, nullptr);
  return 1;
}

char* selectedText(ReportObject* report) {
  std::string text;
  ShList* ranges = report->selectedRanges;
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    auto* range = static_cast<SelRange*>(item);
    if (shListCount(range->objects) == 0) continue;
    if (!text.empty()) text += ';';
    text += std::to_string(range->anchorRow + 1) + "/" + std::to_string(range->currentRow + 1);
    for (void* object = shListFirst(range->objects); object != nullptr; object = shListNext(range->objects)) {
      text += "/" + objectName(static_cast<ObjectRecord*>(object));
    }
  }
  return poolText(report, text);
}

char* selectedData(ReportObject* report) {
  std::string text;
  bool firstLine = true;
  const int32_t rows = report->table != nullptr ? report->table->primary.count : 0;
  ShList* ranges = report->selectedRanges;
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    auto* range = static_cast<SelRange*>(item);
    if (shListCount(range->objects) == 0) continue;
    for (int32_t row = gfSelFirstRow(range); row <= gfSelLastRow(range); ++row) {
      if (row < 0 || row >= rows) continue;
      if (!firstLine) text += "\r\n";
      firstLine = false;
      bool firstField = true;
      for (void* object = shListFirst(range->objects); object != nullptr; object = shListNext(range->objects)) {
        if (!firstField) text += '\t';
        firstField = false;
        text += cellText(report, static_cast<ObjectRecord*>(object), row);
      }
    }
  }
  return poolText(report, text);
}
