// Converting and appending the rows of typed data blocks.
#include "data/copy_move/typed_rows.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/filter/row_filter.h"
#include "data/graph_layer.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_values.h"
#include "data/sharing/data_sharing.h"
#include "data/sort/row_sort.h"
#include "data/table_reset.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "ole/column_items.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/layout_recalc.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Loads blocks of typed values into a control in two stages, so that a block that fails leaves the
// existing rows alone. The column count and every pairing of value type and column type are
// checked first, and the conversions rely on that check. All values are then converted into pool
// memory and held aside. Only when the whole block has converted are the old rows reset, for a
// first block, and the new ones stored. The last block triggers the sorting, filtering, layout and
// repaint for the load as a whole.
bool feeds(uint8_t valueType, uint8_t columnType) {
  switch (valueType) {
    case TYPED_TEXT:
      return columnType == DATATYPE_CHAR || columnType == DATATYPE_NUMBER || columnType == DATATYPE_DATETIME ||
             columnType == DATATYPE_DATE || columnType == DATATYPE_TIME || columnType == DATATYPE_DECIMAL ||
             columnType == DATATYPE_REAL || columnType == DATATYPE_LONG || columnType == DATATYPE_ULONG;
    case TYPED_DATETIME:
      return columnType == DATATYPE_DATETIME || columnType == DATATYPE_DATE || columnType == DATATYPE_TIME;
    case TYPED_DATE:
      return columnType == DATATYPE_DATE;
    case TYPED_TIME:
      return columnType == DATATYPE_TIME;
    case TYPED_DOUBLE:
    case TYPED_SHORT:
    case TYPED_SHORT2:
    case TYPED_LONG:
      return columnType == DATATYPE_NUMBER;
    default:
      return false;
  }
}

// Whether the groups and the layout must follow a change of the rows as a
// whole: rows sorted or filtered, groups, an autosized detail band, rows
// side by side, or a print preview that pages the rows.
bool layoutFollowsRows(const ReportObject* report) {
  const TableRecord* table = report->table;
  return table->sort != nullptr || table->filter != nullptr || report->groupCount > 0 ||
         (report->detail != nullptr && report->detail->heightAutosize != 0) || report->rowsAcross > 1 ||
         (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
}

// Turns raw block values into the stored form of a column. Each result is a new allocation from
// the control's heap under its tag, which the caller either stores in a row or frees.
class Converter {
 public:
  explicit Converter(ReportObject* report) : report_(report) {}

  void* piece(const void* bytes, uint32_t size) {
    void* value = shPoolAlloc(report_->heap, size, report_->allocTag);
    std::memcpy(value, bytes, size);
    return value;
  }

  // The 11-byte record: fraction, year, month 1..12, day, hour, minute,
  // second, in memory order.
  void* fromRecord(const uint8_t* record) {
    // The fields are copied one by one because the packed record does not match the layout of
    // DateTimeValue. The month goes from 1..12 to 0..11, so 3 for March is stored as 2.
    DateTimeValue value{};
    std::memcpy(&value.microseconds, record, 4);
    std::memcpy(&value.year, record + 4, 2);
    value.month = static_cast<uint8_t>(record[6] - 1);
    value.day = record[7];
    value.hour = record[8];
    value.minute = record[9];
    value.second = record[10];
    return piece(&value, sizeof value);
  }

  // The converted value of `raw` for column `column`, or null with *error.
  void* convert(uint8_t valueType, const void* raw, int column, int* error) {
    const TableColumn& target = report_->table->columns[column];
    switch (valueType) {
      case TYPED_DOUBLE:
        return piece(raw, 8);
      case TYPED_SHORT:
      case TYPED_SHORT2: {
        int16_t small;
        std::memcpy(&small, raw, sizeof small);
        // Integer values feed only number columns, which hold an 8-byte double, so they are
        // widened here: -7 becomes -7.0. A double holds every 16-bit and 32-bit integer exactly.
        double number = small;
        return piece(&number, sizeof number);
      }
      case TYPED_LONG: {
        int32_t whole;
        std::memcpy(&whole, raw, sizeof whole);
        double number = whole;
        return piece(&number, sizeof number);
      }
      case TYPED_DATETIME:
      case TYPED_DATE:
      case TYPED_TIME:
        return fromRecord(static_cast<const uint8_t*>(raw));
      // Only TYPED_TEXT gets here, since feeds has already refused unknown value types.
      default:
        return fromText(static_cast<const char*>(raw), target, error);
    }
  }

 private:
  void* fromText(const char* text, const TableColumn& column, int* error) {
    std::size_t length = std::strlen(text);
    if (column.type == DATATYPE_CHAR) {
      // The allocation covers the full column length even for a shorter text: with length 10, "x"
      // takes 11 bytes. A longer text is cut to the length. A column without a positive length
      // gets just the size of the text.
      std::size_t width = column.length > 0 ? static_cast<std::size_t>(column.length) : length;
      std::size_t kept = length < width ? length : width;
      auto* value = static_cast<char*>(shPoolAlloc(report_->heap, static_cast<uint32_t>(width + 1), report_->allocTag));
      std::memcpy(value, text, kept);
      value[kept] = '\0';
      return value;
    }
    if (column.type == DATATYPE_DATETIME || column.type == DATATYPE_DATE || column.type == DATATYPE_TIME) {
      int mode = column.type == DATATYPE_DATETIME ? DT_PARSE_DATETIME
                 : column.type == DATATYPE_DATE   ? DT_PARSE_DATE
                                                  : DT_PARSE_TIME;
      DateTimeValue value{};
      // A date text that does not parse is the only conversion that reports an error. Number texts
      // are not rejected.
      if (gfParseDateTime(&value, text, mode) != 0) {
        *error = TYPED_E_DATE_TEXT;
        return nullptr;
      }
      return piece(&value, sizeof value);
    }
    // Rewrites the text from the separators of the locale to the plain form that the number
    // parsers below read, so "1.234,5" gives 1234.5. The buffer has the length of the source text
    // plus its terminator, and the result has to fit in it.
    std::string normal(length + 1, '\0');
    fmtNormalizeNumberText(normal.data(), text);
    if (column.type == DATATYPE_DECIMAL) {
      DEC read{};
      DEC rounded{};
      CONVASCIITODECIMAL(&read, normal.c_str());
      // Rounds to the scale of the column, so the stored decimal has no more places than the
      // column declares.
      shDecRound(&rounded, &read, column.scale);
      auto* value = shPoolAlloc(report_->heap, 16, report_->allocTag);
      // Cleared first so that any bytes of the 16 not covered by the decimal are zero.
      std::memset(value, 0, 16);
      std::memcpy(value, &rounded, sizeof rounded);
      return value;
    }
    // A text that does not begin with a number gives 0 here.
    double number = std::strtod(normal.c_str(), nullptr);
    switch (column.type) {
      case DATATYPE_REAL: {
        auto single = static_cast<float>(number);
        return piece(&single, sizeof single);
      }
      case DATATYPE_LONG: {
        // Parsing stops at the decimal point, so 1234.5 is stored as 1234 without rounding.
        auto whole = static_cast<int32_t>(std::strtol(normal.c_str(), nullptr, 10));
        return piece(&whole, sizeof whole);
      }
      case DATATYPE_ULONG: {
        // Goes through a signed 64-bit value, which holds the whole unsigned range, such as
        // 3000000000, and makes a negative number wrap: -1 becomes 4294967295.
        auto whole = static_cast<uint32_t>(static_cast<int64_t>(number));
        return piece(&whole, sizeof whole);
      }
      // Number columns are what remains, and they keep the double as it is.
      default:
        return piece(&number, sizeof number);
    }
  }

  ReportObject* report_;
};

}  // namespace

// Brings everything that depends on the rows up to date after a load. The order matters: sorting
// and filtering settle which rows there are and in what sequence, and the groups, layout, scroll
// bars and graphs are then worked out from that.
void tblFinishRowLoad(ReportObject* report) {
  TableRecord* table = report->table;
  if (table->sort != nullptr) tblSortNoRedraw(report, 0);
  if (table->filter != nullptr) applyFilter(report, 0, 0);
  gfRefreshComputed(report);
  if (layoutFollowsRows(report)) {
    gfRecomputeGroups(report);
    // A nested child with a parent skips the layout here but still has its groups recomputed.
    if (report->nestedLink == nullptr || report->nestedLink->parent == nullptr) gfLayoutRecalc(report, 0);
  }
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  gfResetReportGraphs(report);
  // The window handle may be zero or may no longer name a window. Either way the steps that need a
  // window are skipped.
  const bool shown = report->window != 0 && IsWindow(report->window);
  if (shown && (report->modeFlags & MODE_HAS_OLE) != 0) ztoleRefreshReportObjects(report->window, 0);
  // Comes before the early return because controls sharing these rows must be refreshed even when
  // this one has no window.
  gfShareRefreshViews(report);
  if (!shown) return;
  gfModelInvalidate(report, nullptr);
  // Paints at once instead of waiting for the message loop. It has an effect only if part of the
  // window is invalid, hence the invalidation before it.
  UpdateWindow(report->window);
}

int tblLoadTypedRows(const TypedDataBlock* block, ReportObject* report) {
  TableRecord* table = report->table;
  // Columns are numbered from 1 and slot 0 is not a column, so four slots mean three columns.
  const int columns = table->slotCount - 1;
  if (block->columnCount != columns) return TYPED_E_COLUMN_COUNT;
  std::vector<uint8_t> valueTypes(static_cast<std::size_t>(columns) + 1, 0);
  for (int c = 1; c <= columns; ++c) {
    uint8_t type = block->columnDescriptions[(c - 1) * TYPED_COLUMN_DESCRIPTION_SIZE + TYPED_COLUMN_TYPE_OFFSET];
    // All columns are checked before the first conversion, so this return has no values to free
    // and leaves the control as it was.
    if (!feeds(type, table->columns[c].type)) return TYPED_E_TYPE;
    valueTypes[static_cast<std::size_t>(c)] = type;
  }

  Converter converter(report);
  // A negative row count is treated as 0. An empty block still resets on the first-block flag and
  // finishes on the last-block flag.
  const int32_t rows = block->rowCount > 0 ? block->rowCount : 0;
  // One entry per value, row after row: with three columns, column 2 of the second row is entry 1
  // * 3 + 1 = 4. The entries start as null, so those after a failed conversion hold no stray
  // pointer.
  std::vector<void*> staged(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), nullptr);
  int error = 0;
  for (int32_t r = 0; r < rows && error == 0; ++r) {
    for (int c = 1; c <= columns && error == 0; ++c) {
      staged[static_cast<std::size_t>(r) * columns + (c - 1)] =
          converter.convert(valueTypes[static_cast<std::size_t>(c)], block->rows[r][c - 1], c, &error);
    }
  }
  if (error != 0) {
    // Frees the values converted before the failure. None of them has been stored in a row yet.
    for (void* value : staged) shPoolFree(report->heap, value);
    return error;
  }

  // Must stay behind the error return, because from here on the old rows are gone.
  if ((block->flags & TYPED_FIRST_BLOCK) != 0) tblReset(report);
  for (int32_t r = 0; r < rows; ++r) {
    // Taken once per row, before its columns are stored: storing at the row equal to the count
    // appends it and raises the count, so all its columns must use this same number.
    int32_t row = table->primary.count;
    for (int c = 1; c <= columns; ++c) {
      tblStoreValue(report, row, static_cast<int16_t>(c), staged[static_cast<std::size_t>(r) * columns + (c - 1)]);
    }
  }
  // Earlier blocks of a load only append rows, which saves sorting, laying out and painting after
  // each one.
  if ((block->flags & TYPED_LAST_BLOCK) != 0) tblFinishRowLoad(report);
  return 0;
}
