// Tests of the field tables of the report records: each layout is sound (no
// overlaps, inside its record, widths that agree with the native members) and
// holds exactly the stored positions of its record, embedded records expanded.
// Also the soundness check itself, the lookups by kind and edit style, and the
// report tag check.
#include "model/records/record_layouts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

using Span = std::pair<int, int>;  // stored position and bytes
using Spans = std::vector<Span>;

// The fixed fields of `layout` at `base`, embedded records expanded, trailing
// arrays left out.
void flatten(const RecordLayout& layout, int base, Spans& out) {
  for (uint16_t i = 0; i < layout.fieldCount; ++i) {
    const FieldLayout& field = layout.fields[i];
    // A field with a count position is a trailing array whose length depends on the stored record,
    // so it has no fixed span to list. The tests that care about such arrays look at the last
    // field of the table directly.
    if (field.countAt >= 0) continue;
    if (field.kind == FieldKind::Embedded) {
      // Adding the embedded record's own position to the base turns its relative positions into
      // positions of the outermost record. A field at 60 of a text part embedded at 92 is reported
      // at 152.
      flatten(*field.record, base + field.at, out);
    } else {
      // A fixed array becomes one span: a 2-byte field with count 4 is listed as 8 bytes at its
      // start, not as four pairs. Expected lists have to write it the same way.
      out.push_back({base + field.at, field.width * field.count});
    }
  }
}

// Returns the spans in the order of the field table, without sorting, and keeps those that start
// at `from` or later. Positions stay relative to the whole record: with 36 the object head drops
// out, but the first kind field is still listed at 36, not at 0.
Spans flattened(const RecordLayout& layout, int from = 0) {
  Spans all;
  flatten(layout, 0, all);
  Spans kept;
  for (const Span& span : all)
    if (span.first >= from) kept.push_back(span);
  return kept;
}

// Fields every 4 bytes from `at`: `count` attribute values or pointers.
Spans every4(int at, int count) {
  Spans spans;
  // every4(32, 3) gives 4 bytes at 32, 36 and 40.
  for (int i = 0; i < count; ++i) spans.push_back({at + 4 * i, 4});
  return spans;
}

// The same for 16-bit fields: every2(128, 6) covers bytes 128 to 139, so the next listed field can
// begin at 140.
Spans every2(int at, int count) {
  Spans spans;
  for (int i = 0; i < count; ++i) spans.push_back({at + 2 * i, 2});
  return spans;
}

// Strings the parts together as given. The tests compare vectors element by element, so the parts
// must be written in the order of the fields in the table, or a correct layout fails.
Spans join(std::initializer_list<Spans> parts) {
  Spans all;
  for (const Spans& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The layouts that the soundness test walks. The list is kept by hand, so a new layout is not
// checked there until its address is added here.
const std::vector<const RecordLayout*>& allLayouts() {
  static const std::vector<const RecordLayout*> layouts = {
      &ReportObjectLayout,         &BandRecordLayout,           &GroupRecordLayout,
      &FontValuesLayout,           &FontSpecLayout,             &PenSpecLayout,
      &BrushSpecLayout,            &BackgroundPairLayout,       &ExpressionListLayout,
      &HtmlTableSettingsLayout,    &ObjectHeadLayout,           &BitmapObjectLayout,
      &ColumnObjectLayout,         &ComputeObjectLayout,        &ShapePartsLayout,
      &EllipseObjectLayout,        &LineObjectLayout,           &RectangleObjectLayout,
      &RoundRectangleObjectLayout, &TextObjectLayout,           &TableBlobObjectLayout,
      &GraphTextPartLayout,        &GraphAxisLayout,            &GraphObjectLayout,
      &CrosstabDefinitionLayout,   &NestedReportObjectLayout,   &OleObjectLayout,
      &ButtonObjectLayout,         &GroupBoxObjectLayout,       &EditStyleEditLayout,
      &EditStyleCheckBoxLayout,    &EditStyleDropDownReportLayout, &EditStyleEditMaskLayout,
      &TableRecordLayout,          &TableColumnLayout,          &ArgumentReferenceLayout,
      &ArgumentReferenceListLayout, &ArgumentDeclarationLayout, &ArgumentDeclarationListLayout,
      &KeyColumnListLayout,        &CrosstabDataLayout,
  };
  return layouts;
}

TEST(RecordLayouts, EveryLayoutIsSound) {
  // A sound layout yields an empty text. Comparing the text itself, instead of a yes/no result,
  // makes a failure print which field is at fault and why.
  for (const RecordLayout* layout : allLayouts()) EXPECT_EQ(recordLayoutFault(*layout), "") << layout->name;
}

// The whole list is compared, so a field that is missing, added, moved or resized fails the test.
// Gaps in the list, such as bytes 12 to 15 and 18 to 23, are positions for which the table has no
// field. The last field, 4 bytes at 910, ends exactly at the record size of 914.
TEST(RecordLayouts, ReportObjectHoldsEveryListedPosition) {
  EXPECT_EQ(ReportObjectLayout.size, 914);
  const Spans expected = join({
      {{0, 4}, {4, 4}, {8, 4}, {16, 2}, {24, 4}, {28, 4}},
      every4(32, 12),  // bands, groups, group header total, the four caches
      {{80, 2}},
      every2(128, 6),  // character size and resolutions
      {{140, 4}, {144, 4}, {148, 2}, {164, 4}, {168, 2}, {170, 2}},
      every4(172, 4),
      every4(192, 4),  // scroll maxima and report width
      {{256, 2}, {260, 4}, {264, 2}, {268, 2}, {270, 2}},
      every4(292, 4),
      every4(308, 4),
      every4(328, 6),  // dependency lists, timer, last clock repaint, symbols, names
      {{352, 2}, {372, 4}, {376, 4}, {380, 2}, {384, 2}, {388, 4}, {392, 4}},
      every4(400, 8),  // print texts, margins, columns width
      every2(432, 10),
      every4(456, 3),
      every2(468, 5),  // margins in pixels, print abort
      {{488, 4}},
      every2(492, 11),
      {{516, 4}, {520, 4}, {524, 2}, {532, 2}, {550, 2}, {558, 2}, {562, 2}, {568, 4}, {576, 4}, {580, 4}},
      every4(584, 8),
      {{628, 2}, {660, 4}, {680, 2}, {686, 2}, {708, 4}, {720, 4}, {736, 4}, {744, 4}, {752, 24}, {796, 4},
       {824, 4}},
      // Flags bytes 0 to 3 and 8 to 11 are each one 32-bit word, byte 19 a byte.
      {{840, 4}, {848, 4}, {859, 1}, {910, 4}},
  });
  EXPECT_EQ(flattened(ReportObjectLayout), expected);
}

TEST(RecordLayouts, GridColourKeepsAllThirtyTwoBits) {
  const ReportObject* none = nullptr;
  for (uint16_t i = 0; i < ReportObjectLayout.fieldCount; ++i) {
    const FieldLayout& field = ReportObjectLayout.fields[i];
    // The field is looked up by its stored position, so the test keeps working when fields are
    // added before it.
    if (field.at != 392) continue;
    EXPECT_EQ(field.width, 4);
    // The operand of sizeof is not evaluated, so the null pointer is not followed; it merely gives
    // access to the member's type.
    EXPECT_EQ(field.nativeStride, sizeof none->gridColor);
    EXPECT_EQ(sizeof none->gridColor, 4u);
    return;
  }
  // Reached when the loop found no such field. Without it the test would pass without having
  // checked anything.
  FAIL() << "no field at 392";
}

TEST(RecordLayouts, ReportFlagConstantsSitOnTheirListedBytes) {
  // {constant, byte of the flags area (840 + n), bit in that byte}
  struct Case {
    uint32_t flag;
    int byte;
    // A mask within the byte, not a bit number.
    int bit;
  };
  const Case stateCases[] = {
      {STATE_QUERY_MODE, 840, 0x02},       {STATE_PREVIEW_RULERS, 840, 0x04},   {STATE_READONLY, 840, 0x10},
      {STATE_SHOW_DEFINITION, 840, 0x20},  {STATE_HAS_EXPRESSIONS, 840, 0x80},  {STATE_SELECTED_MOUSE, 841, 0x01},
      {STATE_AGGREGATES_STALE, 841, 0x04}, {STATE_REDRAW_OFF, 841, 0x08},       {STATE_PRINT_PREVIEW, 841, 0x10},
      {STATE_SYNTAX_MODIFIED, 841, 0x20},  {STATE_HAS_GRAPHS, 841, 0x40},       {STATE_MOUSE_TRACKING, 842, 0x02},
      {STATE_WALK_AGGREGATE_MET, 842, 0x10}, {STATE_WALK_COMPUTE, 842, 0x20},   {STATE_PRINTING, 843, 0x04},
      {STATE_VSCROLL_BY_ROWS, 843, 0x80},
  };
  // The byte at the lowest position holds the lowest 8 bits of the word: bit 0x04 of byte 841 is
  // 0x04 << 8 = 0x400. The bit is made unsigned before the shift because 0x80 in byte 843 moves by
  // 24 and would not fit a signed int.
  for (const Case& c : stateCases) EXPECT_EQ(c.flag, uint32_t(c.bit) << (8 * (c.byte - 840))) << c.byte;
  // The mode flags form a second word that starts at 848, so their shifts count from there: bit
  // 0x02 of byte 851 is 0x02 << 24 = 0x02000000.
  const Case modeCases[] = {
      {MODE_STATIC_CROSSTAB, 848, 0x40},  {MODE_NO_MESSAGE_BOXES, 848, 0x80},      {MODE_HAS_OLE, 849, 0x04},
      {MODE_GRID_COLUMNMOVE, 850, 0x02},  {MODE_PRINT_COLLATE, 850, 0x08},         {MODE_NESTED_WITHOUT_WINDOW, 851, 0x01},
      {MODE_HAS_NESTED, 851, 0x02},       {MODE_PRINT_PROMPT, 851, 0x10},          {MODE_QUERY_SORT, 851, 0x40},
  };
  for (const Case& c : modeCases) EXPECT_EQ(c.flag, uint32_t(c.bit) << (8 * (c.byte - 848))) << c.byte;
}

TEST(RecordLayouts, BandAndGroupRecordsHoldEveryListedPosition) {
  EXPECT_EQ(BandRecordLayout.size, 64);
  EXPECT_EQ(flattened(BandRecordLayout), join({every4(0, 7), {{28, 8}}, every2(44, 4), {{52, 2}, {56, 2}}}));
  EXPECT_EQ(GroupRecordLayout.size, 40);
  // The record size of 40 is also where the group's trailing array begins. That array is left out
  // here and checked with the counted lists.
  EXPECT_EQ(flattened(GroupRecordLayout), join({every4(0, 6), {{28, 2}, {30, 2}, {36, 1}, {37, 1}}}));
}

TEST(RecordLayouts, ObjectHeadAndSubRecordsHoldEveryListedPosition) {
  // Flags bytes A and B are one 16-bit word.
  EXPECT_EQ(flattened(ObjectHeadLayout), join({every4(0, 8), {{32, 2}, {34, 2}}}));
  EXPECT_EQ(flattened(FontSpecLayout), join({every4(0, 12), {{48, 6}, {54, 2}, {56, 4}}}));
  EXPECT_EQ(flattened(PenSpecLayout), join({every4(0, 3), {{12, 8}}}));
  EXPECT_EQ(flattened(BrushSpecLayout), join({every4(0, 2), {{8, 8}}}));
  EXPECT_EQ(flattened(BackgroundPairLayout), every4(0, 2));
  EXPECT_EQ(flattened(HtmlTableSettingsLayout), every4(0, 7));
  EXPECT_EQ(HtmlTableSettingsLayout.size, 28);
  EXPECT_EQ(FontSpecLayout.size, 60);
  EXPECT_EQ(PenSpecLayout.size, 20);
  EXPECT_EQ(BrushSpecLayout.size, 16);
}

// The kind parts, positions within the object (the head is tested above).
TEST(RecordLayouts, EveryKindPartHoldsItsListedPositions) {
  // Ellipse and rectangle have the same stored part, and the round rectangle adds two 4-byte
  // fields behind it: 96 + 2 * 4 = 104, its full size.
  const Spans ellipse = join({every4(36, 3), {{48, 8}}, every4(56, 2), {{64, 8}}, every4(72, 6)});
  struct Case {
    int16_t kind;
    int size;
    Spans part;
  };
  // Sizes are those of the whole object with its head. A text object has eleven 4-byte fields from
  // 36, which end at 36 + 44 = 80. The graph is tested on its own because it embeds further
  // records.
  const std::vector<Case> cases = {
      {KIND_BITMAP, 84, every4(36, 12)},
      {KIND_COLUMN, 116,
       join({every4(36, 13), {{88, 2}, {90, 2}, {92, 4}, {96, 4}, {100, 4}, {104, 2}, {108, 2}, {110, 1}, {112, 1}}})},
      {KIND_COMPUTE, 94, join({every4(36, 12), {{84, 2}, {86, 2}, {88, 2}, {92, 2}}})},
      {KIND_ELLIPSE, 96, ellipse},
      {KIND_LINE, 80, join({every4(36, 5), {{56, 8}}, every4(64, 4)})},
      {KIND_RECTANGLE, 96, ellipse},
      {KIND_ROUNDRECTANGLE, 104, join({ellipse, every4(96, 2)})},
      {KIND_TEXT, 80, every4(36, 11)},
      {KIND_TABLEBLOB, 80, join({every4(36, 10), {{76, 2}}})},
      {KIND_CROSSTAB, 64, join({every4(36, 6), {{60, 1}, {61, 1}}})},
      {KIND_REPORT, 76, join({every4(36, 9), {{72, 2}, {74, 2}}})},
      {KIND_OLE, 128, join({every4(36, 18), {{112, 2}, {114, 2}, {116, 4}, {120, 4}, {124, 2}}})},
      {KIND_BUTTON, 111, join({every4(36, 18), {{109, 1}}})},
      {KIND_GROUPBOX, 80, join({every4(36, 4), every4(56, 6)})},
  };
  for (const Case& c : cases) {
    const RecordLayout* layout = objectKindLayout(c.kind);
    // An assertion that ends the test, since the lines after it read through the pointer.
    ASSERT_NE(layout, nullptr) << c.kind;
    EXPECT_EQ(layout->size, c.size) << layout->name;
    EXPECT_EQ(flattened(*layout, 36), c.part) << layout->name;
    // Flattened from 0, the list must open with the first field of the head. That shows the kind's
    // table includes the head at position 0 and does not describe the kind part alone.
    EXPECT_EQ(flattened(*layout, 0).front(), Span(0, 4)) << layout->name << " begins with the head";
  }
}

TEST(RecordLayouts, GraphObjectHoldsEveryListedPosition) {
  // The fields of a text part reach up to byte 84, with a gap from 48 to 59.
  const Spans textPart = join({every4(0, 12), every4(60, 6)});
  // Shifts the relative spans of an embedded part to the place where the graph holds it.
  auto at = [](const Spans& spans, int base) {
    Spans moved;
    for (const Span& span : spans) moved.push_back({span.first + base, span.second});
    return moved;
  };
  EXPECT_EQ(flattened(GraphTextPartLayout), textPart);
  EXPECT_EQ(flattened(GraphAxisLayout), every4(0, 23));
  // The parts follow one another without a gap: an axis is 23 * 4 = 92 bytes, so the one at 264
  // ends at 356, where its two text parts of 84 bytes begin. They end at 524, the start of the
  // next axis. A change in the size of either part therefore moves what comes after it.
  const Spans expected = join({every4(36, 14), at(textPart, 92), at(textPart, 176), {{260, 4}},
                               every4(264, 23), at(textPart, 356), at(textPart, 440),
                               every4(524, 23), at(textPart, 616), at(textPart, 700),
                               every4(784, 23), at(textPart, 876), at(textPart, 960),
                               every4(1044, 7), at(textPart, 1072),
                               {{1156, 4}, {1160, 4}, {1164, 4}, {1168, 4}, {1172, 2}, {1174, 1}}});
  EXPECT_EQ(GraphObjectLayout.size, 1176);
  EXPECT_EQ(flattened(GraphObjectLayout, 36), expected);
}

TEST(RecordLayouts, EditStyleRecordsFollowTheEditStyleCode) {
  EXPECT_EQ(editStyleLayout(EDITSTYLE_EDIT), &EditStyleEditLayout);
  EXPECT_EQ(editStyleLayout(EDITSTYLE_CHECKBOX), &EditStyleCheckBoxLayout);
  EXPECT_EQ(editStyleLayout(EDITSTYLE_DDGF), &EditStyleDropDownReportLayout);
  // The top bit may be set along with the style code, and the lookup must still find the edit mask
  // record.
  EXPECT_EQ(editStyleLayout(EDITSTYLE_EDITMASK | 0x80000000u), &EditStyleEditMaskLayout);
  // Drop-down list boxes, radio buttons and a code of 0 have no layout, so a caller of the lookup
  // has to expect null.
  EXPECT_EQ(editStyleLayout(EDITSTYLE_DDLB), nullptr);
  EXPECT_EQ(editStyleLayout(EDITSTYLE_RADIOBUTTONS), nullptr);
  EXPECT_EQ(editStyleLayout(0), nullptr);

  EXPECT_EQ(EditStyleEditLayout.size, 8);
  EXPECT_EQ(flattened(EditStyleEditLayout), (Spans{{0, 4}, {4, 2}}));
  EXPECT_EQ(EditStyleCheckBoxLayout.size, 16);
  EXPECT_EQ(flattened(EditStyleCheckBoxLayout), every4(0, 4));
  EXPECT_EQ(EditStyleDropDownReportLayout.size, 20);
  EXPECT_EQ(flattened(EditStyleDropDownReportLayout), join({every4(0, 3), every2(12, 2), {{16, 4}}}));
  EXPECT_EQ(EditStyleEditMaskLayout.size, 12);
  EXPECT_EQ(flattened(EditStyleEditMaskLayout), join({every4(0, 2), every2(8, 2)}));
}

TEST(RecordLayouts, KindLookupCoversTheFifteenKinds) {
  // Kinds run from 0 to OBJECT_KIND_COUNT - 1. The values just outside both ends must give null,
  // not an entry beyond the lookup's range.
  EXPECT_EQ(objectKindLayout(-1), nullptr);
  EXPECT_EQ(objectKindLayout(OBJECT_KIND_COUNT), nullptr);
  EXPECT_EQ(objectKindLayout(KIND_GRAPH), &GraphObjectLayout);
  // Walks the whole range, so a kind added to the count without a layout fails here.
  for (int16_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) EXPECT_NE(objectKindLayout(kind), nullptr) << kind;
}

TEST(RecordLayouts, TableRecordHoldsEveryListedPosition) {
  const Spans expected = join({every4(0, 6), {{40, 2}}, every4(48, 8), every4(84, 4), {{104, 4}, {108, 32}},
                               {{140, 4}}, every4(152, 2), every4(164, 6), {{192, 4}}, every4(196, 3), {{208, 2}, {212, 4}},
                               every2(216, 8), {{234, 2}, {238, 2}, {241, 1}, {244, 2}, {252, 4}}});
  EXPECT_EQ(TableRecordLayout.size, 256);
  EXPECT_EQ(flattened(TableRecordLayout), expected);
  // The column array is the last field of the table and flattened() leaves it out, so its
  // description is checked directly.
  const FieldLayout& columns = TableRecordLayout.fields[TableRecordLayout.fieldCount - 1];
  // The array begins right at the record size. With 64 bytes to a slot, slot n is at 256 + 64 * n,
  // for example slot 2 at 384.
  EXPECT_EQ(columns.at, 256);
  EXPECT_EQ(columns.width, 64);
  // The count is one of the 16-bit fields that run from 216: 216 + 5 * 2 = 226. A table of three
  // columns stores 4 there.
  EXPECT_EQ(columns.countAt, 226);  // column count plus one
  EXPECT_EQ(columns.record, &TableColumnLayout);

  EXPECT_EQ(TableColumnLayout.size, 64);
  EXPECT_EQ(flattened(TableColumnLayout),
            join({{{0, 4}}, every4(8, 9), {{48, 2}, {52, 4}, {58, 1}, {59, 1}, {61, 1}}}));
}

TEST(RecordLayouts, CountedListsCarryTheirItemsAfterTheCount) {
  struct Case {
    const RecordLayout* list;
    int itemsAt;
    int itemWidth;
  };
  // Item n of a list lies at itemsAt + n * itemWidth: in the key column list item 3 is at 2 + 3 *
  // 2 = 8. The 8 bytes of an argument item are the 4 + 2 + 2 checked at the end of this test.
  const Case cases[] = {{&ArgumentReferenceListLayout, 4, 8}, {&ArgumentDeclarationListLayout, 4, 8},
                        {&KeyColumnListLayout, 2, 2},         {&CrosstabDataLayout, 4, 4},
                        {&ExpressionListLayout, 4, 4},        {&GroupRecordLayout, 40, 4}};
  for (const Case& c : cases) {
    const FieldLayout& items = c.list->fields[c.list->fieldCount - 1];
    EXPECT_EQ(items.at, c.itemsAt) << c.list->name;
    EXPECT_EQ(items.width, c.itemWidth) << c.list->name;
    // The table holds a count of 0 for a trailing array, as the number of items is read from the
    // record itself.
    EXPECT_EQ(items.count, 0) << c.list->name;
  }
  // The group's count lies inside the fixed part, with other fields between it and the items at
  // 40, so the position of a count can't be derived from where its items start.
  EXPECT_EQ(GroupRecordLayout.fields[GroupRecordLayout.fieldCount - 1].countAt, 30);
  EXPECT_EQ(flattened(ArgumentReferenceLayout), (Spans{{0, 4}, {4, 2}, {6, 2}}));
  EXPECT_EQ(flattened(ArgumentDeclarationLayout), (Spans{{0, 4}, {4, 2}, {6, 2}}));
}

// Layouts with one fault each, to show the check finds it.
struct Probe {
  int16_t count;
  int32_t value;
  char* text;
  // A flexible array member, a compiler extension in C++. It adds no elements to sizeof(Probe),
  // just as a trailing array adds nothing to the fixed record size.
  int16_t items[];
};

TEST(RecordLayoutFault, NamesTheFirstFaultyField) {
  // The value fills bytes 0 to 3 and the text starts at 2. The later of the two fields is the one
  // named.
  const FieldLayout overlapping[] = {GF_FIELD(Probe, value, 0, 4, Integer, None),
                                     GF_FIELD(Probe, text, 2, 4, Pointer, Text)};
  // 6 + 4 = 10, beyond the record size of 8 that the test passes.
  const FieldLayout outside[] = {GF_FIELD(Probe, value, 6, 4, Integer, None)};
  // Stored in 2 bytes while the native member is an int32_t of 4.
  const FieldLayout narrow[] = {GF_FIELD(Probe, value, 0, 2, Integer, None)};
  const FieldLayout untargeted[] = {GF_FIELD(Probe, text, 0, 4, Pointer, None)};
  // The sound case among these: a Transient field over a pointer member needs no target, unlike
  // the Pointer field above.
  const FieldLayout wideTransient[] = {GF_FIELD(Probe, text, 0, 8, Transient, None)};
  // The value behind the array also ends beyond the record size of 2, yet the array is named,
  // because the check stops at the first faulty field.
  const FieldLayout earlyTail[] = {GF_FIELD(Probe, count, 0, 2, Integer, None),
                                   GF_TAIL(Probe, items, 2, 2, 0, Integer, None),
                                   GF_FIELD(Probe, value, 4, 4, Integer, None)};
  // The count position 0 does hold a field, but one of 4 bytes, and a count must be 16 bits wide.
  const FieldLayout countless[] = {GF_FIELD(Probe, value, 0, 4, Integer, None),
                                   GF_TAIL(Probe, items, 8, 2, 0, Integer, None)};
  // The arrays decay to pointers when passed, so the number of fields is handed over separately
  // and must match the array.
  auto fault = [](const FieldLayout* fields, std::size_t count, uint16_t size) {
    const RecordLayout layout = {"Probe", size, sizeof(Probe), fields, static_cast<uint16_t>(count)};
    return recordLayoutFault(layout);
  };
  EXPECT_EQ(fault(overlapping, 2, 8), "Probe.text: overlaps the field before it");
  EXPECT_EQ(fault(outside, 1, 8), "Probe.value: ends beyond the record size");
  EXPECT_EQ(fault(narrow, 1, 8), "Probe.value: native width differs");
  EXPECT_EQ(fault(untargeted, 1, 8), "Probe.text: pointer without target");
  EXPECT_EQ(fault(wideTransient, 1, 8), "");
  EXPECT_EQ(fault(earlyTail, 3, 2), "Probe.items: trailing array is not the last field");
  EXPECT_EQ(fault(countless, 2, 8), "Probe.items: no 16-bit count field at its count position");
}

TEST(ReportTag, OnlyAnIntactTagIsTrusted) {
  ReportObject report{};
  EXPECT_FALSE(gfModelIsReport(nullptr));
  // A zeroed report has an empty tag and is refused, so a record counts as a report only after its
  // tag is written.
  EXPECT_FALSE(gfModelIsReport(&report));
  std::copy(std::begin(REPORT_TAG), std::end(REPORT_TAG), report.tag);
  EXPECT_TRUE(gfModelIsReport(&report));
  // Changing one byte behind the first is enough for a refusal, so the comparison can't stop at
  // the start of the tag.
  report.tag[3] = 'x';
  EXPECT_FALSE(gfModelIsReport(&report));
  report.tag[3] = '\0';
  report.tag[0] = 'x';  // as a destroyed control leaves it
  EXPECT_FALSE(gfModelIsReport(&report));
}

TEST(ObjectKinds, KindRecordsAreReachedOnlyForTheirKind) {
  TextObject text{};
  text.head.kind = KIND_TEXT;
  // The head is at the start of the object, so a pointer to it can be turned back into the whole
  // record once the kind is known.
  ObjectRecord* object = &text.head;
  EXPECT_EQ(objectAs<TextObject>(object), &text);
  EXPECT_EQ(objectAs<ColumnObject>(object), nullptr);
  EXPECT_EQ(objectAs<TextObject>(static_cast<ObjectRecord*>(nullptr)), nullptr);
  // A const object must be reachable as well, without casting the const away.
  const ObjectRecord* constObject = object;
  EXPECT_EQ(objectAs<TextObject>(constObject), &text);
  RectangleObject rectangle{};
  rectangle.head.kind = KIND_RECTANGLE;
  // The two records have the same stored part, but the kind decides and not the shape, so a
  // rectangle is not handed out as an ellipse.
  EXPECT_EQ(objectAs<EllipseObject>(&rectangle.head), nullptr);
  EXPECT_EQ(objectAs<RectangleObject>(&rectangle.head), &rectangle);
}

}  // namespace
