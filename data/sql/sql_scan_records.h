// The records the SQL text scanners leave in a database-interface block: a
// table of a FROM list, an item of a select, GROUP BY or ORDER BY list, the
// parts of a dotted name, a WHERE or HAVING predicate and an item of a
// connection's parameter string. Entries are zeroed pool pieces of the
// block's heap; the name fields are fixed, and a name that does not fit its
// field is rejected by the scanner rather than cut.
#pragma once

#include <cstdint>

// Bytes of a name field, its NUL included: a name of more characters than
// kSqlNameLimit is rejected.
constexpr int kSqlNameField = 129;
constexpr int kSqlNameLimit = kSqlNameField - 1;

struct ScanTableEntry {
  char table[kSqlNameField];
  char alias[kSqlNameField];
  char owner[kSqlNameField];
  void* columnList;  // 0 here; handed to the driver with command 9
  int16_t holdlock;
  uint8_t reserved[32];
};

struct ScanColumnEntry {
  char* text;  // a heap copy: the column name, or the whole item of an expression
  char table[kSqlNameField];
  char owner[kSqlNameField];
  int16_t ascending;  // ORDER BY lists: 1 ascending
  char alias[kSqlNameField];  // set by alias resolution
  int16_t expression;
};

struct QualifiedNameRecord {
  char column[kSqlNameField];
  char table[kSqlNameField];
  char owner[kSqlNameField];
  const char* textPosition;  // in: the name's start; out: after the name and its blanks
  int16_t tableMode;  // set by the caller when the name is a table
  int16_t special;    // the driver does not take a part as a plain name
};

struct ScanPredicate {
  char* column;
  char* value;
  char* logic;     // 5 bytes: "and", "or" or empty
  char* operation;  // 12 bytes, room for "not between"
};

struct ScanParm {
  char* name;
  char* text;  // 0 when the value is a number
  int32_t number;
};

// The block's error when a scanner rejects its text.
constexpr int32_t kSqlScanRejected = 999;

// A column of a table as a driver describes it for command 9: the name and
// six further texts the driver allocates in the block's heap (null when
// absent), all freed by the scanner that asked.
struct ScanDescribedColumn {
  char* texts[7];  // texts[0] is the column name
};
