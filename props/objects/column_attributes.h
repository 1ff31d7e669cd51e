// The attributes of table columns: those of the column object that shows a
// column (position, look, edit style and its options, validation and
// criteria settings) and those of the table column itself (database name,
// initial value, key and update flags, value list). Describe reads them
// through gfDescColumn and Modify sets them through gfModColumn, whether the
// column is named by its object, by its own name or by its number; a column
// that no object shows has only its table attributes.
//
// Kept as the vocabulary has them, although they look odd to a caller:
// - a statement that fails after its value switched the column to another
//   edit style leaves the switch done: the old style's settings are freed
//   and the column is queued for its edit rebuild;
// - TABSEQUENCE and EDITMASK.SPININCR with a value that is not an integer
//   store nothing and succeed (EDITMASK.SPININCR after the switch to an edit
//   mask), so the statement loop stops at the value token left over and the
//   error the caller sees names that token;
// - UPDATEWHERECLAUSE can be read for every column but set only for a column
//   that an object shows.
#pragma once

#include <cstdint>

struct ModifyContext;
struct ObjectRecord;

// Makes `style` (one EDITSTYLE_ code) the column object's edit style: what
// the current style holds and its record are freed, every option bit is
// cleared, and edit, edit-mask, drop-down-report and check-box styles get a
// new zeroed record. A column switched to radio buttons with a column count
// (the limit field) of 0 or less gets 1.
void gfModSwitchEditStyle(ModifyContext* context, ObjectRecord* object, uint32_t style);

// A yes/no option of an edit style: the next boolean word sets or clears
// `mask` in the edit-style word, the column is first switched to `style`
// when it has another, and its edit rebuild is queued. Handler result: 1
// without an object or without a boolean word (nothing changed), else 0.
int gfModEditFlag(ModifyContext* context, ObjectRecord* object, uint32_t style, uint32_t mask);

// The limit field (the text limit; the column count of radio buttons) from
// the next integer, without a style switch; the in-place edit of the
// current column takes it at once. Handler result: 1 without an object or
// an integer.
int gfModEditLimit(ModifyContext* context, ObjectRecord* object);

// Builds the table's list of key columns again: the numbers, in column
// order, of the columns with the key flag and no computed expression; no
// list when there are none.
void gfModKeyColumnList(ModifyContext* context);
