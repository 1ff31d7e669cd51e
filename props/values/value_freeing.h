// Freeing attribute values and the attribute groups that hold them. A value
// that several holders share carries the shared mark and is left alone.
#pragma once

struct CompiledExpr;
struct ExpressionList;
struct BackgroundPair;
struct BrushSpec;
struct FontSpec;
struct GraphAxis;
struct ModifyContext;
struct PenSpec;

// Frees a value's tree and texts; nothing for null, nor for an integer or
// text value that carries the shared mark.
void gfModFreeAttrValue(ModifyContext* context, CompiledExpr* value);

// Frees a list of values (each as gfModFreeAttrValue does) and the list;
// nothing for null.
void gfModFreeExpressionList(ModifyContext* context, ExpressionList* list);

// Frees a font record and its twelve values, unless the record is shared.
void gfModFreeFont(ModifyContext* context, FontSpec* font);

// Free the values of an embedded group; the group record stays.
void gfModFreePen(ModifyContext* context, PenSpec* pen);
void gfModFreeBrush(ModifyContext* context, BrushSpec* brush);
void gfModFreeBackground(ModifyContext* context, BackgroundPair* background);
void gfModFreeGraphAxis(ModifyContext* context, GraphAxis* axis);
