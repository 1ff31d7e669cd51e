// The row-data stream ("DAT060"): the byte layout of every row stream of a
// report file, and the reader that loads one into a report's primary buffer.
//
//   letters "DAT060" | byte order (0, else swap) | argument flag | column
//   count C (columns + 1) | C descriptors of 47 bytes | row count R | R rows
//   of C entries | argument list when the flag is 1
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"

struct ReportObject;

struct RowDataStream {
  static constexpr char kLetters[] = "DAT060";
  static constexpr uint32_t kHeaderSize = 12;
  static constexpr uint32_t kDescriptorSize = 47;
  static constexpr uint32_t kColumnNameSize = 41;
  static constexpr uint32_t kNullLength = 0xFFFFFFFFu;
  // Bytes of a row status in column 0: flags and four 32-bit values.
  static constexpr uint32_t kStatusSize = 18;
};

// Column descriptor of a row stream.
struct RowColumnDescriptor {
  char name[RowDataStream::kColumnNameSize];  // NUL-terminated unless it fills the field
  uint32_t length;
  uint8_t type;
  uint8_t scale;
};

// The bytes of a stored value of column type `type` (the fixed types), 0 for
// char and blob kinds, whose length varies, and for the types always stored
// as null.
uint32_t rowStreamValueSize(uint8_t type);

// Reads one row stream from `stream` into the report's primary buffer,
// appending rows: 0, or -8 when the stream is short, lies about a count or a
// length, or its columns differ from the report's (count, or type, byte
// length and decimal places of columns 1 and up). Rows read before a failure
// stay. Row status (when the report keeps it) is kept as the file gives it,
// except that an index of a row set the control does not hold becomes 0 (own
// rows) and a row of its own rows gets its row id as origin row id, as
// this program writes them. Blob and OLE values become items holding their
// bytes where the untrusted-content policy lets content bring OLE objects;
// elsewhere they are read past and the row keeps null. The argument list,
// when present, replaces the table's argument values. Then every drop-down child the report's column slots
// hold is filled from its stream in `dropDownStorage`, or in `rootStorage`
// for a nested child (gfLoadDropDownData); bad rows there give -8.
//
// A crosstab report that is not loading only reads its source rows: unless
// its table is the crosstab's saved source table, they go into a new table
// of the stream's own columns (not compared with the report's), and the
// crosstab is computed from them in place of the table it showed. A stream
// it cannot read whole leaves it showing that table, with none of the rows.
int gfReadRowData(IStream* stream, ReportObject* report, IStorage* dropDownStorage, IStorage* rootStorage);
