// The look of an HTML cell and the style block it is written into: an
// object's font, colours and alignment for the current row, and the table
// of styles met so far, which gives every distinct style one CSS class
// ".gfN" in the style text.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "files/save_as/html/html_text.h"
#include "platform/win_types.h"

struct HashTable;
struct ObjectRecord;
struct ReportObject;

// Values of HtmlCellStyle::alignment.
constexpr uint16_t HTML_ALIGN_LEFT = 0;
constexpr uint16_t HTML_ALIGN_RIGHT = 1;
constexpr uint16_t HTML_ALIGN_CENTER = 2;
constexpr uint16_t HTML_ALIGN_JUSTIFY = 3;

struct HtmlCellStyle {
  COLORREF textColor = 0;        // RGB
  COLORREF backgroundColor = 0;  // RGB
  std::string fontText;          // the CSS font value, face name made safe
  int32_t classNumber = 0;
  uint16_t alignment = HTML_ALIGN_LEFT;
  uint16_t weight = 0;
  uint16_t italic = 0;
  uint16_t underline = 0;
  uint16_t strikeout = 0;
};

// The style of `object` for the evaluation row: its font as a CSS font
// value ("12pt \"Arial\", sans-serif"), weight, italic, underline and
// strikeout; its text colour (`formatColour` when the display format chose
// one, else its colour attribute) and background colour as RGB; and its
// alignment (values other than 0 to 3 count as left).
HtmlCellStyle gfHtmlCellStyle(ReportObject* report, ObjectRecord* object, COLORREF formatColour);

// The object's background colour as RGB: its own, or where the object is
// transparent (gfPaintBackgroundIsTransparent) its band's, or where the
// band has no colour or one with the transparent flag the report's.
COLORREF gfHtmlBackgroundColor(ReportObject* report, ObjectRecord* object);

// The styles of one export, each with its class number.
class HtmlStyleTable {
 public:
  // The table's entries live in `heap` under a tag of their own.
  explicit HtmlStyleTable(PoolHeap* heap);
  ~HtmlStyleTable();
  HtmlStyleTable(const HtmlStyleTable&) = delete;
  HtmlStyleTable& operator=(const HtmlStyleTable&) = delete;

  // gfHtmlRegisterStyle: the class number of a style equal to `style` (font
  // text, italic, underline, strikeout, colours, weight and alignment), or
  // for a new style `cellNumber` (the next number above all used when
  // `cellNumber` already names another style's class), whose class is then
  // appended to `styleText`.
  int32_t registerStyle(const HtmlCellStyle& style, int32_t cellNumber, const HtmlText& styleText);

 private:
  PoolHeap* heap_;
  uint32_t tag_;
  HashTable* styles_;
  std::set<int32_t> numbers_;  // class numbers given so far
};
