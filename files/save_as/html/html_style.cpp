// Cell styles of the HTML export: read from an object's attributes for the
// current row, and written once per distinct style as a CSS class.
#include "files/save_as/html/html_style.h"

#include <cstdio>

#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/color_values.h"
#include "platform/kernel/mul_div.h"
#include "render/gdi_cache/paint_select.h"
#include "render/units.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr uint32_t kTransparent = COLORVALUE_WINDOW_ALSO;
constexpr int kFixedPitch = 1;
constexpr int kBoldAbove = 500;

// The attributes of the kinds that stand in cells; all null for the others.
struct ObjectLook {
  FontSpec* font = nullptr;
  BackgroundPair* background = nullptr;
  CompiledExpr* color = nullptr;
  CompiledExpr* alignment = nullptr;
};

template <typename Kind>
ObjectLook lookOf(Kind* record, CompiledExpr* alignment) {
  return {record->font, &record->background, record->color, alignment};
}

ObjectLook lookOf(ObjectRecord* object) {
  switch (object->kind) {
    case KIND_COLUMN: {
      auto* column = objectAs<ColumnObject>(object);
      return lookOf(column, column->alignment);
    }
    case KIND_COMPUTE: {
      auto* compute = objectAs<ComputeObject>(object);
      return lookOf(compute, compute->alignment);
    }
    case KIND_TEXT: {
      auto* text = objectAs<TextObject>(object);
      return lookOf(text, text->alignment);
    }
    case KIND_BUTTON: {
      auto* button = objectAs<ButtonObject>(object);
      return lookOf(button, button->horizontalTextAlign);
    }
    default: return {};
  }
}

const char* familySuffix(int32_t family, int32_t pitch) {
  switch (family) {
    case 1:
    case 3: return ", serif";
    case 2: return ", sans-serif";
    case 4: return ", cursive";
    case 5: return ", fantasy";
    default: return pitch == kFixedPitch ? ", monospaced" : "";
  }
}

// Heights below 0 are point sizes; the others are report units, which are
// shown as the points they measure on the screen.
int32_t pointSize(ReportObject* report, int32_t height) {
  if (height < 0) return -height;
  const int dpi = report->screenDpiY > 0 ? report->screenDpiY : 96;
  return MulDiv(gfUnitsToPixelsY(report, height), 72, dpi);
}

std::string fontText(ReportObject* report, const FontValues& values) {
  char size[24];
  std::snprintf(size, sizeof size, "%li%s", static_cast<long>(pointSize(report, gfEvalInteger(report, values.height))),
                "pt");
  std::string text = size;
  const std::string face = gfCssFontName(gfEvalString(report, values.face));
  const char* suffix = familySuffix(gfEvalInteger(report, values.family), gfEvalInteger(report, values.pitch));
  // The font shorthand needs a family: with no face and no generic one
  // the text is left empty and no font is written.
  if (face.empty() && suffix[0] == '\0') return {};
  if (!face.empty()) text += " \"" + face + "\"";
  text += face.empty() ? suffix + 1 : suffix;
  return text;
}

void appendColour(const HtmlText& out, COLORREF colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02lx%02lx%02lx", static_cast<unsigned long>(GetRValue(colour)),
                static_cast<unsigned long>(GetGValue(colour)), static_cast<unsigned long>(GetBValue(colour)));
  out.append(text);
}

// The text that two equal styles share.
std::string styleKey(const HtmlCellStyle& style) {
  char fields[96];
  std::snprintf(fields, sizeof fields, "%u %u %u %lx %lx %u %u ", style.italic, style.underline, style.strikeout,
                static_cast<unsigned long>(style.textColor), static_cast<unsigned long>(style.backgroundColor),
                style.weight, style.alignment);
  return fields + style.fontText;
}

// An entry of the style table: its key text at its start, then its class.
struct StyleEntry {
  char* key;
  int32_t classNumber;
};

const void* entryKey(void* item) { return static_cast<StyleEntry*>(item)->key; }

void appendClass(const HtmlCellStyle& style, int32_t number, const HtmlText& out) {
  out.append("\r\n.gf");
  out.appendNumber(number);
  out.append("{COLOR:");
  appendColour(out, style.textColor);
  out.append(";BACKGROUND:");
  appendColour(out, style.backgroundColor);
  // The font shorthand sets the style and weight back to normal, so it goes
  // before them, or bold and italic texts would show plain.
  if (!style.fontText.empty()) {
    out.append(";FONT:");
    out.append(style.fontText.c_str());
  }
  out.append(style.italic != 0 ? ";FONT-STYLE:italic" : ";FONT-STYLE:normal");
  out.append(style.weight > kBoldAbove ? ";FONT-WEIGHT:bold" : ";FONT-WEIGHT:normal");
  if (style.underline != 0) out.append(";TEXT-DECORATION:underline");
  if (style.strikeout != 0) out.append(";TEXT-DECORATION:line-through");
  if (style.underline == 0 && style.strikeout == 0) out.append(";TEXT-DECORATION:none");
  out.append("}");
}

}  // namespace

COLORREF gfHtmlBackgroundColor(ReportObject* report, ObjectRecord* object) {
  const ObjectLook look = lookOf(object);
  uint32_t value = kTransparent;
  if (look.background != nullptr && !gfPaintBackgroundIsTransparent(report, look.background)) {
    value = static_cast<uint32_t>(gfEvalInteger(report, look.background->color));
  }
  // A band without a colour is not filled, so it shows the report's.
  if ((value & kTransparent) != 0 && object->band != nullptr && object->band->color != nullptr) {
    value = static_cast<uint32_t>(gfEvalInteger(report, object->band->color));
  }
  if ((value & kTransparent) != 0) value = report->color;
  return gfModelColorToRGB(value);
}

HtmlCellStyle gfHtmlCellStyle(ReportObject* report, ObjectRecord* object, COLORREF formatColour) {
  HtmlCellStyle style;
  const ObjectLook look = lookOf(object);
  if (look.font != nullptr) {
    const FontValues& values = look.font->values;
    style.fontText = fontText(report, values);
    style.weight = static_cast<uint16_t>(gfEvalInteger(report, values.weight));
    style.italic = gfEvalInteger(report, values.italic) != 0 ? 1 : 0;
    style.underline = gfEvalInteger(report, values.underline) != 0 ? 1 : 0;
    style.strikeout = gfEvalInteger(report, values.strikethrough) != 0 ? 1 : 0;
  }
  const auto colour = formatColour != 0 ? formatColour : static_cast<uint32_t>(gfEvalInteger(report, look.color));
  style.textColor = gfModelColorToRGB(colour);
  style.backgroundColor = gfHtmlBackgroundColor(report, object);
  const int32_t alignment = gfEvalInteger(report, look.alignment);
  style.alignment = alignment >= HTML_ALIGN_LEFT && alignment <= HTML_ALIGN_JUSTIFY ? static_cast<uint16_t>(alignment)
                                                                                     : HTML_ALIGN_LEFT;
  return style;
}

HtmlStyleTable::HtmlStyleTable(PoolHeap* heap)
    : heap_(heap), tag_(shPoolNewTag(heap)), styles_(shHashCreate(gfCtlHashPrime(100), entryKey, 1, 0, heap, tag_)) {}

HtmlStyleTable::~HtmlStyleTable() {
  shHashDestroy(styles_);
  shPoolFreeTag(heap_, tag_);
}

int32_t HtmlStyleTable::registerStyle(const HtmlCellStyle& style, int32_t cellNumber, const HtmlText& styleText) {
  const std::string key = styleKey(style);
  if (auto* found = static_cast<StyleEntry*>(shHashLookup(styles_, key.c_str()))) return found->classNumber;
  const int32_t number = numbers_.count(cellNumber) != 0 ? *numbers_.rbegin() + 1 : cellNumber;
  auto* entry = static_cast<StyleEntry*>(shPoolAlloc(heap_, sizeof(StyleEntry), tag_));
  entry->key = shStrDup(heap_, key.c_str(), tag_);
  entry->classNumber = number;
  shHashInsert(styles_, entry);
  numbers_.insert(number);
  appendClass(style, number, styleText);
  return number;
}
