// Records of other subsystems that the report model points to but does not
// define. Each is declared here once, so that the subsystem that owns it can
// define it and every model header stays free of that subsystem's headers.
#pragma once

// Shared runtime library.
struct PoolHeap;
struct HashTable;
struct ShList;
struct Token;
struct ImageObject;

// Compiled expressions (expr/tree/expr_tree.h, expr/compile/symbol_table.h),
// dependency tracking and aggregates.
struct ExprNode;
struct CompiledExpr;
struct DistinctList;
struct SortKeyList;
struct ExprSymbolTable;
struct ExprDependency;
struct AggregateList;
struct AggregateValues;

// Row data and database access.
struct RowRecord;
struct RowSetList;
struct DbiBlock;

// Layout, painting and printing.
struct ObjectLayout;
struct GridColumnTable;
struct FontCacheEntry;
struct BrushCacheEntry;
struct PenCacheEntry;
struct CursorCacheEntry;
struct PageRecord;

// Report control window.
struct EditSlotTable;

// Report files and data exchange.
struct OwnerContext;
class StorageNode;

// Composite reports.
struct NestedLink;
struct CodeTable;

// OLE container.
struct OleSavedData;
struct OleObjectInstance;
struct OleRuntimeState;
struct OleTypeData;
struct OleInPlaceState;
