// Tests of the picture, shape and embedded-object painters: which picture
// names a report may load, pictures loaded once per device or once per row,
// bitmap-typed computed fields and picture columns, the line that slides as
// a whole, the rounded rectangle's corner, and the in-progress mark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/policy/untrusted_content.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/painters/draw_marks.h"
#include "render/painters/painter_pictures.h"
#include "render/painters/painters.h"
#include "render/painters/tests/painter_fixture.h"
#include "runtime/images/library_entries.h"

namespace {

// Checks the picture, shape and line painters by recording what they draw and reading the metafile
// records back, and checks the mark that tells whether an object is being drawn. The fixture runs
// in the test data directory with only its images directory allowed, and its reports hold three
// rows that each name a picture. Most tests paint one object for one row into a fresh recording
// and count stretched blits, while cached pictures live on in the report's objects between
// paintings until the caches are reset.
constexpr uint16_t kStretchDib = 0x0F43;
constexpr uint16_t kDibStretchBlt = 0x0B41;
constexpr uint16_t kStretchBlt = 0x0B23;
constexpr uint16_t kDibBitBlt = 0x0940;

// Pictures drawn into a recording: every stretched blit.
std::size_t picturesDrawn(RecordingDC& recording) {
  // A picture may be recorded as any of three stretching records, so their counts are added.
  // Unstretched `kDibBitBlt` copies are left out, which is why a picture printed through masks
  // counts as 0.
  return recording.calls(kStretchDib).size() + recording.calls(kDibStretchBlt).size() +
         recording.calls(kStretchBlt).size();
}

// Reports whose relative picture names are taken from testdata/, where the
// pictures are allowed to be read.
class PicturePainters : public PainterTest {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
    ASSERT_EQ(chdir(GF_TESTDATA), 0);
    // The list of allowed directories outlives a test, so it is cleared before the single entry is
    // added and again in `TearDown`.
    untrustedClearDirectories();
    untrustedAllowDirectory(std::string(GF_TESTDATA) + "/images");
  }
  void TearDown() override {
    untrustedClearDirectories();
    EXPECT_EQ(chdir(saved_), 0);
  }

  // The report of `objects` over rows naming pictures 0 and 1.
  ReportObject* pictures(const std::string& objects) {
    // Rows 0 and 1 hold relative names. Row 2 holds the absolute path of row 0's file, which lies
    // in the allowed directory, so a refusal there comes from the form of the name and not from
    // where the file is.
    return report("detail(height=60)\r\ntable(column=(type=char(40) name=pic dbname=\"t.pic\") retrieve=\"select pic from t\")\r\n"
                  "data(\"images/rgb24.bmp\", \"images/pal4.bmp\", \"" + std::string(GF_TESTDATA) +
                  "/images/rgb24.bmp\")\r\n" + objects);
  }

  // Paints `object` for `row` into a new recording; returns the pictures drawn.
  std::size_t paintRow(ReportObject* r, ObjectRecord* o, int32_t row,
                       void (*painter)(ReportObject*, PaintContext*, ObjectRecord*)) {
    RecordingDC recording;
    PaintContext pc = context(r, recording.dc(), recording.measure());
    // `context` sets the row to 0, so the wanted row has to be assigned after it.
    r->evalRow = row;
    painter(r, &pc, o);
    return picturesDrawn(recording);
  }

 private:
  char saved_[PATH_MAX] = "";
};

// Refused are null and empty names, a leading slash or backslash, a drive letter even without a
// slash after it, and a `..` that forms a whole path component under either separator, including
// the last one. Dots inside a longer name are harmless, so two..dots.bmp passes.
TEST(PictureNames, OnlyPlainRelativeNamesMayBeLoaded) {
  struct Case {
    const char* name;
    bool allowed;
  } cases[] = {
      {"images/rgb24.bmp", true},   {"images\\rgb24.bmp", true},  {"logo.bmp", true},
      {"two..dots.bmp", true},      {"", false},                  {nullptr, false},
      {"/etc/passwd", false},       {"\\windows\\win.ini", false}, {"\\\\server\\share\\x.bmp", false},
      {"C:\\x.bmp", false},         {"c:x.bmp", false},           {"../x.bmp", false},
      {"images\\..\\..\\x.bmp", false}, {"images/..", false},
  };
  for (const Case& c : cases) {
    // The conditional keeps a null name from being streamed into the failure message.
    EXPECT_EQ(gfPaintPictureNameAllowed(c.name), c.allowed) << (c.name != nullptr ? c.name : "(null)");
  }
}

// The first bitmap names its file as a constant and the second takes it from column `pic`, so only
// the first may keep its picture from row to row.
TEST_F(PicturePainters, AConstantPictureLoadsOncePerDeviceAndAnExpressionOnePerRow) {
  ReportObject* r = pictures(
      "bitmap(name=fixed band=detail x=\"5\" y=\"5\" width=\"40\" height=\"30\" filename=\"images/rgb24.bmp\")\r\n"
      "bitmap(name=byrow band=detail x=\"50\" y=\"5\" width=\"40\" height=\"30\" filename=\"x~tpic\")\r\n");
  ASSERT_NE(r, nullptr);
  auto* fixed = objectAs<BitmapObject>(object(r, "fixed"));
  auto* byRow = objectAs<BitmapObject>(object(r, "byrow"));

  EXPECT_EQ(paintRow(r, object(r, "fixed"), 0, gfPaintBitmapObject), 1u);
  // The pointer is kept for comparison: if painting row 1 leaves it the same, the cached picture
  // was used again.
  ImageObject* loaded = fixed->cachedPicture;
  ASSERT_NE(loaded, nullptr) << "kept for the next rows";
  EXPECT_EQ(paintRow(r, object(r, "fixed"), 1, gfPaintBitmapObject), 1u);
  EXPECT_EQ(fixed->cachedPicture, loaded) << "not loaded again";
  gfPaintResetObjectCaches(r);
  EXPECT_EQ(fixed->cachedPicture, nullptr) << "a new device loads it again";
  EXPECT_EQ(paintRow(r, object(r, "fixed"), 0, gfPaintBitmapObject), 1u);
  // Only a non-null pointer is expected here, since a newly loaded picture may land at the old
  // address.
  EXPECT_NE(fixed->cachedPicture, nullptr);

  for (int32_t row : {0, 1}) {
    EXPECT_EQ(paintRow(r, object(r, "byrow"), row, gfPaintBitmapObject), 1u) << row;
    // The blit shows that the row's picture was loaded and the null pointer that it was let go, so
    // row 1 cannot show the picture of row 0.
    EXPECT_EQ(byRow->cachedPicture, nullptr) << "freed after row " << row;
  }
  EXPECT_EQ(paintRow(r, object(r, "byrow"), 2, gfPaintBitmapObject), 0u) << "an absolute name is refused";
  gfPaintResetObjectCaches(r);
}

// A printer may have no transparent mode, so a printed picture with a
// transparent colour is copied onto the page through masks, at the
// picture's corner, where the screen stretches it in transparent mode.
// The library that serves "logo.bmp", as the library-file manager would.
bool logoLibrary(void*, const char* library, const char* entry, std::vector<uint8_t>& bytes) {
  // Only this exact pair is served, so the test passes only if the painter asks for the library
  // listed in the report and uses the bitmap's file name as the entry.
  if (std::string(library) != "images/pictures.lib" || std::string(entry) != "logo.bmp") return false;
  std::ifstream in(std::string(GF_TESTDATA) + "/images/rgb24.bmp", std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

// A picture that is no file comes from the report's libraries.
TEST_F(PicturePainters, APictureComesFromTheReportsLibraries) {
  ReportObject* r = pictures(
      "bitmap(name=logo band=detail x=\"5\" y=\"5\" width=\"40\" height=\"30\" filename=\"logo.bmp\")\r\n");
  ASSERT_NE(r, nullptr);
  // This first failure also matters for the next painting: once the library is there the same
  // object must draw, so a failed load must not be remembered.
  EXPECT_EQ(paintRow(r, object(r, "logo"), 0, gfPaintBitmapObject), 0u) << "no library, no such file";
  // The report only borrows this local array, which is why its pointer and count are reset before
  // the test ends.
  char* libraries[] = {const_cast<char*>("images/pictures.lib"), nullptr};
  r->libraries = libraries;
  r->libraryCount = 1;
  // The reader is set for the whole process and not for one report, so the previous one is put
  // back after the painting.
  const ShLibraryEntryReader previous = shSetLibraryEntryReader(logoLibrary);
  EXPECT_EQ(paintRow(r, object(r, "logo"), 0, gfPaintBitmapObject), 1u);
  shSetLibraryEntryReader(previous);
  gfPaintResetObjectCaches(r);
  r->libraries = nullptr;
  r->libraryCount = 0;
}

TEST_F(PicturePainters, APrintedTransparentPictureIsDrawnThroughMasks) {
  ReportObject* r = pictures(
      "bitmap(name=fixed band=detail x=\"5\" y=\"7\" width=\"40\" height=\"30\" filename=\"images/rgb24.bmp\" "
      "transparentcolor=\"16777215\")\r\n");
  ASSERT_NE(r, nullptr);
  for (const bool printing : {false, true}) {
    SCOPED_TRACE(printing ? "printing" : "on the screen");
    // Both branches assign the flags anew, so each pass has the right printing bit whatever the
    // one before it left.
    r->stateFlags = printing ? r->stateFlags | STATE_PRINTING : r->stateFlags & ~STATE_PRINTING;
    RecordingDC recording;
    PaintContext pc = context(r, recording.dc(), recording.measure());
    r->evalRow = 0;
    gfPaintBitmapObject(r, &pc, object(r, "fixed"));
    const std::vector<RecordedCall> copies = recording.calls(kDibBitBlt);
    // On the screen one stretched blit is expected. While printing, the copies through masks are
    // `kDibBitBlt` records, which this count leaves out.
    EXPECT_EQ(picturesDrawn(recording), printing ? 0u : 1u) << "no stretch in transparent mode while printing";
    if (printing) {
      // The last copy puts the masked picture on the page: SRCCOPY to (5, 7).
      ASSERT_FALSE(copies.empty());
      const RecordedCall& last = copies.back();
      // The raster operation fills the first two words, low half first. SRCCOPY is 0x00CC0020, so
      // its high half, 0x00CC, is in word 1.
      EXPECT_EQ(static_cast<uint16_t>(last.words[1]), 0x00CC);
      EXPECT_EQ(last.words[7], 5);
      EXPECT_EQ(last.words[6], 7);
    }
    // The picture cached by the screen pass is dropped so that the printing pass loads its own.
    gfPaintResetObjectCaches(r);
  }
  r->stateFlags &= ~STATE_PRINTING;
}

TEST_F(PicturePainters, BitmapComputedFieldsAndPictureColumnsDrawTheirPicturesOnly) {
  ReportObject* r = pictures(
      "compute(name=shown band=detail x=\"5\" y=\"5\" width=\"40\" height=\"30\" expression=\"bitmap(pic)\"" +
      kTestFont + ")\r\n"
      "column(name=cell band=detail id=1 x=\"50\" y=\"5\" width=\"40\" height=\"30\" bitmapname=yes" + kTestFont + ")\r\n");
  ASSERT_NE(r, nullptr);
  for (auto painter : {gfPaintComputeObject, gfPaintColumnObject}) {
    // The two painters have the same signature, so comparing the function pointer is enough to
    // pick the object that belongs to each.
    ObjectRecord* o = painter == gfPaintComputeObject ? object(r, "shown") : object(r, "cell");
    for (int32_t row : {0, 1, 2}) {
      RecordingDC recording;
      PaintContext pc = context(r, recording.dc(), recording.measure());
      r->evalRow = row;
      painter(r, &pc, o);
      // Row 2 names its file by an absolute path, which is refused, so it draws no picture; the
      // check below makes sure the name is not shown as text instead.
      EXPECT_EQ(picturesDrawn(recording), row < 2 ? 1u : 0u) << o->name << " row " << row;
      EXPECT_TRUE(recording.texts().empty()) << o->name << ": no text";
    }
  }
}

// The line runs from (100, 50) to (40, 10), so its second end is the left one and is the end that
// slides.
TEST_F(PicturePainters, ALineSlidesAsAWhole) {
  // "a" is 10 of its text's 30 pixels, so objects after it slide 20 left.
  ReportObject* r = pictures(
      "text(name=t band=detail x=\"0\" y=\"0\" width=\"30\" height=\"60\" text=\"a\"" + kTestFont + ")\r\n"
      "line(name=l band=detail x1=\"100\" y1=\"50\" x2=\"40\" y2=\"10\" slideleft=yes pen.width=\"1\")\r\n");
  ASSERT_NE(r, nullptr);
  RecordingDC recording;
  PaintContext pc = context(r, recording.dc(), recording.measure());
  gfPaintLineObject(r, &pc, object(r, "l"));
  const auto moves = recording.calls(0x0214);
  const auto lines = recording.calls(0x0213);
  ASSERT_EQ(moves.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  // MoveTo and LineTo store y before x.
  const int x1 = moves[0].words[1], y1 = moves[0].words[0];
  const int x2 = lines[0].words[1], y2 = lines[0].words[0];
  // The left end goes from 40 to 20 and the right end follows from 100 to 80, keeping the distance
  // of 60. Sliding each end by its own layout could change the line's length and slope.
  EXPECT_EQ(x2, 20) << "the left end slides";
  EXPECT_EQ(x1 - x2, 60) << "the right end keeps its distance";
  // No upward slide is set, so both y values must come through unchanged.
  EXPECT_EQ(y1, 50);
  EXPECT_EQ(y2, 10);
}

TEST_F(PicturePainters, ShapesDrawWithTheirCornerAndWithoutABorder) {
  ReportObject* r = pictures(
      "roundrectangle(name=rr band=detail x=\"10\" y=\"5\" width=\"100\" height=\"40\" ellipsewidth=\"24\" "
      "ellipseheight=\"12\" brush.hatch=\"6\" brush.color=\"65280\" pen.width=\"1\")\r\n"
      "rectangle(name=box band=detail x=\"10\" y=\"5\" width=\"100\" height=\"40\" pen.width=\"1\")\r\n");
  ASSERT_NE(r, nullptr);
  RecordingDC recording;
  PaintContext pc = context(r, recording.dc(), recording.measure());
  gfPaintRoundRectangleObject(r, &pc, object(r, "rr"));
  gfPaintRectangleObject(r, &pc, object(r, "box"));
  const auto round = recording.calls(0x061C);
  ASSERT_EQ(round.size(), 1u);
  // RoundRect's record: corner height, corner width, bottom, right, top, left.
  EXPECT_EQ(round[0].words, (std::vector<int16_t>{12, 24, 45, 110, 5, 10}));
  // The rounded rectangle is recorded under another function number, so the one record here is the
  // plain rectangle; a border drawn as a rectangle would add a second.
  const auto rectangles = recording.calls(0x041B);
  ASSERT_EQ(rectangles.size(), 1u) << "the pen outlines the rectangle; no border rectangle";
  // The words are bottom, right, top and left: 5 + 40 is 45 and 10 + 100 is 110.
  EXPECT_EQ(rectangles[0].words, (std::vector<int16_t>{45, 110, 5, 10}));
}

// The mark is a scope object, so the exception destroys it before the handler runs, and the check
// after the handler must find the object unmarked.
TEST(DrawMarks, AnUnwindingDrawClearsItsMark) {
  ObjectRecord graph{};
  try {
    ObjectDrawMark mark(&graph);
    EXPECT_TRUE(gfPaintObjectDrawing(&graph));
    throw std::runtime_error("the drawing unwinds");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(gfPaintObjectDrawing(&graph)) << "later repaints are not blocked";
  ObjectDrawMark early(&graph);
  // Clearing by hand must take effect at once and not wait for the end of the scope. The
  // destructor still runs later, on a mark that is already cleared.
  early.clear();
  EXPECT_FALSE(gfPaintObjectDrawing(&graph));
}

}  // namespace
