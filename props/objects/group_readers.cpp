// The group readers look the word up in the group's own keyword table and
// write the value the id names.
#include "props/objects/group_readers.h"

#include "model/records/attribute_records.h"
#include "model/syntax/keyword_tables.h"
#include "props/describe_writers.h"
#include "props/values/attribute_groups.h"

namespace {

// Answers Describe for the background, brush, pen and font groups. Each reader turns the word into
// an id with groupId, gives -1 with nothing written when the table lacks it, else writes one value
// and returns 1. The lookup comes before the null test, so a foreign word gives -1 even when the
// group record is missing.
int16_t groupId(const KeywordTable& table, const char* attribute) {
  return findKeyword(attribute, table.entries, table.count);
}

}  // namespace

int gfDescBackground(DescribeContext* context, ObjectRecord*, const BackgroundPair* group, const char* attribute) {
  const int16_t id = groupId(BackgroundKeywords, attribute);
  if (id < 0) return -1;
  if (group == nullptr) {
    gfDescWriteText(context, "?");
  } else {
    // Whatever id is not the color is answered with the mode, so a third keyword in the table
    // would need its own case here.
    gfDescWriteValue(context, id == KW_BACKGROUND_COLOR ? group->color : group->mode);
  }
  return 1;
}

int gfDescBrush(DescribeContext* context, ObjectRecord*, const BrushSpec* group, const char* attribute) {
  const int16_t id = groupId(BrushKeywords, attribute);
  if (id < 0) return -1;
  if (group == nullptr) {
    gfDescWriteText(context, "?");
  } else {
    gfDescWriteValue(context, id == KW_BRUSH_COLOR ? group->color : group->hatch);
  }
  return 1;
}

int gfDescPen(DescribeContext* context, ObjectRecord*, const PenSpec* group, const char* attribute) {
  const int16_t id = groupId(PenKeywords, attribute);
  if (id < 0) return -1;
  if (group == nullptr) {
    gfDescWriteText(context, "?");
  } else {
    gfDescWriteValue(context, id == KW_PEN_STYLE ? group->style : id == KW_PEN_WIDTH ? group->width : group->color);
  }
  return 1;
}

int gfDescFont(DescribeContext* context, ObjectRecord*, const FontSpec* group, const char* attribute) {
  const int16_t id = groupId(FontKeywords, attribute);
  if (id < 0) return -1;
  if (group == nullptr) {
    gfDescWriteText(context, "?");
  } else {
    // The slot lookup gets a local copy, which keeps the const group out of its reach.
    FontValues values = group->values;
    gfDescWriteValue(context, *gfModFontValueSlot(values, id));
  }
  return 1;
}
