// The state of one compile of report source text, shared by the statement
// loop, the value primitives, the statement parsers and the link phase. A
// compile of the whole source (gfCompile) and Modify's statements each keep
// one on the stack; the two differ in the full-compile and bands-pending
// flags.
#pragma once

#include <cstdint>

#include "model/records/foreign_types.h"
#include "runtime/memory/pool_heap.h"

struct TokenStream;
struct ReportObject;

// Bit of CompiledExpr::flags with which the compiler marks a constant that
// stands in for a value it could not compile yet; such a value is never
// shared, and the link phase compiles its text again.
constexpr uint16_t EXPR_FLAG_UNRESOLVED = 0x4000;

// Where in the source a text was read, for the error that reports it when
// it is found wrong only at the end of the compile.
struct SourcePosition {
  uint32_t line;
  uint32_t column;
};

// An attribute value that could not be compiled when it was read: the
// placeholder every holder points to, the root type wanted, and whether the
// text may hold a default and an expression.
struct RetryEntry {
  CompiledExpr* placeholder;
  uint16_t rootType;
  uint8_t defaultForm;
};

// Band kinds that number their nested reports separately.
enum NestedBandKind {
  NESTED_HEADER,
  NESTED_FOOTER,
  NESTED_DETAIL,
  NESTED_GROUP_HEADER,
  NESTED_GROUP_TRAILER,
  NESTED_SUMMARY,
  NESTED_BACKGROUND,
  NESTED_FOREGROUND,
  NESTED_BAND_KIND_COUNT,
};

// Cleared to zero when created.
struct CompileContext {
  PoolHeap* heap;  // the report's heap
  AllocMark mark;  // lexer, tokens and every scratch piece of the compile
  TokenStream* lexer;
  ReportObject* report;
  char errorText[256];  // the first error; later ones do not replace it
  ExprSymbolTable* symbols;  // the expression context of attribute values
  HashTable* sharedValues;   // compiled values by source text; gfCompile only
  ShList* fonts;             // FontSpec records made so far
  ShList* retries;           // RetryEntry items
  ShList* lateFormats;       // compute objects whose format is typed after linking
  Token* oleClientClass;     // raw GRIDFORM texts, moved into the table by linking
  Token* oleClientName;
  int16_t release;
  int16_t nestedCounters[NESTED_BAND_KIND_COUNT];
  uint8_t crosstabDynamic;
  uint8_t fullCompile;   // 1: a whole-source compile
  uint8_t bandsPending;  // 1: band values and table computes are still raw text
};
