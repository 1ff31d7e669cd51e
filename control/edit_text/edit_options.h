// The options of a column's edit style that decide how its edited text is
// read and accepted: nil-is-null, required, validate-code and the code
// table of the edit and the edit mask. Each is a bit of the high half of
// the column object's edit-style word, whose meaning depends on the style
// in its low byte.
#pragma once

#include <cstdint>

#include "control/edit/edit_style_bits.h"

struct ColumnObject;
struct ReportObject;

// The column's edit-style word as the edit reads it: in query mode the
// style query mode gives the cell; a word of 0 stands for an editable
// drop-down list when the table column has a values list, else for an edit.
uint32_t gfEditStyleWord(const ReportObject* report, const ColumnObject* column);

// The style code (the low byte) of that word.
uint32_t gfEditColumnStyleCode(const ReportObject* report, const ColumnObject* column);

// True when an empty text stands for null in the column (edit, drop-down
// list or drop-down child report with its nil-is-null option).
bool gfEditNilIsNull(const ReportObject* report, const ColumnObject* column);

// True when the column must not be left null (the required option of an
// edit, drop-down list, drop-down child report or edit mask).
bool gfEditRequired(const ReportObject* report, const ColumnObject* column);
