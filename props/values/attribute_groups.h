// Storing attribute values in objects: the replace step every setter runs,
// the setters of the four attribute groups many object kinds share (font,
// pen, brush, background), the repaint of an object, the widening of the
// report when an object grows to the right, and the new choice of the mouse
// cursor after a pointer changed.
#pragma once

#include <cstdint>

struct BackgroundPair;
struct BrushSpec;
struct CompiledExpr;
struct FontSpec;
struct FontValues;
struct ModifyContext;
struct ObjectRecord;
struct PenSpec;

// Repaints `object` for every visible row.
void gfModInvalidateObject(ModifyContext* context, ObjectRecord* object);

// Puts `value` in `*slot` of `object`: repaints the object, frees the old
// value, stores the new one, repaints again and registers the object's
// expression dependencies anew from all its current values.
void gfModReplaceValue(ModifyContext* context, ObjectRecord* object, CompiledExpr** slot, CompiledExpr* value);

// The group setters take the attribute text (such as "font.height"), parse
// the value after the "=" and store it. They return -1 when the attribute
// is not one of the group's, 0 when the value was wrong (nothing changed)
// and 1 when it was stored.
int gfModSetPenAttr(ModifyContext* context, ObjectRecord* object, PenSpec* pen, const char* attribute);
int gfModSetBrushAttr(ModifyContext* context, ObjectRecord* object, BrushSpec* brush, const char* attribute);
// A column's background change also queues the column for an edit-control
// rebuild.
int gfModSetBackgroundAttr(ModifyContext* context, ObjectRecord* object, BackgroundPair* background,
                           const char* attribute);

// The font setter returns the font record the object must keep from now on:
// `font` itself, or, when `font` is shared with other objects, a private copy
// of it made before the change (its values carry the shared mark, so that
// replacing one of them in the copy never frees the value the shared record
// still uses). `status` is set as the other group setters' results.
FontSpec* gfModSetFontAttr(ModifyContext* context, ObjectRecord* object, FontSpec* font, const char* attribute,
                           int* status);

// Puts a column object on the call's list of columns whose edit controls
// are built again after the run, once; nothing for other kinds or while the
// statements address a crosstab's source report.
void gfModQueueEditRebuild(ModifyContext* context, ObjectRecord* object);

// 1 when `object` is on that list, else 0.
int gfModEditRebuildQueued(ModifyContext* context, const ObjectRecord* object);

// The slot of `values` that the font group's keyword id names.
CompiledExpr** gfModFontValueSlot(FontValues& values, int16_t id);

// After an object's x, width or border changed: the right edge (x + width +
// the border's extra width) widens the report when it lies past the report's
// width, and the scroll bars are then updated. The report never narrows.
void gfModWidenReport(ModifyContext* context, const CompiledExpr* x, const CompiledExpr* width,
                      const CompiledExpr* border);

// The same for a line, whose right edge is the larger of x1 and x2.
void gfModWidenReportForLine(ModifyContext* context, const CompiledExpr* x1, const CompiledExpr* x2);

// Lets the control choose the mouse cursor again for where the mouse is now.
void gfModRefreshCursor(ModifyContext* context);
