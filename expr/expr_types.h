// The names of the expression engine's records, for code that only holds
// pointers to them (the report model keeps compiled expressions in every
// attribute field). Code that reads their fields includes the header that
// defines them.
#pragma once

// Defined in expr/tree/expr_tree.h.
struct ExprNode;
struct CompiledExpr;
struct DistinctList;
struct SortKeyList;

// Defined in expr/compile/symbol_table.h.
struct ExprSymbolTable;

// Records of dependency tracking and of aggregates.
struct ExprDependency;
struct AggregateList;
struct AggregateValues;
