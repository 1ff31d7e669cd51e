// Setting up and freeing the context of one update: the driver's answers,
// the number formats, and the table and column names as they go into SQL.
#include "data/update/update_context.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "data/dbi/dbi_commands.h"
#include "format/display_format.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/profile.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr char kExponentFormat[] = "0.0##############e+##0";
constexpr char kGeneralFormat[] = "[GENERAL]";
constexpr char kTimestampWord[] = "timestamp";
constexpr int kDecimalSettingSize = 10;

// The cast keeps characters above 127 from reaching isalpha as negative values, for which the C
// library defines no result.
bool isPlainStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isPlainPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// True when `name` is one plain identifier, or with `dotted` several joined
// by single dots.
bool isPlainName(const char* name, bool dotted) {
  // Each pass takes one part of the name. "dbo.emp" passes only with `dotted`, while an empty
  // name, "emp." and "dbo..emp" fail because a part has to open with a letter or underscore.
  const char* c = name;
  for (;;) {
    if (!isPlainStart(*c)) return false;
    while (isPlainPart(*c)) ++c;
    if (*c == '\0') return true;
    if (*c != '.' || !dotted) return false;
    ++c;
  }
}

// The part of a column's database name after its last '.'.
const char* lastNamePart(const char* dbName) {
  // "dbo.emp.id" gives "id", and a name without a dot comes back whole. The result points into
  // `dbName`, so it lives no longer than that text.
  const char* dot = std::strrchr(dbName, '.');
  return dot != nullptr ? dot + 1 : dbName;
}

// True when the text of `dbName` before its first '.' is `table` exactly.
bool tablePartIs(const char* dbName, const char* table) {
  // A null name or one without a dot matches nothing. Comparing the lengths as well keeps table
  // "emp" from matching "employee.id", and the comparison is case sensitive.
  const char* dot = dbName != nullptr ? std::strchr(dbName, '.') : nullptr;
  if (dot == nullptr) return false;
  auto length = static_cast<std::size_t>(dot - dbName);
  return std::strlen(table) == length && std::strncmp(dbName, table, length) == 0;
}

// Leaves the reason in the driver's block, so callers only need to return 0 for the failure to be
// found there.
void refuseName(DbiBlock* block, const char* what) {
  std::snprintf(block->message, sizeof block->message, "The %s cannot be written into a statement safely.", what);
  block->error = -3;
}

void askDriver(UpdateContext* context) {
  DbiBlock* block = context->transaction->block;
  context->datetimeAnswer = static_cast<int16_t>(dbiCapability(block, DBI_CMD_DATETIME_ANSWER));
  context->timeAnswer = static_cast<int16_t>(dbiCapability(block, DBI_CMD_TIME_ANSWER));
  context->decimalAnswer = static_cast<int16_t>(dbiCapability(block, DBI_CMD_DECIMAL_ANSWER));
  context->numericAnswer = static_cast<int16_t>(dbiCapability(block, DBI_CMD_NUMERIC_ANSWER));
  context->numbersAsText = static_cast<int16_t>(dbiCapability(block, DBI_CMD_NUMBERS_AS_TEXT));
  context->parameterMode = static_cast<int16_t>(dbiCapability(block, DBI_CMD_PARAMETER_MODE));
  // The capability answers come back through `result`, so it is cleared to keep the last one from
  // being read as the outcome of something later.
  block->result = 0;
  // Parameters count from 1, which makes the first marker of a statement ":1".
  if (context->parameterMode != 0) context->nextParameter = 1;
}

void readDecimalCharacter(UpdateContext* context) {
  char setting[kDecimalSettingSize] = {};
  GetProfileString("intl", "sDecimal", ".", setting, sizeof setting);
  // Zero means number texts already carry a point and need no replacing; a locale with sDecimal=,
  // stores ','. Only the first character of the setting counts.
  context->decimalCharacter = setting[0] == '.' ? '\0' : setting[0];
}

// Columns skipped here get no entry in `columnNames`, and they can become neither the timestamp
// nor the identity column.
bool skippedColumn(const TableColumn& column) {
  return column.compute != nullptr || column.type == DATATYPE_BLOB || column.type == DATATYPE_OLE ||
         (column.flags & TCFLAG_DESTROYED) != 0;
}

}  // namespace

// The top control is returned only when the link has both a parent and a top; otherwise the
// control stands for itself.
ReportObject* gfUpdateTopControl(ReportObject* control) {
  const NestedLink* link = control->nestedLink;
  if (link != nullptr && link->parent != nullptr && link->top != nullptr) return link->top;
  return control;
}

// The driver's quoted form wins. When it leaves the quoted text empty, the name goes out as it
// stands, but only if it is plain. Returns 0 with `out` empty when the name is refused or does not
// fit.
int gfUpdateSqlName(UpdateContext* context, const char* name, char* out, int size, bool dotted) {
  out[0] = '\0';
  char quoted[kDbiQuotedNameSize];
  dbiQuoteIdentifier(context->transaction->block, const_cast<char*>(name), quoted);
  const char* chosen = quoted[0] != '\0' ? quoted : name;
  if (quoted[0] == '\0' && !isPlainName(name, dotted)) return 0;
  // A length equal to `size` is refused too, since the terminator needs the last byte.
  if (std::strlen(chosen) >= static_cast<std::size_t>(size)) return 0;
  std::strcpy(out, chosen);
  return 1;
}

// Returns 1, or 0 with the reason in the transaction's block. The context has to arrive with its
// column indexes zero, because gfUpdatePrepare reads zero as "none found yet". Whatever was
// allocated before a failure stays in the context for gfUpdateFreeContext.
int gfUpdateSetupContext(UpdateContext* context, ReportObject* control, TransactionRecord* transaction) {
  context->control = control;
  context->heap = control->heap;
  context->tag = control->allocTag;
  context->transaction = transaction;
  context->table = control->table;
  // When set, a changed key goes out as one UPDATE instead of a DELETE of the old row and an
  // INSERT of the new one.
  context->keyInPlace = (context->table->flags & TABLEFLAG_UPDATE_KEY_IN_PLACE) != 0 ? 1 : 0;
  context->whereMode = context->table->updateWhere;
  readDecimalCharacter(context);
  askDriver(context);
  gfCompileNumberFormat(context->exponentFormat, kExponentFormat, sizeof context->exponentFormat);
  context->numberFormat = control->defaultNumberFormat;
  if (context->numberFormat == nullptr) {
    gfCompileNumberFormat(context->generalFormat, kGeneralFormat, sizeof context->generalFormat);
    // The pointer now leads into the context itself, so a byte copy of the context would still use
    // the first one's buffer.
    context->numberFormat = context->generalFormat;
  }
  if (!gfUpdateSqlName(context, context->table->updateTable, context->tableName, sizeof context->tableName, true)) {
    refuseName(transaction->block, "update table name");
    return 0;
  }
  return gfUpdatePrepare(context);
}

int gfUpdatePrepare(UpdateContext* context) {
  TableRecord* table = context->table;
  DbiBlock* block = context->transaction->block;
  int slots = table->slotCount;
  // One entry more than there are slots: four slots give five pointers. gfUpdateFreeContext walks
  // the same range, so `slotCount` must not change in between.
  auto bytes = static_cast<uint32_t>(sizeof(char*) * static_cast<std::size_t>(slots + 1));
  context->columnNames = static_cast<char**>(shPoolAlloc(context->heap, bytes, context->tag));
  // Skipped columns, and those not reached when a name is refused, must read as null when the
  // names are freed.
  std::memset(context->columnNames, 0, bytes);
  // Slot 0 holds the row status, which frees index 0 to mean "no such column" for the timestamp
  // and identity columns.
  for (int16_t c = 1; c < slots; ++c) {
    const TableColumn& column = table->columns[c];
    if (skippedColumn(column)) continue;
    if (column.type == DATATYPE_TIMESTAMP) {
      // The first timestamp column is taken until one of the update table turns up. Updating "emp"
      // with "dept.timestamp" in column 2 and "emp.timestamp" in column 3 ends with 3, and another
      // table's timestamp in column 4 does not displace it.
      if (context->timestampColumn == 0 || tablePartIs(column.dbName, table->updateTable)) context->timestampColumn = c;
    }
    if ((column.flags & TCFLAG_IDENTITY) != 0) context->identityColumn = c;
    const char* dbName = column.dbName != nullptr ? column.dbName : (column.name != nullptr ? column.name : "");
    char name[kDbiQuotedNameSize];
    // Columns that are not updatable are named as well, so a single name that cannot be written
    // stops the whole setup.
    if (!gfUpdateSqlName(context, lastNamePart(dbName), name, sizeof name, false)) {
      refuseName(block, "column name");
      return 0;
    }
    context->columnNames[c] = shStrDup(context->heap, name, context->tag);
  }
  // Waits for the end of the loop, since a later column can still replace the timestamp or
  // identity column found earlier.
  if (context->timestampColumn != 0 && !gfUpdateTimestampSetup(context)) return 0;
  if (context->identityColumn != 0) gfUpdateIdentitySetup(context);
  return 1;
}

int gfUpdateTimestampSetup(UpdateContext* context) {
  DbiBlock* block = context->transaction->block;
  uint16_t answer = dbiCapability(block, DBI_CMD_TIMESTAMP_ANSWER);
  const char* dbName = context->table->columns[context->timestampColumn].dbName;
  const char* spelling = kTimestampWord;
  // Keeps the column's own letter case, so "emp.TimeStamp" is written "TimeStamp"; a column with a
  // different name is written as plain "timestamp".
  if (dbName != nullptr && strcasecmp(lastNamePart(dbName), kTimestampWord) == 0) spelling = lastNamePart(dbName);
  int fitted = 0;
  // On a zero answer the driver is not asked to quote. No check for a plain name is needed,
  // because the spelling can only be that one word in some letter case.
  if (answer == 0) {
    fitted = std::strlen(spelling) < sizeof context->timestampName ? 1 : 0;
    if (fitted) std::strcpy(context->timestampName, spelling);
  } else {
    fitted = gfUpdateSqlName(context, spelling, context->timestampName, sizeof context->timestampName, false);
  }
  if (!fitted) {
    refuseName(block, "timestamp column name");
    return 0;
  }
  context->timestampQuoting = static_cast<int16_t>(dbiCapability(block, DBI_CMD_TIMESTAMP_QUOTING));
  return 1;
}

namespace {

struct IdentityShape {
  uint8_t columnType;
  DriverTypeCode typeCode;
  int32_t bufferSize;
  int32_t valueSize;
};

// CHAR is missing because its buffer depends on the column's length; gfUpdateIdentitySetup handles
// it before searching here.
const IdentityShape kIdentityShapes[] = {
    {DATATYPE_NUMBER, DTC_NUMBER, kDbiNumberBuffer, 8},
    {DATATYPE_DATETIME, DTC_DATETIME, kDbiDateTimeBuffer, 12},
    {DATATYPE_DATE, DTC_DATE, kDbiDateTimeBuffer, 12},
    {DATATYPE_TIME, DTC_TIME, kDbiDateTimeBuffer, 12},
    {DATATYPE_TIMESTAMP, DTC_TIMESTAMP, kDbiTimestampBuffer, 18},
    {DATATYPE_DECIMAL, DTC_DECIMAL, kDbiDecimalIdentityBuffer, 16},
    {DATATYPE_REAL, DTC_REAL, kDbiNumberBuffer, 4},
    {DATATYPE_LONG, DTC_LONG, kDbiNumberBuffer, 4},
    {DATATYPE_ULONG, DTC_ULONG, kDbiNumberBuffer, 4},
};

}  // namespace

void gfUpdateIdentitySetup(UpdateContext* context) {
  const TableColumn& column = context->table->columns[context->identityColumn];
  if (column.type == DATATYPE_CHAR) {
    context->identityType = DTC_CHAR;
    // A column of length 21 gets a buffer of 22 bytes.
    context->identityBufferSize = column.length + 1;
    context->identityValueSize = 0;
    return;
  }
  for (const IdentityShape& shape : kIdentityShapes) {
    if (shape.columnType != column.type) continue;
    context->identityType = shape.typeCode;
    context->identityBufferSize = shape.bufferSize;
    context->identityValueSize = shape.valueSize;
    if (column.type == DATATYPE_DECIMAL) context->identityPrecision = column.scale;
    return;
  }
  // A type without a shape drops the identity column rather than failing the update.
  context->identityColumn = 0;
}

void gfUpdateFreeContext(UpdateContext* context) {
  // Without a heap, setup never began and there is nothing to release.
  if (context->heap == nullptr) return;
  shPoolFree(context->heap, context->statement.text);
  context->statement = {};
  if (context->columnNames != nullptr) {
    for (int c = 0; c <= context->table->slotCount; ++c) shPoolFree(context->heap, context->columnNames[c]);
    shPoolFree(context->heap, context->columnNames);
    context->columnNames = nullptr;
  }
  shPoolFree(context->heap, context->identityBuffer);
  context->identityBuffer = nullptr;
  if (context->parameters != nullptr) {
    // Parameters and their data go back to the block's heap, not the context's. The block is
    // reached through the transaction, which therefore has to outlive the context.
    DbiBlock* block = context->transaction->block;
    for (void* item = shListFirst(context->parameters); item != nullptr; item = shListNext(context->parameters)) {
      shPoolFree(block->heap, static_cast<BoundParameter*>(item)->data);
      shPoolFree(block->heap, item);
    }
    shListDestroy(context->parameters);
    context->parameters = nullptr;
  }
}
