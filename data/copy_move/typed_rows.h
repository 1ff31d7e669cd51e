// Rows handed over by the host as a typed data block: a matrix of values
// with a value type per column, converted to the control's column types. A
// load may come in several blocks; the first resets the control, the last
// sorts, filters and redraws.
#pragma once

#include <cstdint>

struct ReportObject;

// Value types of a typed block.
constexpr uint8_t TYPED_TEXT = 1;
constexpr uint8_t TYPED_DOUBLE = 2;
constexpr uint8_t TYPED_DATETIME = 3;  // an 11-byte date-time record
constexpr uint8_t TYPED_DATE = 4;
constexpr uint8_t TYPED_TIME = 5;
constexpr uint8_t TYPED_SHORT = 6;
constexpr uint8_t TYPED_SHORT2 = 7;
constexpr uint8_t TYPED_LONG = 8;

// Bytes of a column description; the value type is byte 4.
constexpr int TYPED_COLUMN_DESCRIPTION_SIZE = 6;
constexpr int TYPED_COLUMN_TYPE_OFFSET = 4;

// Bits of TypedDataBlock::flags.
constexpr uint16_t TYPED_FIRST_BLOCK = 0x8000;
constexpr uint16_t TYPED_LAST_BLOCK = 0x4000;

// The private message that hands a typed block to a control.
constexpr uint16_t GF_MSG_LOAD_TYPED_ROWS = 0x54F;

// Results of tblLoadTypedRows.
constexpr int TYPED_E_TYPE = -10;         // a value type that does not feed its column
constexpr int TYPED_E_COLUMN_COUNT = -11;
constexpr int TYPED_E_DATE_TEXT = -12;    // a text that reads as no date or time

struct TypedDataBlock {
  int32_t columnCount;
  int32_t rowCount;
  const void* const* const* rows;  // per row, per column (1 first): the value
  const uint8_t* columnDescriptions;  // columnCount entries of 6 bytes
  uint16_t reserved;
  uint16_t flags;
};

// Appends the block's rows to the primary buffer. The whole block is
// checked and converted before any row changes, so a failing block (a first
// one included) leaves the rows that were there. A char text longer than its
// column is cut to the column's width. 0, or a TYPED_E_ code.
int tblLoadTypedRows(const TypedDataBlock* block, ReportObject* report);

// What follows loading rows in bulk: the sort, the filter, the aggregates;
// the groups and (but in a nested child) the layout when they follow the
// rows; visible rows, scroll bars, graphs and OLE objects, the controls that
// share the rows, and for a shown control a repaint.
void tblFinishRowLoad(ReportObject* report);
