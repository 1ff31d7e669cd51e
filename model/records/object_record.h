// Report objects: the common head every object begins with, the object kinds
// and flags, and each kind's record (the head followed by the kind's own part),
// with the edit-style records a column object points to. The graph object has
// its own header.
#pragma once

#include <cstdint>

#include "model/records/attribute_records.h"
#include "model/records/foreign_types.h"

struct BandRecord;
struct ReportObject;

enum ObjectKind : int16_t {
  KIND_BITMAP = 0,
  KIND_COLUMN = 1,
  KIND_COMPUTE = 2,
  KIND_ELLIPSE = 3,
  KIND_LINE = 4,
  KIND_RECTANGLE = 5,
  KIND_ROUNDRECTANGLE = 6,
  KIND_TEXT = 7,
  KIND_TABLEBLOB = 8,
  KIND_GRAPH = 9,
  KIND_CROSSTAB = 10,  // kept in the foreground band, never painted
  KIND_REPORT = 11,    // nested report
  KIND_OLE = 12,
  KIND_BUTTON = 13,
  KIND_GROUPBOX = 14,
};
constexpr int OBJECT_KIND_COUNT = 15;

// Bits of ObjectRecord::flags (its low byte is flags byte A, its high byte B).
constexpr uint16_t OBJFLAG_RIGHTTOLEFT = 0x0010;
constexpr uint16_t OBJFLAG_WIDTH_AUTOSIZE = 0x0020;
constexpr uint16_t OBJFLAG_HIDESNAKED = 0x0040;
constexpr uint16_t OBJFLAG_SLIDEUP_DIRECTLY_ABOVE = 0x0080;
constexpr uint16_t OBJFLAG_SLIDEUP_ALL_ABOVE = 0x0100;
constexpr uint16_t OBJFLAG_SLIDELEFT = 0x0200;
constexpr uint16_t OBJFLAG_SIZETODISPLAY = 0x0400;  // does not widen the report
constexpr uint16_t OBJFLAG_HEIGHT_AUTOSIZE = 0x0800;
constexpr uint16_t OBJFLAG_GENERATED = 0x1000;  // not written by the source writer
constexpr uint16_t OBJFLAG_MOVEABLE = 0x2000;
constexpr uint16_t OBJFLAG_RESIZEABLE = 0x4000;

struct ObjectRecord {
  ObjectRecord* next;  // links in the band's object list
  ObjectRecord* previous;
  char* name;  // lower-cased, or null
  CompiledExpr* visible;
  BandRecord* band;
  CompiledExpr* tag;
  CompiledExpr* pointer;
  ObjectLayout* layout;
  int16_t kind;  // an ObjectKind
  uint16_t flags;
};

// The kind record of `object` when the object is of that kind, else null.
template <typename KindRecord>
KindRecord* objectAs(ObjectRecord* object) {
  if (object == nullptr || !KindRecord::isKind(object->kind)) return nullptr;
  return reinterpret_cast<KindRecord*>(object);
}

template <typename KindRecord>
const KindRecord* objectAs(const ObjectRecord* object) {
  return objectAs<KindRecord>(const_cast<ObjectRecord*>(object));
}

struct BitmapObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_BITMAP; }
  ObjectRecord head;
  CompiledExpr* fileName;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* stretch;
  CompiledExpr* invert;
  CompiledExpr* border;
  CompiledExpr* transparentColor;
  CompiledExpr* rotation;
  CompiledExpr* page;
  ImageObject* cachedPicture;
};

// Edit-style codes, the low byte of ColumnObject::editStyle.
constexpr uint32_t EDITSTYLE_EDIT = 1;
constexpr uint32_t EDITSTYLE_DDLB = 2;
constexpr uint32_t EDITSTYLE_CHECKBOX = 4;
constexpr uint32_t EDITSTYLE_RADIOBUTTONS = 8;
constexpr uint32_t EDITSTYLE_DDGF = 16;
constexpr uint32_t EDITSTYLE_EDITMASK = 32;
constexpr uint32_t EDITSTYLE_CODE_MASK = 0x000000FF;

struct EditStyleEdit {
  CompiledExpr* format;
  int16_t focusRectangle;
};

struct EditStyleCheckBox {
  char* text;
  char* on;
  char* off;
  char* other;
};

struct EditStyleDropDownReport {
  char* reportName;
  char* displayColumn;
  char* dataColumn;
  int16_t percentWidth;
  int16_t lines;
  int16_t reserved[2];
};

struct EditStyleEditMask {
  CompiledExpr* mask;
  char* spinRange;
  int16_t focusRectangle;
  int16_t spinIncrement;
};

// Bits of ColumnObject::flagsC.
constexpr uint8_t COLFLAG_MULTILINE = 0x02;
constexpr uint8_t COLFLAG_LINEREMOVE = 0x04;
constexpr uint8_t COLFLAG_CROSSTAB_REPEAT = 0x10;
constexpr uint8_t COLFLAG_BITMAP = 0x20;  // shown as a bitmap
constexpr uint8_t COLFLAG_CRITERIA_OVERRIDE_EDIT = 0x40;
constexpr uint8_t COLFLAG_CRITERIA_REQUIRED = 0x80;

// The tab sequence of a column object that is no tab stop: one written as
// 0, a computed column's, or one outside the detail band.
constexpr int16_t GF_NO_TAB_STOP = 32766;

struct ColumnObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_COLUMN; }
  ObjectRecord head;
  FontSpec* font;
  BackgroundPair background;
  CompiledExpr* color;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;  // no axis mark
  CompiledExpr* alignment;
  CompiledExpr* border;
  CompiledExpr* format;
  CompiledExpr* protect;
  int32_t rowInDetail;  // 0-based
  int16_t columnId;     // index of its TableColumn
  int16_t tabSequence;  // GF_NO_TAB_STOP when 0 or when the column is computed
  // The edit-style code in the low byte, the style's option flags in the high
  // 16 bits (flags byte E1 in bits 16 to 23, E2 in bits 24 to 31).
  uint32_t editStyle;
  char* editName;
  union {  // chosen by the edit-style code; null for the other styles
    EditStyleEdit* edit;
    EditStyleCheckBox* checkBox;
    EditStyleDropDownReport* dropDownReport;
    EditStyleEditMask* editMask;
  };
  int16_t editLimit;  // at most 32000
  // The control's edit slot the column is edited with, counted from 1 (0:
  // none), so that a record made zeroed has no slot.
  int16_t editSlotNumber;
  int16_t imeMode;
  uint8_t accelerator;
  uint8_t flagsC;
};

struct ComputeObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_COMPUTE; }
  ObjectRecord head;
  FontSpec* font;
  BackgroundPair background;
  CompiledExpr* color;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;  // no axis mark in rich-text reports
  CompiledExpr* format;
  CompiledExpr* expression;
  CompiledExpr* alignment;
  CompiledExpr* border;
  int16_t computeNumber;
  int16_t crosstabRepeat;
  int16_t lineRemove;
  int16_t multiline;
};

// The part shared by ellipses, rectangles and round rectangles.
struct ShapeParts {
  PenSpec pen;
  BrushSpec brush;
  BackgroundPair background;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
};

struct EllipseObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_ELLIPSE; }
  ObjectRecord head;
  ShapeParts shape;
};

struct RectangleObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_RECTANGLE; }
  ObjectRecord head;
  ShapeParts shape;
};

struct RoundRectangleObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_ROUNDRECTANGLE; }
  ObjectRecord head;
  ShapeParts shape;
  CompiledExpr* ellipseHeight;
  CompiledExpr* ellipseWidth;
};

struct LineObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_LINE; }
  ObjectRecord head;
  BackgroundPair background;
  PenSpec pen;
  CompiledExpr* x1;
  CompiledExpr* y1;
  CompiledExpr* x2;
  CompiledExpr* y2;
};

struct TextObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_TEXT; }
  ObjectRecord head;
  FontSpec* font;
  BackgroundPair background;
  CompiledExpr* color;
  CompiledExpr* alignment;
  CompiledExpr* border;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* text;
};

struct TableBlobObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_TABLEBLOB; }
  ObjectRecord head;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  char* table;
  char* keyClause;
  CompiledExpr* templateName;
  CompiledExpr* oleClass;
  CompiledExpr* clientName;
  CompiledExpr* border;
  int16_t columnId;
};

// The crosstab definition: always in the foreground band, never painted.
struct CrosstabDefinition {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_CROSSTAB; }
  ObjectRecord head;
  CompiledExpr* columns;  // lists of expressions
  CompiledExpr* rows;
  CompiledExpr* values;
  char* sourceNames;
  // The report's aggregate count before and after linking the values.
  int32_t aggregatesBefore;
  int32_t aggregatesAfter;
  uint8_t crosstabOnly;
  uint8_t dynamic;
};

// Bits of NestedReportObject::flags.
constexpr uint16_t NESTFLAG_NEWPAGE = 0x8000;
constexpr uint16_t NESTFLAG_TRAIL_FOOTER = 0x4000;

struct NestedReportObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_REPORT; }
  ObjectRecord head;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* border;
  char* criteria;
  char* dataObject;
  int32_t ownerRow;  // the parent row whose state owns the child instance, -1 none
  ExpressionList* nestArguments;
  int16_t number;  // within its band kind
  uint16_t flags;
};

// Bits of OleObject::flags.
constexpr uint16_t OLEFLAG_BINARY_INDEX = 0x4000;  // the binary index is nonzero

struct OleObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_OLE; }
  ObjectRecord head;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* border;
  CompiledExpr* groupBy;  // lists of expressions
  CompiledExpr* target;
  OleSavedData* savedData;  // read from the report file's OLE stream
  OleObjectInstance* instance;
  ReportObject* owner;
  int32_t activation;
  int32_t displayType;
  int32_t contentsAllowed;
  int32_t linkUpdateOptions;
  int32_t binaryIndex;
  int32_t aggregatesBefore;
  int32_t aggregatesAfter;
  OleRuntimeState* runtime;
  int16_t range;
  uint16_t flags;
  char* clientName;
  OleTypeData* typeData;  // its form depends on `type`
  int16_t type;
};

// Bits of ButtonObject::flags.
constexpr uint8_t BUTTONFLAG_DEFAULT_PICTURE = 0x80;
constexpr uint8_t BUTTONFLAG_SUPPRESS_EVENTS = 0x40;

struct ButtonObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_BUTTON; }
  ObjectRecord head;
  FontSpec* font;
  BackgroundPair background;
  CompiledExpr* color;
  CompiledExpr* action;
  CompiledExpr* border;
  CompiledExpr* verticalTextAlign;
  CompiledExpr* horizontalTextAlign;
  CompiledExpr* fileName;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* text;
  CompiledExpr* transparentColor;
  CompiledExpr* rotation;
  CompiledExpr* page;
  ImageObject* cachedPicture;
  uint8_t flags;
};

struct GroupBoxObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_GROUPBOX; }
  ObjectRecord head;
  FontSpec* font;
  BackgroundPair background;
  CompiledExpr* color;
  CompiledExpr* border;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* text;
};
