// Report properties in Modify: gridform.<property>=<value>. The property
// text is split as Describe splits it, the value is parsed and stored, and
// the property either does at once the work it needs or asks the Modify
// call for follow-up work. Properties fall into two families that treat bad
// values differently (see modify.h): the first fails the statement on any
// bad value, the second (gfModReportPropertyMore) fails only where a
// property says so and otherwise takes an out-of-range integer and keeps
// the old value.
//
// Paths and SQL from statements are held to the rules for untrusted
// content: PRINT.FILENAME and HELP.FILE name only files the content policy
// allows (or nothing); TABLE.UPDATETABLE is a table name only; TABLE.SELECT
// and TABLE.PROCEDURE hold one statement whose retrieval arguments are
// bound, so that argument values reach the database through the driver's
// quoting, never as SQL text.
#pragma once

#include <cstdint>

struct ModifyContext;

// `attribute`: the lower-cased text after "gridform.". The lexer stands
// after it. 0 applied, 1 failed.
int gfModReportProperty(ModifyContext* context, char* attribute);

// The second family, after the "=": 0 applied, 1 failed; sets
// `*relayoutFromTop` when the property needs the layout made again from the
// first row.
int gfModReportPropertyMore(ModifyContext* context, int16_t id, int* relayoutFromTop);

// header.<g>.<attribute>=value and trailer.<g>.<attribute>=value, with
// `groupText` the "<g>.<attribute>" part and `id` HEADER or TRAILER.
int gfModGroupBand(ModifyContext* context, const char* groupText, int16_t id, int* relayoutFromTop);

// crosstab.columns, crosstab.rows and crosstab.values (by `id`) with the new
// list `text`. A crosstab cannot be redefined yet, so each refuses after
// checking the text, and the crosstab stays as it was.
int gfModCrosstabLists(ModifyContext* context, const char* text, int16_t id);

// crosstab.dynamic and crosstab.ignorenew when they would set the flag:
// refused as a redefinition, the crosstab unchanged.
int gfModCrosstabDynamic(ModifyContext* context);

// table.crosstabdata(n)=text: text n of the table's saved crosstab data,
// the list grown to n + 1 texts (the added ones empty) when it is shorter.
// Fails for a negative n, for n of kCrosstabDataMax or more, and on a
// crosstab's source report.
int gfModCrosstabDataText(ModifyContext* context, int32_t n);

// Saved crosstab data texts a table may hold.
constexpr int32_t kCrosstabDataMax = 4096;
