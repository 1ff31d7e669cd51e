// The replace step and the group setters. A setter parses first and changes
// nothing when the value is wrong; a stored value is followed by the repaint
// of the object and the renewal of its expression dependencies, so that a
// changed column repaints the objects that read it.
#include "props/values/attribute_groups.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/attribute_records.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/statements/object_placement.h"
#include "model/syntax/keyword_tables.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "props/modify_context.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "render/gdi_cache/cache_entries.h"
#include "render/units.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The result is negative when the attribute is not in the group's table; the setters turn that
// into -1 before they parse anything.
int16_t groupId(const KeywordTable& table, const char* attribute) {
  return findKeyword(attribute, table.entries, table.count);
}

// The old registrations go first, and the new ones are made from the values the object holds now,
// so this must run after the new value is in its slot.
void renewDependencies(ModifyContext* context, ObjectRecord* object) {
  gfExprRemoveDependencies(context->report, object);
  gfRegisterObjectDependencies(context->report, object);
}

// Stores a group value without the repaint before it, as the background,
// brush and font setters do.
void storeGroupValue(ModifyContext* context, ObjectRecord* object, CompiledExpr** slot, CompiledExpr* value) {
  // The old value is freed while the slot still points to it; after the assignment nothing here
  // could reach it.
  gfModFreeAttrValue(context, *slot);
  *slot = value;
  gfModInvalidateObject(context, object);
  renewDependencies(context, object);
}

// Only integer and string roots are marked; a value with another root passes through unchanged.
void markShared(CompiledExpr* value) {
  if (auto* integer = exprRootAs<IntegerRoot>(value)) integer->shared = 1;
  if (auto* text = exprRootAs<StringRoot>(value)) text->shared = 1;
}

// A private copy of a shared font record in the report's heap, under the
// report's own tag, holding the same values, each marked shared.
FontSpec* privateFont(ModifyContext* context, const FontSpec* shared) {
  ReportObject* report = context->report;
  // The report's tag, not the call's mark, because the object keeps this record after the call's
  // temporaries are freed.
  auto* copy = static_cast<FontSpec*>(shPoolAlloc(report->heap, sizeof(FontSpec), report->allocTag));
  if (copy == nullptr) return nullptr;
  // Zeroing leaves the copy's own shared field at 0, so the next change to this font works on it
  // directly. Anything not copied below also starts at zero.
  std::memset(static_cast<void*>(copy), 0, sizeof(FontSpec));
  // Only the pointers are copied, so both records now use the same value objects.
  copy->values = shared->values;
  copy->dynamic = shared->dynamic;
  copy->widthRatio = shared->widthRatio;
  FontValues& v = copy->values;
  // The marks land on values that the original record uses too. A value field added to FontValues
  // has to be listed here as well, or replacing it in the copy could free what the original still
  // reads.
  for (CompiledExpr* value : {v.charset, v.face, v.family, v.height, v.italic, v.pitch, v.strikethrough, v.weight,
                              v.width, v.underline, v.orientation, v.escapement}) {
    if (value != nullptr) markShared(value);
  }
  return copy;
}

}  // namespace

int gfModEditRebuildQueued(ModifyContext* context, const ObjectRecord* object) {
  ShList* list = context->editRebuildList;
  // The list itself holds the position of the walk, so code inside the loop must not start another
  // walk over it. Objects are compared by address.
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    if (item == object) return 1;
  }
  return 0;
}

void gfModQueueEditRebuild(ModifyContext* context, ObjectRecord* object) {
  if (object->kind != KIND_COLUMN || context->crosstabReport != nullptr) return;
  // The list is made on first need and under the call's mark, so it lasts only as long as the
  // call's temporaries.
  if (context->editRebuildList == nullptr) context->editRebuildList = shListCreate(context->heap, context->mark);
  if (gfModEditRebuildQueued(context, object) == 0) shListAppend(context->editRebuildList, object);
}

// Any id not listed gives the face slot, including a negative one, so callers must have refused an
// unknown attribute first.
CompiledExpr** gfModFontValueSlot(FontValues& values, int16_t id) {
  switch (id) {
    case KW_FONT_HEIGHT: return &values.height;
    case KW_FONT_WIDTH: return &values.width;
    case KW_FONT_WEIGHT: return &values.weight;
    case KW_FONT_ITALIC: return &values.italic;
    case KW_FONT_UNDERLINE: return &values.underline;
    case KW_FONT_STRIKETHROUGH: return &values.strikethrough;
    case KW_FONT_CHARSET: return &values.charset;
    case KW_FONT_PITCH: return &values.pitch;
    case KW_FONT_FAMILY: return &values.family;
    case KW_FONT_ESCAPEMENT: return &values.escapement;
    case KW_FONT_ORIENTATION: return &values.orientation;
    default: return &values.face;
  }
}

namespace {

// The constant value of an integer attribute (its default when it is an
// expression), 0 for none.
int32_t constantOf(const CompiledExpr* value) {
  const auto* integer = exprRootAs<IntegerRoot>(value);
  return integer != nullptr ? integer->defaultValue : 0;
}

void widenTo(ModifyContext* context, int32_t rightEdge) {
  ReportObject* report = context->report;
  // An edge exactly at the width changes nothing. The flag is only ever set here, so one widening
  // among several statements is enough to keep it at 1.
  if (report->reportWidth >= rightEdge) return;
  report->reportWidth = rightEdge;
  context->updateScrollBars = 1;
}

}  // namespace

void gfModInvalidateObject(ModifyContext* context, ObjectRecord* object) {
  gfExprInvalidateObject(context->report, object, -1, 1);
}

void gfModReplaceValue(ModifyContext* context, ObjectRecord* object, CompiledExpr** slot, CompiledExpr* value) {
  // The first repaint needs the old values, since it covers the place the object is leaving; the
  // one after the store covers where it is now. An object moved from x 8 to x 200 would otherwise
  // leave its old image behind.
  gfModInvalidateObject(context, object);
  gfModFreeAttrValue(context, *slot);
  *slot = value;
  gfModInvalidateObject(context, object);
  renewDependencies(context, object);
}

int gfModSetBackgroundAttr(ModifyContext* context, ObjectRecord* object, BackgroundPair* background,
                           const char* attribute) {
  const int16_t id = groupId(BackgroundKeywords, attribute);
  if (id < 0) return -1;
  // Parsing comes before any change, so a wrong value returns 0 with the old one still in its
  // slot. The other setters keep the same order.
  CompiledExpr* value = gfModParseAxisInteger(context, AXIS_NONE);
  if (value == nullptr) return 0;
  storeGroupValue(context, object, id == KW_BACKGROUND_COLOR ? &background->color : &background->mode, value);
  gfModQueueEditRebuild(context, object);
  return 1;
}

int gfModSetPenAttr(ModifyContext* context, ObjectRecord* object, PenSpec* pen, const char* attribute) {
  const int16_t id = groupId(PenKeywords, attribute);
  if (id < 0) return -1;
  // Only the width is a length and is parsed along the horizontal axis; style and color are plain
  // numbers.
  CompiledExpr* value = gfModParseAxisInteger(context, id == KW_PEN_WIDTH ? AXIS_HORIZONTAL : AXIS_NONE);
  if (value == nullptr) return 0;
  CompiledExpr** slot = id == KW_PEN_STYLE ? &pen->style : id == KW_PEN_WIDTH ? &pen->width : &pen->color;
  gfModReplaceValue(context, object, slot, value);
  // The pen the record kept is for the old values: painting makes a new one.
  gfPaintReleasePen(pen);
  return 1;
}

int gfModSetBrushAttr(ModifyContext* context, ObjectRecord* object, BrushSpec* brush, const char* attribute) {
  const int16_t id = groupId(BrushKeywords, attribute);
  if (id < 0) return -1;
  CompiledExpr* value = gfModParseAxisInteger(context, AXIS_NONE);
  if (value == nullptr) return 0;
  // Released only once the new value is known to be good, so a wrong value leaves the brush the
  // record kept in use.
  gfPaintReleaseBrush(brush);
  storeGroupValue(context, object, id == KW_BRUSH_COLOR ? &brush->color : &brush->hatch, value);
  return 1;
}

FontSpec* gfModSetFontAttr(ModifyContext* context, ObjectRecord* object, FontSpec* font, const char* attribute,
                           int* status) {
  const int16_t id = groupId(FontKeywords, attribute);
  // An object without a font record is answered like a foreign attribute, and the null pointer is
  // handed back.
  if (id < 0 || font == nullptr) {
    *status = -1;
    return font;
  }
  // The copy is made before the value is parsed, so the caller must keep the returned record
  // whatever the status says.
  if (font->shared != 0) {
    FontSpec* copy = privateFont(context, font);
    if (copy == nullptr) {
      *status = 0;
      return font;
    }
    font = copy;
  }
  int error = 0;
  CompiledExpr* value = nullptr;
  // The face is the only string in the group. The other attributes are integers, whose parser
  // reports failure by a null value alone, so error is derived from that to share one check below.
  if (id == KW_FONT_FACE) {
    value = gfModParseValue(context, &error, ROOT_STRING);
  } else {
    value = gfModParseAxisInteger(context, id == KW_FONT_WIDTH ? AXIS_HORIZONTAL : AXIS_NONE);
    error = value == nullptr ? 1 : 0;
  }
  if (error != 0 || value == nullptr) {
    *status = 0;
    return font;
  }
  gfPaintReleaseFont(font);
  storeGroupValue(context, object, gfModFontValueSlot(font->values, id), value);
  *status = 1;
  return font;
}

void gfModWidenReport(ModifyContext* context, const CompiledExpr* x, const CompiledExpr* width,
                      const CompiledExpr* border) {
  // The border's allowance is in pixels and has to be converted to the report's units before it
  // can be added to x and width.
  const int32_t extra = gfUnitsFromPixelsX(context->report, gfSynBorderAllowance(constantOf(border)));
  // An object placed at the far end of the 32-bit range widens the report
  // to that end, never past it.
  const int64_t right = int64_t{constantOf(x)} + constantOf(width) + extra;
  // The sum is made in 64 bits: x 2147483647 with width 100 gives 2147483747, which is cut to
  // 2147483647 instead of wrapping to a negative edge that would never widen the report.
  widenTo(context, static_cast<int32_t>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)));
}

void gfModWidenReportForLine(ModifyContext* context, const CompiledExpr* x1, const CompiledExpr* x2) {
  const int32_t first = constantOf(x1);
  const int32_t second = constantOf(x2);
  // A line may be drawn from right to left, so either end can be the right edge: 100 to 10 gives
  // 100.
  widenTo(context, first > second ? first : second);
}

void gfModRefreshCursor(ModifyContext* context) {
  const HWND window = context->report->window;
  // A report without a window has no cursor to choose.
  if (window == 0) return;
  POINT point{};
  GetCursorPos(&point);
  // GetCursorPos answers in screen coordinates, while the client rectangle starts at 0,0, so the
  // point is converted before the test.
  ScreenToClient(window, &point);
  RECT client{};
  GetClientRect(window, &client);
  // The message is sent only when the mouse is over the client area; elsewhere the cursor belongs
  // to another window or to the frame. It carries what Windows sends on a mouse move there, the
  // window, the hit code and the mouse message, so the usual handling picks the cursor.
  if (PtInRect(&client, point)) SendMessage(window, WM_SETCURSOR, window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}
