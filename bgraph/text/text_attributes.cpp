// Getting and setting a text part's attributes and label expression.
#include "bgraph/text/text_attributes.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/text_part.h"

namespace {

// Copies a text part's settings out to the property structure and back in. Reading hands out
// pointers into the part's own strings, so the caller must not use them once the part or those
// strings are gone. Writing sends the texts, colours and pattern through setters and copies the
// other fields directly.
const char* textOrEmpty(const char* text) { return text ? text : ""; }

uint32_t resolvedColor(BgrBrush* brush) { return brush ? bgrBrushColor(brush) : 0; }

}  // namespace

int bgrGetTextAttributes(BgrTextAttributes* attributes, const BgrTextPart* part) {
  attributes->alignment = part->alignment;
  attributes->autoSize = part->autoSize;
  attributes->font = part->logFont;
  // Only the copy is zeroed; the part keeps the height it has been fitted to.
  if (part->autoSize) attributes->font.lfHeight = 0;
  attributes->formatText = textOrEmpty(part->displayFormat.text);
  attributes->labelExpression = textOrEmpty(part->labelExpression.text);
  BgrAttributes* set = part->attributes;
  attributes->foreColor = set ? resolvedColor(set->fore) : 0;
  attributes->backColor = set ? resolvedColor(set->back) : 0;
  attributes->pattern = static_cast<int16_t>(set ? set->pattern : 0);
  return 0;
}

int bgrSetTextAttributes(const BgrTextAttributes* attributes, int16_t dataType, BgrTextPart* part) {
  part->alignment = attributes->alignment == 1 || attributes->alignment == 2 ? attributes->alignment : 0;
  part->autoSize = attributes->autoSize;
  part->logFont = attributes->font;
  bgrSetDisplayFormat(attributes->formatText, dataType, 1, part);
  // The setter's result is dropped, so a null expression leaves the old one in place and the call
  // still returns 0.
  bgrSetLabelExpression(attributes->labelExpression, part);
  bgrPartSetForeColor(attributes->foreColor, part);
  bgrPartSetBackColor(attributes->backColor, part);
  bgrPartSetPattern(attributes->pattern, part);
  return 0;
}

int bgrSetLabelExpression(const char* expression, BgrTextPart* part) {
  if (!expression) return -1;
  // Compares addresses, not contents. It catches the pointer that bgrGetTextAttributes hands out,
  // which would otherwise be source and target of one assignment.
  if (expression == part->labelExpression.text) return 1;
  shStringAssignText(expression, &part->labelExpression);
  return 0;
}
