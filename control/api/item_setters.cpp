// The item setters: the steps they share, and the conversion of each source
// type into each storage type.
#include "control/api/item_setters.h"

#include <cmath>
#include <cstring>

#include "composite/nested/nested_rows.h"
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/item_read.h"
#include "control/api/item_redraw.h"
#include "data/query/query_mode_aside.h"
#include "data/recalculation.h"
#include "data/row_values.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/painters/column_text.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// A decimal value takes a slot of this size in a row.
constexpr uint32_t kDecimalSlotBytes = 16;

// A numeric source value of one of the five number types.
struct NumberSource {
  // Tells which one of the members below holds the value; the setters leave the others zero.
  uint8_t type;  // the DATATYPE_ code of the source
  double number;
  DEC decimal;
  float real;
  int32_t whole;     // long
  uint32_t natural;  // ulong
};

// Every converted value is allocated from the report's heap under its tag, as the row keeps the
// block itself and not a copy made by the caller.
void* piece(ReportObject* report, uint32_t size) { return shPoolAlloc(report->heap, size, report->allocTag); }

// The low 32 bits of `value` cut toward zero; values beyond 64 bits give 0.
uint32_t low32(double value) {
  // The limit lies just under 2^63, about 9.22e18, past which the cast to int64_t is undefined.
  // NaN and infinity are caught here for the same reason.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
  // Going through 64 bits lets negative and large values wrap: -1.7 becomes -1 and so FFFFFFFF,
  // while 4294967297.0 keeps its low half, 1.
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

double asDouble(const NumberSource& source) {
  switch (source.type) {
    case DATATYPE_DECIMAL: {
      double value = 0;
      shDecToDouble(&value, &source.decimal);
      return value;
    }
    case DATATYPE_REAL: return source.real;
    // A double holds every 32-bit whole number exactly, so long and ulong lose nothing here.
    case DATATYPE_LONG: return source.whole;
    case DATATYPE_ULONG: return source.natural;
    default: return source.number;
  }
}

DEC asDecimal(const NumberSource& source, uint8_t places) {
  DEC value{};
  switch (source.type) {
    // `places` applies to a decimal source alone: 1.236 for a column of scale 2 is stored as 1.24.
    case DATATYPE_DECIMAL: shDecRound(&value, &source.decimal, places); break;
    case DATATYPE_REAL: shDecFromFloat(&value, source.real); break;
    case DATATYPE_LONG: shDecFromLong(&value, source.whole); break;
    case DATATYPE_ULONG: shDecFromULong(&value, source.natural); break;
    default: shDecFromDouble(&value, source.number); break;
  }
  return value;
}

float asFloat(const NumberSource& source) {
  // A decimal goes straight to float, since a detour through double would round it twice.
  if (source.type == DATATYPE_DECIMAL) {
    float value = 0;
    shDecToFloat(&value, &source.decimal);
    return value;
  }
  return static_cast<float>(asDouble(source));
}

// Returns the 32 bits to store, for long and ulong columns alike. The storage type matters just
// for a decimal source, whose conversion differs by sign; a long of -1 put in a ulong column keeps
// its bits and reads back as 4294967295.
uint32_t asWhole(const NumberSource& source, uint8_t storageType) {
  switch (source.type) {
    case DATATYPE_DECIMAL: {
      if (storageType == DATATYPE_ULONG) {
        uint32_t value = 0;
        shDecToULong(&value, &source.decimal);
        return value;
      }
      int32_t value = 0;
      shDecToLong(&value, &source.decimal);
      return static_cast<uint32_t>(value);
    }
    case DATATYPE_LONG: return static_cast<uint32_t>(source.whole);
    case DATATYPE_ULONG: return source.natural;
    // Number and real sources are cut toward zero and not rounded: 2.9 is stored as 2.
    default: return low32(asDouble(source));
  }
}

// The source converted to storage type `column.type`, in the report's pool.
void* numberValue(ReportObject* report, const TableColumn& column, const NumberSource& source) {
  switch (column.type) {
    case DATATYPE_NUMBER: {
      auto* value = static_cast<double*>(piece(report, sizeof(double)));
      *value = asDouble(source);
      return value;
    }
    case DATATYPE_DECIMAL: {
      void* value = piece(report, kDecimalSlotBytes);
      // The whole slot is cleared first, so any bytes that the DEC does not cover are zero and not
      // leftovers of the pool.
      std::memset(value, 0, kDecimalSlotBytes);
      const DEC decimal = asDecimal(source, column.scale);
      std::memcpy(value, &decimal, sizeof decimal);
      return value;
    }
    case DATATYPE_REAL: {
      auto* value = static_cast<float*>(piece(report, sizeof(float)));
      *value = asFloat(source);
      return value;
    }
    // setItem has already refused columns that are not numbers, so long and ulong remain, and both
    // take the same 4-byte slot.
    default: {
      auto* value = static_cast<uint32_t*>(piece(report, sizeof(uint32_t)));
      *value = asWhole(source, column.type);
      return value;
    }
  }
}

// The steps every setter shares; `build` makes the value to store (null for
// a null item) and `again` repeats the call on another window.
template <typename Build, typename Again>
int16_t setItem(HWND window, int32_t row, int16_t column, ItemKind kind, Build build, Again again) {
  // A control that shows another control's rows passes the call on to the owner before it enters
  // anything itself. The owner then runs all the steps on its own table, and its redraw tells the
  // sharers.
  ApiRecords records{};
  if (gfApiRecordsFromHwnd(window, &records) == 0) return GF_API_BAD_ARGUMENT;
  if (records.table != nullptr && records.table->owningWindow != 0) return again(records.table->owningWindow);
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  // Checked before `build` runs, so a refused call allocates nothing.
  if (!gfApiItemTypeFits(kind, table->columns[column].type)) return GF_API_WRONG_TYPE;
  bool queryLeft = false;
  {
    // Query mode is set aside for this block alone. The row check has to stand inside it, because
    // primary.count must be that of the real rows; its early return restores query mode through
    // the destructor.
    QueryModeAside query(report);
    queryLeft = query.active();
    if (row < 1 || row > table->primary.count) return GF_API_BAD_ROW;
    // The value is built last, once window, column, type and row have passed. The refresh below
    // must follow the store so that it works with the new value.
    tblSetValue(report, row - 1, column, build(report, table->columns[column]));
    tblRefreshAndRedraw(report);
  }
  // In query mode the control is not showing the real rows, so there is no cell to repaint for
  // this change.
  if (!queryLeft) gfApiRedrawItem(report, row - 1, column);
  // A nested member's row state is saved after the change, while `call` still has the member
  // entered.
  if (call.nested()) gfNestSaveRowState(report);
  return 0;
}

template <typename Value>
int16_t setNumber(HWND window, int32_t row, int16_t column, const Value* value, NumberSource source,
                  int16_t (*again)(HWND, int32_t, int16_t, const Value*)) {
  return setItem(
      window, row, column, ItemKind::Number,
      [&](ReportObject* report, const TableColumn& entry) -> void* {
        // A null pointer stores a null item, and `source` is not read then. `value` itself is kept
        // for `again`, so the owner's call gets the same null or number.
        return value != nullptr ? numberValue(report, entry, source) : nullptr;
      },
      [&](HWND owner) { return again(owner, row, column, value); });
}

}  // namespace

int16_t gfApiSetItemString(HWND window, int32_t row, int16_t column, const char* text) {
  return setItem(
      window, row, column, ItemKind::Text,
      [&](ReportObject* report, const TableColumn& entry) -> void* {
        if (text == nullptr) return nullptr;
        // The text is duplicated in the report's pool, so the caller may free or reuse its own
        // afterwards.
        if (entry.type != DATATYPE_TIMESTAMP) return shStrDup(report->heap, text, report->allocTag);
        // A timestamp is kept in a block of its fixed size, which copies of
        // the row read whole.
        const size_t length = std::strlen(text);
        // A short text still gets the full fixed size, and a longer one gets length + 1 bytes, so
        // it is not cut.
        const auto size = static_cast<uint32_t>(length + 1 > kTimestampValueBytes ? length + 1 : kTimestampValueBytes);
        auto* value = static_cast<char*>(piece(report, size));
        // Zero-filling supplies the terminator and clears the tail, since the memcpy below copies
        // the characters alone.
        std::memset(value, 0, size);
        std::memcpy(value, text, length);
        return value;
      },
      [&](HWND owner) { return gfApiSetItemString(owner, row, column, text); });
}

int16_t gfApiSetItemNumber(HWND window, int32_t row, int16_t column, const double* value) {
  NumberSource source{};
  source.type = DATATYPE_NUMBER;
  // For null, the number stays 0 from the initialiser and is never stored, as setNumber builds a
  // null item.
  if (value != nullptr) source.number = *value;
  return setNumber(window, row, column, value, source, gfApiSetItemNumber);
}

int16_t gfApiSetItemDecimal(HWND window, int32_t row, int16_t column, const DEC* value) {
  NumberSource source{};
  source.type = DATATYPE_DECIMAL;
  if (value != nullptr) source.decimal = *value;
  return setNumber(window, row, column, value, source, gfApiSetItemDecimal);
}

// The long keeps its own type up to numberValue, so a long column receives its bits without a
// detour through double.
int16_t gfApiSetItemLong(HWND window, int32_t row, int16_t column, const int32_t* value) {
  NumberSource source{};
  source.type = DATATYPE_LONG;
  if (value != nullptr) source.whole = *value;
  return setNumber(window, row, column, value, source, gfApiSetItemLong);
}

int16_t gfApiSetItemReal(HWND window, int32_t row, int16_t column, const float* value) {
  NumberSource source{};
  source.type = DATATYPE_REAL;
  if (value != nullptr) source.real = *value;
  return setNumber(window, row, column, value, source, gfApiSetItemReal);
}

int16_t gfApiSetItemULong(HWND window, int32_t row, int16_t column, const uint32_t* value) {
  NumberSource source{};
  source.type = DATATYPE_ULONG;
  // 3000000000 stays positive in number, decimal and real columns. In a long column the same bits
  // read back as -1294967296.
  if (value != nullptr) source.natural = *value;
  return setNumber(window, row, column, value, source, gfApiSetItemULong);
}

int16_t gfApiSetItemDateTime(HWND window, int32_t row, int16_t column, const DateTimeValue* value) {
  return setItem(
      window, row, column, ItemKind::DateTime,
      [&](ReportObject* report, const TableColumn& entry) -> void* {
        if (value == nullptr) return nullptr;
        auto* stored = static_cast<DateTimeValue*>(piece(report, sizeof(DateTimeValue)));
        *stored = *value;
        if (entry.type == DATATYPE_DATE) {
          // The hour marks the value as having no time; minute, second and microseconds stay as
          // the caller gave them and carry no meaning.
          stored->hour = kNoTimePart;
        } else if (entry.type == DATATYPE_TIME) {
          // For a time column the year carries the mark instead, and month and day are left as
          // given.
          stored->year = kNoDatePart;
        } else if (stored->hour == kNoTimePart) {
          // A pure date put in a datetime column becomes midnight, since the mark would not be a
          // valid hour there: 2024-03-05 is stored as 2024-03-05 00:00:00.
          stored->hour = stored->minute = stored->second = 0;
          stored->microseconds = 0;
        }
        return stored;
      },
      [&](HWND owner) { return gfApiSetItemDateTime(owner, row, column, value); });
}
