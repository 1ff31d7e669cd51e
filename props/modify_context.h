// The state of one Modify call, passed to every statement handler and
// setter: the temporaries of the call, the report the statements change,
// the compile state the object parsers share, and the follow-up work the
// setters ask for, which runs once after the last statement.
#pragma once

#include <cstdint>

#include "model/syntax/compile_context.h"
#include "runtime/memory/pool_heap.h"

struct ExprSymbolTable;
struct ReportObject;
struct ShList;
struct ObjectRecord;
struct TokenStream;

struct ModifyContext {
  PoolHeap* heap;  // the heap of the window's report
  AllocMark mark;  // lexer, tokens, lists and scratch texts of the call
  TokenStream* lexer;
  ReportObject* report;          // the report the statements change
  ReportObject* crosstabReport;  // the crosstab whose source report is changed, else null
  ReportObject* windowReport;    // the report of the window; the error text is in its heap
  char* errorText;               // null while no statement failed
  ExprSymbolTable* symbols;      // the report's column symbol table, built on first use
  CompileContext compile;        // copies of the fields above, for the object parsers
  ShList* editRebuildList;       // column objects whose edit controls are rebuilt after the run
  // Follow-up work, each 0 or 1.
  int16_t relayout;
  int16_t rebuildLabels;
  int16_t layoutGridColumns;
  int16_t rebuildGridColumns;
  int16_t refreshComputed;
  int16_t sortGridColumns;
  int16_t rebuildCrosstab;
  int16_t crosstabCarryOver;
  int16_t updateScrollBars;
  int16_t stopStatements;
  // The designed object the current statement names, whose crosstab copies
  // take a carried-over change.
  ObjectRecord* changedObject;
  // A crosstab whose template a failed redefinition gave up: the template
  // is destroyed once the call no longer uses it.
  ReportObject* dropTemplateOf;
};
