// Compiling a report's attribute values again after its table definition was
// replaced, so that every expression reads the new columns by their new
// numbers. Part of the TABLE statement.
#pragma once

#include <vector>

struct ModifyContext;
struct ObjectRecord;

// Compiles again, from its text and for the context's current symbol
// table, every value of every object that has an expression, each group's
// grouping expressions and sort keys, and the display formats of column
// objects (for their column's new type) and computes (for their
// expression's type); integer values keep their axis, values several
// holders share stay shared. The old values are freed unless shared. Then
// aggregates are linked and dependencies registered for every object.
// Returns the computed fields whose expression no longer compiles.
std::vector<ObjectRecord*> gfModRecompileReport(ModifyContext* context);
