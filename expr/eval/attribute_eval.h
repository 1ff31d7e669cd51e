// Attribute expressions: the typed wrappers through which painting, layout,
// the control and the graph and OLE layers read an object's attributes for
// the control's evaluation row (defaults for nulls, values cached in the
// root, report units turned into pixels, format texts compiled, pointer
// names turned into cursors), and the plain and display text of a value.
#pragma once

#include <cstdint>

#include "expr/tree/expr_tree.h"
#include "platform/win_types.h"

struct ObjectRecord;

// Every wrapper takes the control first, evaluates the root's tree for the
// control's evaluation row, caches the value in the root and, when the root
// has no tree, clears its re-evaluate flag so that callers read the cache
// from then on. A null root gives 0 (or what each entry says).

// Root 34: 1 or 0; null takes the root's default.
int16_t gfEvalBoolean(ReportObject* report, CompiledExpr* root);

// Root 35; null takes the root's default.
double gfEvalNumber(ReportObject* report, CompiledExpr* root);

// Root 36 truncated to 32 bits; null takes the root's default. A root with
// an axis holds report units and answers pixels of that axis.
int32_t gfEvalInteger(ReportObject* report, CompiledExpr* root);

// The default of root 36 only, converted like gfEvalInteger; the cache is
// left alone.
int32_t gfEvalIntegerDefault(ReportObject* report, CompiledExpr* root);

// Root 40 or 41; a value without the root's part (the time of root 40, the
// date of root 41) takes the default. A null root gives the null value.
DateTimeValue gfEvalDateTime(ReportObject* report, CompiledExpr* root);

// Root 37: the text cached in the root (the default text for null), owned by
// the root and valid until the root is evaluated again; null when there is
// none.
const char* gfEvalString(ReportObject* report, CompiledExpr* root);

// Root 38: the value (or default) text compiled as a display format for the
// root's column type, cached in the root. The texts [currency], [shortdate]
// and [longdate] are compiled again at every use, so that they follow the
// locale settings.
DisplayFormat* gfResolveFormatKeyword(ReportObject* report, CompiledExpr* root);

// Root 43: the cursor its pointer name stands for: a stock name ("ARROW!",
// "HOURGLASS!", ... in any case), else a cursor file that the untrusted
// content policy allows, each cached in the control's cursor list. A null
// root, a null name or a name that gives no cursor answers the window
// class's cursor.
HCURSOR gfEvalPointer(ReportObject* report, CompiledExpr* root);

// The plain text of any root's value for the evaluation row (clamped to the
// last row), in a new piece of the control's pool that the caller frees:
// "true"/"false", numbers and dates in the control's default formats,
// strings as they are, the empty text for other roots.
char* gfValueToText(ReportObject* report, CompiledExpr* root);

// The text of a compute object's value for the evaluation row (clamped to
// the last row) in its display format, in a new piece of at least 1024
// bytes of the control's pool that the caller frees; the colour the format's
// section names (0 for none) goes to `colour`.
char* gfValueToDisplayText(ReportObject* report, ObjectRecord* object, COLORREF* colour);
