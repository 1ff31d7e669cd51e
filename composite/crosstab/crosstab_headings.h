// Small services of the crosstab build: the heading texts of generated
// columns read back from the table's crosstab data, the value index of a
// generated column, the column kind of an expression, pixels turned into
// report units, and the copies of the template's groups, header bands and
// sort criteria a rebuilt report takes.
#pragma once

#include <cstdint>

#include "composite/crosstab/crosstab_types.h"

struct BandRecord;
struct CompiledExpr;
struct TableRecord;

// Gives every generated column of the report's table (those after the
// work's row columns) its heading texts from the table's crosstab data: 0
// when the data fits the table, 1 otherwise (a run count that is no
// number, or runs that cover more or fewer columns than exist). The data
// texts are never changed.
int gfCrossParseCrosstabData(ReportObject* report, CrosstabWork* work);

// Frees the heading texts of every column of `table` (pieces of the
// report's pool).
void gfCrossFreeHeadings(ReportObject* report, TableRecord* table);

// The value expression (1 .. values) table column `column` belongs to.
int16_t gfCrossValueIndex(const CrosstabWork* work, int16_t column);

// Gives every generated column of the report's table its value index, and
// the row columns 0.
void gfCrossSetValueIndexes(ReportObject* report, const CrosstabWork* work);

// The column kind of an expression result of root type `rootType`: 2 for
// numbers and integers, 4 dates, 5 times, 3 datetimes, 1 anything else.
uint8_t gfCrossKindOfType(uint16_t rootType);

// The column kind of a compiled list item: as gfCrossKindOfType, except
// that a plain reference to a date column (not its original value) is a
// date although it evaluates as a datetime.
uint8_t gfCrossKindOfExpression(const CompiledExpr* root);

// Distance `pixels` in the report's units (report->units): 1 pixels, 2
// thousandths of an inch, 3 thousandths of a centimetre, otherwise the
// report's own units; integer arithmetic over the report's horizontal
// pixels per inch.
int32_t gfCrossPixelsToUnits(const ReportObject* report, int32_t pixels);

// Occurrences of `character` in `text`.
int32_t gfCrossCountChar(const char* text, char character);

// The template report's groups, header bands and table sort criteria copied
// into the report, replacing its own.
void gfCrossCopyGroups(ReportObject* report);
void gfCrossCopyHeaderBands(ReportObject* report);
void gfCrossCopySort(ReportObject* report);

// A new band of the report copied from template band `band`: its colour and
// pointer values, height, level and flags; no objects.
BandRecord* gfCrossCopyBand(ReportObject* report, const BandRecord* band);
