// The expression symbol table of a control: what its expressions may name
// (columns by name or number, compute objects by name, retrieval arguments),
// the text of the compile in hand and the outputs of the last compile. One
// per control, kept in the ReportObject and rebuilt when the columns change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records/foreign_types.h"

struct ArgumentDeclarationList;
struct HashTable;
struct OwnerContext;
struct PoolHeap;
struct ReportObject;

// Values of ExprSymbolTable::resultClass.
constexpr uint8_t RESULT_CLASS_OTHER = 1;  // string, boolean or anything else
constexpr uint8_t RESULT_CLASS_NUMBER = 2;
constexpr uint8_t RESULT_CLASS_DATE = 3;  // date or datetime
constexpr uint8_t RESULT_CLASS_TIME = 5;

constexpr int EXPR_MESSAGE_SIZE = 256;

// The longest column name the TABLE statement accepts and an expression can
// name; both read this one limit.
constexpr std::size_t COLUMN_NAME_MAX = 50;

struct ExprSymbolEntry {
  uint8_t type;  // the TableColumn's data type
  uint8_t referenced;  // set to 1 when an expression uses the column
  uint8_t hidden;  // 1: no expression may reach the column (computed, blob)
  char* name;  // the TableColumn's own name text, lower-cased in place
  int32_t column;  // column number
  int32_t length;  // column length
};

struct ExprSymbolTable {
  PoolHeap* heap;  // the control's, for every node compiled
  uint32_t tag;
  OwnerContext* ownerContext;
  const char* text;  // the text to compile; set by the caller before each compile
  int32_t resultLength;  // output: estimated longest text of the last result
  int16_t columnSlots;  // columns + 1
  int16_t groupLevels;
  uint8_t resultClass;  // output: RESULT_CLASS_ of the last result
  HashTable* columnNames;  // lower-cased name -> ExprSymbolEntry
  HashTable* objectNames;  // the report's object-name table
  ArgumentDeclarationList* arguments;  // the table's retrieval arguments
  char message[EXPR_MESSAGE_SIZE];  // message of a filter check
  ExprSymbolEntry entries[];  // columnSlots entries; entry 0 is unused
};

// Builds the control's symbol table from its table's columns, groups, object
// names and retrieval arguments, in one zero-filled piece of the control's
// pool, freeing the table it had first. Every column keeps its slot, so a
// column after a hidden one is still reached by its own number. A column
// with a compute text (until linking makes it a compute object), a blob or
// OLE column and a destroyed column are marked hidden: neither is referenced by number, and a
// computed column's name is left out. The other names are lower-cased in
// place and entered in a hash table of prime(n + n/4) buckets for n column
// slots. Returns the number of column slots.
int16_t gfExprBuildSymbols(ReportObject* report);

// Frees a symbol table and its column-name hash table. Null is ignored.
void exprFreeSymbols(ExprSymbolTable* symbols);
