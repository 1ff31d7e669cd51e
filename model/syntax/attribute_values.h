// Attribute values of the report syntax: quoted texts compiled into values of
// a wanted root type through the expression compiler, placeholders for texts
// that cannot be compiled yet (entered for the link phase to try again), the
// sharing of equal values between objects, and the band values that wait
// for the TABLE statement.
#pragma once

#include <cstdint>

#include "model/syntax/compile_context.h"

// The expression context of the compile, built from the report when there is
// none yet. Null only when memory failed.
ExprSymbolTable* gfSynExpressionContext(CompileContext* ctx);

// Builds the expression context again from the report's table, as it must
// be whenever the table's columns or their names change, and makes it the
// compile's. Returns it, null only when memory failed.
ExprSymbolTable* gfSynRebuildExpressionContext(CompileContext* ctx);

// Compiles `text`, read at `position`, as a value of `rootType`; with
// `defaultForm` the text before a TAB is the constant default and the text
// after it the expression. When the compiler reports an error, a constant
// placeholder of that type, marked unresolved, is returned instead and
// entered in the retry list; an empty expression gives a plain constant. A
// value with an expression part compiled in the default form marks the
// report as having such values. Null only when memory failed.
CompiledExpr* gfSynCompileValue(CompileContext* ctx, const char* text, uint16_t rootType, int defaultForm);

// The next quoted text compiled as a value of `rootType`, in the default
// form for every type except 175 (any) and 35 (number). No quoted text sets
// *error to 1 and yields null.
CompiledExpr* gfSynAttrValue(CompileContext* ctx, int* error, uint16_t rootType);

// The value to keep for `value`: an equal value compiled before (same root
// type and source text, and the same axis for type 36, value kind for 38,
// presence of a default text for 37 and 43), marked shared, in which case
// `value` is freed; else `value` itself, entered for later comparisons.
// Values of other types and unresolved placeholders are never shared.
CompiledExpr* gfSynLinkAttrValue(CompileContext* ctx, CompiledExpr* value);

// The shared mark of the root types that have one (integer, text, display
// format, mouse pointer), or null for the others.
int16_t* gfSynSharedMark(CompiledExpr* value);

// gfSynAttrValue followed by gfSynLinkAttrValue, for integer values with an
// axis mark (0 none, 1 horizontal, 2 vertical) set before sharing.
CompiledExpr* gfSynSharedValue(CompileContext* ctx, int* error, uint16_t rootType, int16_t axis);

// A sort written as text that can only be parsed once every name is known:
// a one-key list (ascending) whose key is a constant string holding `text`,
// marked unresolved, in the report's heap. The list carries `position`, where
// the text was read, for the error when it never parses (gfSynSortPosition).
// Null only when memory failed.
SortKeyList* gfSynUnresolvedSort(CompileContext* ctx, const char* text, SourcePosition position);

// The position an unresolved sort of gfSynUnresolvedSort carries.
SourcePosition gfSynSortPosition(const SortKeyList* sort);

// True when `value` is a placeholder the compiler made for a text it could
// not compile yet.
bool gfSynIsUnresolved(const CompiledExpr* value);

// Compiles the raw band values once (and clears the bands-pending flag):
// each band's colour as an integer value and pointer as a mouse-pointer
// value (default form, shared), the report pointer as a mouse-pointer value,
// and each table column's compute text as a value of any type (no default
// form; a number gets the number null as default), the column taking the
// type and length of its value.
void gfSynCompileBandValues(CompileContext* ctx);
