// Tests of the label layout over pixel-unit label reports: the cell of each
// copy index, clipping into the cell, labels past the last row hidden, a
// rebuild after label.columns changes, the outline of the last label row,
// getrow() in a clone, the templates' own visibility kept for saving, and
// every clone's pieces going back to the pool when the clones are removed.
#include "render/labels/label_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/node_types.h"
#include "model/records/band_record.h"
#include "model/records/table_record.h"
#include "model/writer/source_writer.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/paint_context.h"
#include "render/tests/raster_fixture.h"
#include "render/tests/report_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Builds small label reports from source text and checks the cells, clones, visibility, saved
// source and outline pixels that the label code makes of them. The fixture's labels() compiles a
// report and fills its row records, after which most tests call gfLayoutSetupLabels and look up
// the generated clones by name. Expected numbers follow from one fixed geometry: cells 260 pixels
// apart across and 120 down. Attribute checks depend on the report's evalRow, so the tests set it,
// directly or through shown(), before they evaluate.
class LabelLayout : public ReportTest {
 protected:
  // A pixel-unit label report of `columns` x `rows` labels 250 x 100 with
  // spacing 10 and 20, filled across (or down), with `objects` in its
  // detail band and `rowCount` rows.
  ReportObject* labels(const std::string& objects, int columns = 3, int rows = 10, bool topDown = false,
                       int rowCount = 3) {
    ReportObject* r = compiled(
        "gridform(units=1 processing=2 label.width=250 label.height=100 label.columns=" + std::to_string(columns) +
        " label.columns.spacing=10 label.rows=" + std::to_string(rows) +
        " label.rows.spacing=20 label.shape=rectangle label.topdown=" + (topDown ? "yes" : "no") +
        ")\r\nheader(height=30)\r\nfooter(height=15)\r\nsummary(height=12)\r\ndetail(height=60)\r\n"
        "table(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\")\r\n" +
        objects);
    if (r == nullptr) return nullptr;
    // Screen and printer get the same resolution, so the expected values can be written as the
    // plain pixel numbers of the source.
    r->screenDpiX = r->screenDpiY = r->printerDpiX = r->printerDpiY = 96;
    for (int32_t row = 0; row < rowCount; ++row) {
      // The row array is grown to hold the index before the record for that index is made.
      tblGrowRowArray(r, &r->table->primary, row);
      tblNewRowRecord(r, r->table->primary.rows, row);
    }
    // The row count is set by hand once the records exist; it decides how many label copies have a
    // row to show.
    r->table->primary.count = rowCount;
    return r;
  }

  // The y of 5 and height of 20 are fixed, so a clone in label row 1 is expected at 120 + 5 = 125.
  static std::string text(const std::string& name, int x, int width, const std::string& extra = "") {
    return "text(name=" + name + " band=detail x=\"" + std::to_string(x) + "\" y=\"5\" width=\"" +
           std::to_string(width) + "\" height=\"20\" text=\"t\" " + extra + ")\r\n";
  }

  // The clones of detail object `name` in copy order.
  static std::vector<ObjectRecord*> clones(ReportObject* r, const char* name) {
    std::vector<ObjectRecord*> found;
    for (ObjectRecord* o = r->detail->firstObject; o != nullptr; o = o->next) {
      // Clones share their template's name, so the generated flag is what keeps the template out
      // of the result. The tests use the position in this list as the zero-based copy index.
      if ((o->flags & OBJFLAG_GENERATED) != 0 && o->name != nullptr && std::string(o->name) == name) found.push_back(o);
    }
    return found;
  }

  // Templates are counted along with clones: one text on a 3 x 10 sheet gives 1 + 30 = 31.
  static int count(ReportObject* r) {
    int n = 0;
    for (ObjectRecord* o = r->detail->firstObject; o != nullptr; o = o->next) ++n;
    return n;
  }

  static uint32_t livePieces(ReportObject* r) {
    PoolStats stats{};
    shPoolGetStats(r->heap, &stats);
    return stats.livePieces;
  }

  // The evaluation row stays at `row` after the call, so a later evaluation in the same test sees
  // it unless it is set again.
  static bool shown(ReportObject* r, ObjectRecord* o, int32_t row) {
    r->evalRow = row;
    return gfLayoutObjectVisible(r, o);
  }
};

TEST_F(LabelLayout, CellOfEachCopyIndex) {
  ReportObject* across = labels("", 3, 10, false);
  ReportObject* down = labels("", 3, 10, true);
  ASSERT_NE(across, nullptr);
  ASSERT_NE(down, nullptr);
  // Filling across, copy 4 of three columns is row 1, column 1 (4 / 3 and 4 % 3). Filling down,
  // copy 10 of ten rows has used up the first column and starts the second at row 0.
  struct Case {
    ReportObject* report;
    int32_t k, row, column;
  } cases[] = {{across, 0, 0, 0}, {across, 4, 1, 1}, {across, 29, 9, 2},
               {down, 4, 4, 0},   {down, 10, 0, 1},  {down, 29, 9, 2}};
  for (const Case& c : cases) {
    const LabelCell cell = gfLayoutLabelCell(c.report, c.k);
    EXPECT_EQ(cell.row, c.row) << c.k;
    EXPECT_EQ(cell.column, c.column) << c.k;
    // A column step is the label width plus its spacing, 250 + 10, and a row step is 100 + 20. The
    // right edge lies one pixel past the width, hence 251.
    EXPECT_EQ(cell.left, c.column * 260) << c.k;
    EXPECT_EQ(cell.right, c.column * 260 + 251) << c.k;
    EXPECT_EQ(cell.top, c.row * 120) << c.k;
  }
}

TEST_F(LabelLayout, CellArithmeticDoesNotWrapOnLargeSheets) {
  // 300 rows of labels 30000 apart: a 16-bit product would wrap.
  ReportObject* r = labels("", 1, 300);
  ASSERT_NE(r, nullptr);
  r->labelHeight = 29000;
  r->labelRowsSpacing = 1000;
  EXPECT_EQ(gfLayoutLabelCell(r, 299).top, 299 * 30000);
  gfLayoutSetupLabels(r);
  // The detail height takes in the spacing below the last label row as well: 300 full steps of
  // 30000, where the top of the last label is 299 steps.
  EXPECT_EQ(r->detail->height, 300 * 30000);
}

TEST_F(LabelLayout, SetUpClonesEachTemplateIntoItsCellAndEmptiesTheOtherBands) {
  ReportObject* r = labels(text("t", 10, 100));
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  EXPECT_NE(r->stateFlags & STATE_PRINT_PREVIEW, 0u);
  // One detail instance now stands for a whole sheet of 3 x 10 labels.
  EXPECT_EQ(r->rowsPerDetail, 30);
  EXPECT_EQ(r->header->height, 0);
  EXPECT_EQ(r->footer->height, 0);
  EXPECT_EQ(r->summary->height, 0);
  // Ten label rows of 120 pixels each, the spacing after the last one included.
  EXPECT_EQ(r->detail->height, 1200);
  const auto copies = clones(r, "t");
  ASSERT_EQ(copies.size(), 30u);
  EXPECT_EQ(count(r), 31);
  EXPECT_FALSE(shown(r, object(r, "t"), 0));  // the template
  r->evalRow = 0;
  RECT rect{};
  gfLayoutObjectRect(r, copies[4], &rect, 0);  // label row 1, column 1
  // Copy 4 sits in the cell at 260, 120; the template's own x of 10 and y of 5 are added to that,
  // giving 270 and 125.
  EXPECT_EQ(rect.left, 270);
  EXPECT_EQ(rect.top, 125);
  // labelCopy counts from 1, so the clone at index 4 carries 5.
  EXPECT_EQ(copies[4]->layout->labelCopy, 5);
}

TEST_F(LabelLayout, ClonesAreClippedToTheirCell) {
  ReportObject* r = labels(text("wide", 20, 300) + text("outside", 260, 40) +
                           "line(name=l band=detail x1=\"-5\" y1=\"5\" x2=\"400\" y2=\"500\")\r\n");
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  r->evalRow = 0;
  const ObjectGeometryAttrs wide = gfLayoutGeometryAttrs(clones(r, "wide")[1]);  // column 1
  EXPECT_EQ(gfEvalInteger(r, wide.x), 280);
  // The template reaches from 20 to 320, but a cell ends at 251, so 231 pixels of width are left;
  // its x moves to 260 + 20 = 280.
  EXPECT_EQ(gfEvalInteger(r, wide.width), 250 + 1 - 20);
  // An x of 260 lies beyond the cell's right edge at 251, so no part of the object is left and the
  // clone is hidden.
  EXPECT_FALSE(shown(r, clones(r, "outside")[0], 0));
  const ObjectGeometryAttrs line = gfLayoutGeometryAttrs(clones(r, "l")[4]);  // row 1, column 1
  r->evalRow = 0;
  // Both ends of the line are held inside the cell at 260, 120: x1 of -5 becomes the left edge, x2
  // of 400 the right edge at 511, y1 of 5 stays inside at 125, and y2 of 500 stops at 221.
  EXPECT_EQ(gfEvalInteger(r, line.x), 260);
  EXPECT_EQ(gfEvalInteger(r, line.x2), 260 + 251);
  EXPECT_EQ(gfEvalInteger(r, line.y), 125);
  EXPECT_EQ(gfEvalInteger(r, line.y2), 120 + 101);
}

TEST_F(LabelLayout, LabelsPastTheLastRowAreHidden) {
  ReportObject* r = labels(text("t", 10, 100), 3, 10, false, 7);
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  const auto copies = clones(r, "t");
  // With seven rows, copies 0 to 6 have data and the other 23 labels of the sheet stay empty.
  for (int k = 0; k < 30; ++k) EXPECT_EQ(shown(r, copies[k], 0), k < 7) << k;
}

TEST_F(LabelLayout, GetRowInACloneCountsFromTheInstancesFirstRow) {
  ReportObject* r = labels(
      "compute(name=c band=detail x=\"0\" y=\"0\" width=\"50\" height=\"20\" expression=\"getrow()\")\r\n", 3, 10,
      false, 40);
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  auto* copy = objectAs<ComputeObject>(clones(r, "c")[5]);
  ASSERT_NE(copy, nullptr);
  r->evalRow = 30;  // the second detail instance begins with row 31
  EXPECT_EQ(copy->expression->head.type, ROOT_NUMBER);
  // getrow() counts from 1, so evalRow 30 is row 31, and the clone at index 5 adds its offset to
  // give 36. The template, which has no offset, gives 31.
  EXPECT_EQ(gfEvalNumber(r, copy->expression), 36.0);
  EXPECT_EQ(gfEvalNumber(r, objectAs<ComputeObject>(object(r, "c"))->expression), 31.0);
}

TEST_F(LabelLayout, RebuildAfterFewerColumnsMakesTwentyClones) {
  ReportObject* r = labels(text("t", 10, 100) + text("u", 10, 50));
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  // Two templates with 30 clones each, plus the templates themselves.
  EXPECT_EQ(count(r), 2 + 60);
  r->labelColumns = 2;
  gfLayoutRebuildLabels(r);
  // Two columns of ten rows leave 20 labels, so the 30 clones of the earlier setup must be gone
  // and not added to.
  EXPECT_EQ(clones(r, "t").size(), 20u);
  EXPECT_EQ(clones(r, "u").size(), 20u);
  EXPECT_EQ(count(r), 2 + 40);
  // A rebuild must leave the template at the head of the band's object list.
  EXPECT_EQ(r->detail->firstObject, object(r, "t"));
}

TEST_F(LabelLayout, RemovalGivesEveryPieceOfTheClonesBack) {
  // The text is wider than its cell and has a visibility expression, and the compute calls
  // getrow(), so the clones need adjusted expressions whose memory must come back too.
  ReportObject* r = labels(text("t", 10, 300, "visible=\"1\tif(getrow()>2,0,1)\"") +
                           "compute(name=c band=detail x=\"0\" y=\"0\" width=\"50\" height=\"20\" "
                           "expression=\"getrow()\")\r\n");
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  gfLayoutRemoveLabelClones(r);
  // The baseline is taken after one full setup and removal, so whatever the first setup leaves
  // allocated for good does not count as a loss.
  const uint32_t before = livePieces(r);
  // Several rounds make even a single piece lost per rebuild show up in the total.
  for (int round = 0; round < 5; ++round) gfLayoutRebuildLabels(r);
  gfLayoutRemoveLabelClones(r);
  EXPECT_EQ(livePieces(r), before);
  EXPECT_EQ(count(r), 2);
  // While clones exist the template is hidden; removing them must make it visible again.
  EXPECT_TRUE(shown(r, object(r, "c"), 0));
}

TEST_F(LabelLayout, ATemplateKeepsItsOwnVisibilityForSaving) {
  ReportObject* r = labels(text("t", 10, 100, "visible=\"1\tif(getrow()>2,0,1)\""));
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  const std::string saved = gfSrcReportText(r);
  // The report is saved while the template is hidden in favour of its clones, and the source must
  // still hold the expression it was written with.
  EXPECT_NE(saved.find("visible=\"1\tif(getrow()>2,0,1)\""), std::string::npos) << saved;
  // The clones follow the template's expression for their own rows.
  const auto copies = clones(r, "t");
  // Copy 1 shows row 2, for which getrow()>2 is false and the result 1; copy 2 shows row 3 and
  // gets 0.
  EXPECT_TRUE(shown(r, copies[1], 0));
  EXPECT_FALSE(shown(r, copies[2], 0));
}

TEST_F(LabelLayout, TheLastLabelRowsOutlineIsOnePixelShorter) {
  ReportObject* r = labels("", 1, 2, false, 2);
  ASSERT_NE(r, nullptr);
  gfLayoutSetupLabels(r);
  RasterDC raster{300, 300};
  // A white ground makes any pixel the outline does not touch fail the black test.
  PatBlt(raster.dc(), 0, 0, 300, 300, WHITENESS);
  PaintContext pc = gfPaintNewContext(raster.dc());
  pc.band = r->detail;
  gfPaintLabelOutline(r, 0, &pc);
  // Each label's outline spans its 100 rows plus one; the last one's only
  // 100: its bottom edge is a row higher.
  auto black = [&](int x, int y) { return GetPixel(raster.dc(), x, y) == RGB(0, 0, 0); };
  EXPECT_TRUE(black(100, 0));
  EXPECT_TRUE(black(100, 100));
  EXPECT_FALSE(black(100, 101));
  EXPECT_TRUE(black(100, 120));
  EXPECT_TRUE(black(100, 219));
  EXPECT_FALSE(black(100, 220));
}

}  // namespace
