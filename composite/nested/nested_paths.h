// Where a nested child stands among its ancestors: its depth, the guard that
// keeps a report from being nested inside itself, the top control's table of
// child definitions by name, and the texts that name a child's place (object
// numbers and parent rows from the top down) for its saved data.
//
// Recursion rule: a child definition may not appear among the definitions
// its new parent and that parent's ancestors show. Names are compared as
// written in the nested objects. Independently of names, nesting ends at
// kNestMaxDepth levels below the top control, so that no chain of
// definitions, however named, nests without end.
#pragma once

#include <cstdint>

struct HashTable;
struct NestedRowState;
struct ReportObject;

// The deepest level a nested child may be created at.
constexpr int16_t kNestMaxDepth = 16;

// One child definition registered in the top control's name table: the
// state of the first instance made for it, its name (a copy in the top's
// pool), the instance's depth and its y in its parent row.
struct NestNameEntry {
  NestedRowState* state;
  char* name;
  int16_t depth;
  int32_t y;
};

// Key callback of the name table: the entry's name.
const void* gfNestNameKey(void* entry);

// The number of nested ancestors of `control`: a nested member counts 1 plus
// its parent's depth. `start` is added.
int16_t gfNestDepth(ReportObject* control, int16_t start);

// 1 when the definition that `registeredChild` (the first instance made
// under the name) shows is shown by `parent` or by one of its ancestors up
// to the top control, that is when creating it below `parent` would nest it
// inside itself; else 0.
int gfNestSharesAncestor(NestedRowState* registeredChild, ReportObject* parent);

// The name table of `top`, made on first need with room for about
// `expectedCount` names.
HashTable* gfNestNameTable(ReportObject* top, uint32_t expectedCount);

// For nested member `member`: 1 when its top's name table holds an entry at
// the member's depth whose y lies above the member's y; else 0.
int gfNestHasEarlierAtDepth(ReportObject* member);

// `text` (a piece of `owner`'s pool, or null for none) extended by the
// nested object numbers from `control` up to the top control: "%u" for
// `control`, "_%u" for each further level (also after a non-empty `text`); the result is a new piece of
// `owner`'s pool and `text` is freed. A control that is no nested child
// returns `text` unchanged.
char* gfNestObjectPath(ReportObject* control, char* text, ReportObject* owner);

// The same with the 1-based parent rows of every level ("%lu", "_%lu").
char* gfNestRowPath(ReportObject* control, char* text, ReportObject* owner);

// Removes every '_' from `text` in place; returns it.
char* gfNestStripUnderscores(char* text);
