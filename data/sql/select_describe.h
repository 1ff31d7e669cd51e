// The shape of a report's result set without retrieving it: the report's
// retrieve text, graphic or SQL, sent to its database with every retrieval
// argument replaced by a harmless literal of its type, executed so that the
// driver describes the result, and turned into a column table.
#pragma once

#include <cstdint>

#include "data/sql/argument_descriptor.h"

struct DbiBlock;
struct PoolHeap;
struct ReportObject;
struct TableRecord;

// The day whose driver literals stand for date and time arguments.
constexpr int kSqlDummyYear = 90;  // 1990
constexpr int kSqlDummyMonth = 6;  // July, months counting from 0
constexpr int kSqlDummyDay = 14;

// A new column table in the control's heap (the caller owns and frees it)
// describing the columns the report's select or procedure returns, or null:
// without the host's database block, when a graphic select does not
// convert, when an argument reference is unknown, or when the driver fails
// to prepare or execute (its message stays in the block). A statement that
// was prepared is closed again. The report's own select text is never
// changed.
TableRecord* gfSqlDescribeSelect(ReportObject* control);

// A new text in `heap` (free it with gfSqlFreeText): `text` with every
// argument reference ":name" outside single-quoted literals replaced by the
// dummy of its declared type: 0, '0', or the driver's literal (command 49)
// of 1990-07-14, of that date alone, or of the time 0:00:00. Null when a
// reference names no declared argument, when there are none, or when the
// driver gives no literal for a date or time. `unused` gets -1 when every
// declared argument was referenced, else the index of the first one that
// was not, or -2 when the routine failed.
char* gfSqlArgumentDummies(int16_t* unused, const SelectArgumentList* descriptors, DbiBlock* block,
                           const char* text, PoolHeap* heap);

// Frees `text` unless it is null.
void gfSqlFreeText(PoolHeap* heap, char* text);
