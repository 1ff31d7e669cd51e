// The span grouping: which objects share a column, when a span widens, and
// where new spans go; then the columns and rows of a compiled report.
#include "files/save_as/html/layout_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/save_as/html/tests/html_fixture.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "render/layout/object_layout.h"

namespace {

// An object's extent along one axis, covering start up to start + size. The grows flag is passed
// on to gfLayoutAddSpan and decides whether the object may widen a span it joins.
struct Placed {
  int32_t start;
  int32_t size;
  bool grows;  // a detail object
};

// The spans as "start+size:count" texts after placing `objects` in order.
std::string spansAfter(const std::vector<Placed>& objects) {
  std::vector<LayoutSpan> spans;
  // The records are all created up front, so the addresses handed to gfLayoutAddSpan stay valid
  // while the spans are in use.
  std::vector<ObjectRecord> records(objects.size());
  for (std::size_t at = 0; at < objects.size(); ++at)
    gfLayoutAddSpan(&spans, &records[at], objects[at].start, objects[at].size, objects[at].grows);
  // Every span ends with a space, the last one included, which is why the expected texts have a
  // trailing space.
  std::string text;
  for (const LayoutSpan& span : spans)
    text += std::to_string(span.start) + "+" + std::to_string(span.size) + ":" + std::to_string(span.objects.size()) + " ";
  return text;
}

TEST(LayoutSpans, ObjectsShareGrowOrOpenSpansByTheirExtents) {
  struct Case {
    const char* what;
    std::vector<Placed> objects;
    std::string spans;
  };
  // The detail span 100+60 ends at 160 and has its middle at 130. A text at 80 joins with size 50,
  // as it ends at 130, but not with 49. From the right the text's own middle counts: 130+50 has it
  // at 155 and joins, 140+50 has it at 165 and opens a new span. A detail object at 80+50 joins
  // and moves the start to 80, giving 80+80.
  const Case cases[] = {
      {"a header text whose middle lies inside a detail column's span", {{100, 60, true}, {110, 40, false}}, "100+60:2 "},
      {"a header text that starts left and reaches the span's middle", {{100, 60, true}, {80, 50, false}}, "100+60:2 "},
      {"a detail object doing the same widens the span", {{100, 60, true}, {80, 50, true}}, "80+80:2 "},
      {"a widened span keeps the longer end", {{100, 60, true}, {90, 100, true}}, "90+100:2 "},
      {"a text that stops short of the middle", {{100, 60, true}, {80, 49, false}}, "80+49:1 100+60:1 "},
      {"a text whose middle the span reaches", {{100, 60, true}, {130, 50, false}}, "100+60:2 "},
      {"a text whose middle is past the span's end", {{100, 60, true}, {140, 50, false}}, "100+60:1 140+50:1 "},
      {"spans stay in start order", {{200, 50, true}, {0, 50, true}, {100, 50, true}}, "0+50:1 100+50:1 200+50:1 "},
  };
  for (const Case& each : cases) EXPECT_EQ(spansAfter(each.objects), each.spans) << each.what;
}

TEST_F(HtmlExportTest, ColumnsSpanEveryWrittenBandAndRowsSpanOneBand) {
  // Qty covers 120 to 180 with its middle at 150, inside the second column's 110 to 170, so they
  // share a span. Far right at 300 overlaps nothing and makes the third. The text at y 40 lies
  // below the columns, which end at 18, and so needs a second row.
  ReportObject* report = control(freeformSource() + textObject("header", 0, 100, "Name") +
                                 textObject("header", 120, 60, "Qty") + columnObject(1, 0, 100) +
                                 columnObject(2, 110, 60) + textObject("summary", 300, 40, "Far right") +
                                 "line(band=detail x1=\"0\" y1=\"0\" x2=\"50\" y2=\"0\")\r\n" +
                                 "text(band=detail x=\"0\" y=\"40\" height=\"16\" width=\"100\" text=\"Below\")\r\n");
  ASSERT_NE(report, nullptr) << error;
  // The spans are worked out before any matrix is requested, and the matrices below are given this
  // count as their number of columns.
  EXPECT_EQ(gfLayoutColumnSpans(report), 3);
  std::vector<std::string> places;
  const BandMatrix detail = gfLayoutBandMatrix(report, report->detail, 3);
  ASSERT_EQ(detail.rows, 2);
  for (int32_t row = 0; row < detail.rows; ++row)
    for (int16_t column = 0; column < 3; ++column) {
      // A cell where no object starts is null and is written as "-". The others show their kind,
      // here 1 for a column and 7 for a text.
      const ObjectRecord* object = detail.at(row, column);
      places.push_back(object == nullptr ? "-" : std::to_string(object->kind));
    }
  EXPECT_EQ(places, (std::vector<std::string>{"1", "1", "-", "7", "-", "-"}))
      << "the two columns side by side, the text below the first; the line takes no part";
  // The line is looked up in the band's object list because the matrix does not hold it. It may
  // have no layout at all, so that is tested before its column.
  for (ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
    if (object->kind != KIND_LINE) continue;
    EXPECT_TRUE(object->layout == nullptr || object->layout->htmlColumn == 0);
  }
  // The source declares no footer, so its matrix has no rows, while the summary's single text
  // gives one.
  EXPECT_EQ(gfLayoutBandMatrix(report, report->footer, 3).rows, 0) << "a band without objects";
  EXPECT_EQ(gfLayoutBandMatrix(report, report->summary, 3).rows, 1);
}

}  // namespace
