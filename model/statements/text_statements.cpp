// The TEXT, GROUPBOX, BUTTON and BITMAP statements: objects that show a
// fixed text or picture, the first three with a font and a background pair.
#include "expr/tree/expr_tree.h"
#include "model/statements/object_statements.h"
#include "model/statements/object_syntax.h"
#include "model/syntax/keyword_tables.h"

namespace {

// Pairs the keyword table of the statement with the ids of those attributes that
// gfSynReadObjectAttributes can handle for several kinds of object. Ids that a kind lacks are
// simply not named here and keep their default. Text is the one kind below that names
// heightAutosize. Designated initializers must stay in the order in which the fields are declared.
constexpr ObjectSyntax kTextSyntax{
    &TextKeywords,
    {.name = KW_TEXT_NAME, .tag = KW_TEXT_TAG, .pointer = KW_TEXT_POINTER, .visible = KW_TEXT_VISIBLE,
     .band = KW_TEXT_BAND, .moveable = KW_TEXT_MOVEABLE, .resizeable = KW_TEXT_RESIZEABLE,
     .slideLeft = KW_TEXT_SLIDELEFT, .slideUp = KW_TEXT_SLIDEUP, .hideSnaked = KW_TEXT_HIDESNAKED,
     .heightAutosize = KW_TEXT_HEIGHT_AUTOSIZE, .attributes = KW_TEXT_ATTRIBUTES, .type = KW_TEXT_TYPE}};

// Group boxes name rightToLeft, which the other three leave out, and have no heightAutosize.
constexpr ObjectSyntax kGroupBoxSyntax{
    &GroupBoxKeywords,
    {.name = KW_GROUPBOX_NAME, .tag = KW_GROUPBOX_TAG, .pointer = KW_GROUPBOX_POINTER,
     .visible = KW_GROUPBOX_VISIBLE, .band = KW_GROUPBOX_BAND, .moveable = KW_GROUPBOX_MOVEABLE,
     .resizeable = KW_GROUPBOX_RESIZEABLE, .slideLeft = KW_GROUPBOX_SLIDELEFT, .slideUp = KW_GROUPBOX_SLIDEUP,
     .hideSnaked = KW_GROUPBOX_HIDESNAKED, .rightToLeft = KW_GROUPBOX_RIGHTTOLEFT,
     .attributes = KW_GROUPBOX_ATTRIBUTES, .type = KW_GROUPBOX_TYPE}};

constexpr ObjectSyntax kButtonSyntax{
    &ButtonKeywords,
    {.name = KW_BUTTON_NAME, .tag = KW_BUTTON_TAG, .pointer = KW_BUTTON_POINTER, .visible = KW_BUTTON_VISIBLE,
     .band = KW_BUTTON_BAND, .moveable = KW_BUTTON_MOVEABLE, .resizeable = KW_BUTTON_RESIZEABLE,
     .slideLeft = KW_BUTTON_SLIDELEFT, .slideUp = KW_BUTTON_SLIDEUP, .hideSnaked = KW_BUTTON_HIDESNAKED,
     .attributes = KW_BUTTON_ATTRIBUTES, .type = KW_BUTTON_TYPE}};

constexpr ObjectSyntax kBitmapSyntax{
    &BitmapKeywords,
    {.name = KW_BITMAP_NAME, .tag = KW_BITMAP_TAG, .pointer = KW_BITMAP_POINTER, .visible = KW_BITMAP_VISIBLE,
     .band = KW_BITMAP_BAND, .moveable = KW_BITMAP_MOVEABLE, .resizeable = KW_BITMAP_RESIZEABLE,
     .slideLeft = KW_BITMAP_SLIDELEFT, .slideUp = KW_BITMAP_SLIDEUP, .hideSnaked = KW_BITMAP_HIDESNAKED,
     .attributes = KW_BITMAP_ATTRIBUTES, .type = KW_BITMAP_TYPE}};

// These ids are matched by position, in the order x, y, width, height. The ObjectGeometry in each
// parser lists its targets in the same order, so swapping two entries here would store a value in
// the wrong field.
constexpr GeometryIds kTextGeometry{KW_TEXT_X, KW_TEXT_Y, KW_TEXT_WIDTH, KW_TEXT_HEIGHT};
constexpr GeometryIds kGroupBoxGeometry{KW_GROUPBOX_X, KW_GROUPBOX_Y, KW_GROUPBOX_WIDTH, KW_GROUPBOX_HEIGHT};
constexpr GeometryIds kButtonGeometry{KW_BUTTON_X, KW_BUTTON_Y, KW_BUTTON_WIDTH, KW_BUTTON_HEIGHT};
constexpr GeometryIds kBitmapGeometry{KW_BITMAP_X, KW_BITMAP_Y, KW_BITMAP_WIDTH, KW_BITMAP_HEIGHT};

}  // namespace

// Collects the attributes in local records first and stores an object only when the whole
// statement has been read and checked. Returns 1 when an attribute fails or a required one is
// absent, and otherwise the result of gfSynFinishObject. The other three parsers follow the same
// steps.
int gfSynParseText(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  // The empty braces clear the record, so an attribute that was not written can be told from one
  // that was. The null check on the text below relies on this.
  TextObject parts{};
  FontSpec font{};
  // The geometry holds pointers into parts, so a value read through it lands there directly, and
  // parts must outlive it.
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  // Background and font attributes reach this statement through the draft. The background is
  // written straight into parts, while the font gathers in a local description that is turned into
  // a font later.
  draft.background = &parts.background;
  draft.font = &font;
  const int result = gfSynReadObjectAttributes(ctx, kTextSyntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, kTextGeometry, id);
    // The result has three cases: negative means the id is no geometry attribute and the switch
    // should try it, 1 means the value was read, and 0 means that reading failed, which refuses
    // the attribute.
    if (read >= 0) return read == 1;
    switch (id) {
      case KW_TEXT_COLOR: return gfSynIntValue(ctx, &parts.color);
      case KW_TEXT_ALIGNMENT: return gfSynIntValue(ctx, &parts.alignment);
      case KW_TEXT_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_TEXT_TEXT: return gfSynStringValue(ctx, &parts.text);
      default: return false;
    }
  });
  // Text is required here, while group boxes and buttons may go without it. All four kinds need a
  // complete geometry.
  if (result != 0 || !geometry.complete() || parts.text == nullptr) return 1;
  // The font can only be made once all attributes are read, since its parts may come in any order.
  // It must be in parts before the object is stored from them.
  parts.font = gfSynMakeFont(ctx, &font);
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_TEXT, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}

// Works like gfSynParseText, but a missing text is accepted and leaves the field null.
int gfSynParseGroupBox(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  GroupBoxObject parts{};
  FontSpec font{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  draft.background = &parts.background;
  draft.font = &font;
  const int result = gfSynReadObjectAttributes(ctx, kGroupBoxSyntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, kGroupBoxGeometry, id);
    if (read >= 0) return read == 1;
    switch (id) {
      case KW_GROUPBOX_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_GROUPBOX_COLOR: return gfSynIntValue(ctx, &parts.color);
      case KW_GROUPBOX_TEXT: return gfSynStringValue(ctx, &parts.text);
      default: return false;
    }
  });
  if (result != 0 || !geometry.complete()) return 1;
  parts.font = gfSynMakeFont(ctx, &font);
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_GROUPBOX, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}

// Works like gfSynParseText with a longer list of own attributes. Neither a text nor a file name
// is required, so a button with only its geometry is accepted.
int gfSynParseButton(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  ButtonObject parts{};
  FontSpec font{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  draft.background = &parts.background;
  draft.font = &font;
  const int result = gfSynReadObjectAttributes(ctx, kButtonSyntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, kButtonGeometry, id);
    if (read >= 0) return read == 1;
    switch (id) {
      case KW_BUTTON_ACTION: return gfSynIntValue(ctx, &parts.action);
      case KW_BUTTON_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_BUTTON_COLOR: return gfSynIntValue(ctx, &parts.color);
      case KW_BUTTON_HTEXTALIGN: return gfSynIntValue(ctx, &parts.horizontalTextAlign);
      case KW_BUTTON_VTEXTALIGN: return gfSynIntValue(ctx, &parts.verticalTextAlign);
      case KW_BUTTON_TRANSPARENTCOLOR: return gfSynIntValue(ctx, &parts.transparentColor);
      case KW_BUTTON_ROTATION: return gfSynIntValue(ctx, &parts.rotation);
      case KW_BUTTON_PAGE: return gfSynIntValue(ctx, &parts.page);
      case KW_BUTTON_FILENAME: return gfSynStringValue(ctx, &parts.fileName);
      case KW_BUTTON_TEXT: return gfSynStringValue(ctx, &parts.text);
      // Both yes/no attributes share one flag word, each with its own bit, so setting one must
      // leave the other as it was.
      case KW_BUTTON_DEFAULTPICTURE: return gfSynBooleanFlag(ctx, &parts.flags, BUTTONFLAG_DEFAULT_PICTURE);
      case KW_BUTTON_SUPPRESSEVENTPROCESSING: return gfSynBooleanFlag(ctx, &parts.flags, BUTTONFLAG_SUPPRESS_EVENTS);
      default: return false;
    }
  });
  if (result != 0 || !geometry.complete()) return 1;
  parts.font = gfSynMakeFont(ctx, &font);
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_BUTTON, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}

// A picture has no font and no background pair, so the draft gets neither pointer and no font is
// made before the object is stored. A missing file name is accepted; only the geometry is
// required.
int gfSynParseBitmap(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  BitmapObject parts{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  const int result = gfSynReadObjectAttributes(ctx, kBitmapSyntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, kBitmapGeometry, id);
    if (read >= 0) return read == 1;
    switch (id) {
      case KW_BITMAP_FILENAME: return gfSynStringValue(ctx, &parts.fileName);
      case KW_BITMAP_STRETCH: return gfSynIntValue(ctx, &parts.stretch);
      case KW_BITMAP_INVERT: return gfSynIntValue(ctx, &parts.invert);
      case KW_BITMAP_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_BITMAP_TRANSPARENTCOLOR: return gfSynIntValue(ctx, &parts.transparentColor);
      case KW_BITMAP_ROTATION: return gfSynIntValue(ctx, &parts.rotation);
      case KW_BITMAP_PAGE: return gfSynIntValue(ctx, &parts.page);
      default: return false;
    }
  });
  if (result != 0 || !geometry.complete()) return 1;
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_BITMAP, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}
