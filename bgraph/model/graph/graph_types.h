// The seventeen graph types: their families and per-type flags, the view
// angles each type starts from, switching a graph's type, and the type
// names and numbers the graph interface asks for.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;

struct BgrGraphTypeInfo {
  int16_t family;
  int16_t is3D;
  int16_t stacked;
  int16_t has3DObjects;
};

// The row of the type table for types 0..16; null for any other.
const BgrGraphTypeInfo* bgrGraphTypeInfo(int16_t type);

// Sets the type: 1 when it is the current one (nothing happens). Otherwise
// marks the graph changed, destroys its own label report, stores the type
// and its family and applies the type's flags; then fills sample data when
// `withSample` is set, or refreshes that of the current sample mode. A type
// outside 0..16 is refused with -1 and changes nothing. 0.
int16_t bgrSetGraphType(int16_t type, int16_t withSample, BgrGraph* graph);

// The current type's view defaults (pie 3D: elevation -60, perspective 1,
// depth 0.5; others: elevation 20, perspective 2, depth 1.0; rotation -20),
// 3D, stacked and 3D-objects flags, the legend's position by family (when
// shown) and label expression, and each axis' text defaults. 0, or -1 for a
// type outside 0..16 (nothing changed).
int16_t bgrApplyTypeFlags(BgrGraph* graph);

// n for 0..16, 88 otherwise.
int16_t bgrTypeFromIndex(int16_t n);

// The name of type n (0..17) from the string table, in one shared buffer;
// null when n is out of range or the name is missing, as every name is.
const char* bgrTypeName(int16_t n);

// Marks the graph changed and sets the first type whose name equals
// `name`; -1 when none does.
int16_t bgrSetGraphTypeByName(const char* name, int16_t withSample, BgrGraph* graph);

// Fills the combo box `comboBox` with the type names there are. 0.
int16_t bgrFillTypeList(HWND comboBox, BgrGraph* graph);
