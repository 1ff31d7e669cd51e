// The pieces of the column reader and setter kept in files of their own:
// the edit styles with their options, the edit-mask settings that reach the
// column's edit-mask window, and the attributes of the table column. Each
// answers -1 for a keyword id that is not one of its own.
#pragma once

#include <cstdint>

struct ColumnObject;
struct CompiledExpr;
struct DescribeContext;
struct ModifyContext;

// Edit-style words, the edit mask's included: 0 answered, 1 failed.
int colDescEditStyle(DescribeContext* context, const ColumnObject* column, int16_t id);

// Edit-style words but the edit mask's: the handler result.
int colModEditStyle(ModifyContext* context, ColumnObject* column, int16_t id);

// The yes/no options of an edit mask and its IME mode: the handler result.
int colModEditMaskOption(ModifyContext* context, ColumnObject* column, int16_t id);

// EDITMASK.* words: the handler result.
int colModEditMask(ModifyContext* context, ColumnObject* column, int16_t id);

// Table column words of column `number`: 0 answered, 1 failed.
int colDescTableColumn(DescribeContext* context, int16_t id, int16_t number);

// Table column words of column `number`, shown by `column` or by none: the
// handler result.
int colModTableColumn(ModifyContext* context, ColumnObject* column, int16_t id, int16_t number);

// The record styles keep: edit, edit mask, drop-down report and check box.
bool colStyleHasRecord(uint32_t style);

// The style code of the column's edit-style word.
uint32_t colStyleOf(const ColumnObject* column);

// A yes/no word into `*field` (1 or 0): the handler result.
int colSetYesNo(ModifyContext* context, int16_t* field);

// A display format for the column's data type into `*slot` of the column:
// the handler result.
int colSetFormat(ModifyContext* context, ColumnObject* column, CompiledExpr** slot);

// Switches the column to `style` unless it has that style and, for a
// record style, its record; a switch queues the edit rebuild.
void colEnsureStyle(ModifyContext* context, ColumnObject* column, uint32_t style);
