// The real-pixel test: a small report with every kind of painted object,
// drawn with the fixed-metric test face into a 24-bit surface and compared
// with the picture checked in under testdata/render, within a small
// tolerance. On a difference the drawn picture and a diff picture (red
// where pixels differ) are written to the temporary directory. With
// GF_UPDATE_PICTURES set the checked-in picture is written instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/policy/untrusted_content.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/painters/painters.h"
#include "render/painters/tests/painter_fixture.h"

namespace {

// Paints one report with ten kinds of object through the real painters and compares the resulting
// pixels with a stored picture. The report text is compiled, its objects are painted in list order
// onto a white 24-bit surface, and the surface is compared after the DC is gone. Because the
// report names a picture file by a relative path, the test moves to the test data directory and
// allows its images directory while it paints, then undoes both.
constexpr int kWidth = 360;
constexpr int kHeight = 150;
constexpr int kChannelTolerance = 16;
// Of the 360 by 150 surface's 54,000 pixels this share is 108.
constexpr double kDifferingShare = 0.002;

// Colours are decimal values with red in the low byte: 255 is red, 32768 a mid green and 16711680
// blue. The panel spans 4 to 356 across and 4 to 146 down, so it lies behind the other objects and
// leaves a white margin. The single row makes the computed field 285000 / 1000, which is 285.
const std::string kPicturedReport =
    "detail(height=150)\r\n"
    "table(column=(type=char(20) name=city dbname=\"t.city\") column=(type=long name=pop dbname=\"t.pop\")\r\n"
    "  retrieve=\"select city, pop from t\")\r\n"
    "data(\"Bergen\", 285000)\r\n"
    "rectangle(name=panel band=detail x=\"4\" y=\"4\" width=\"352\" height=\"142\" brush.hatch=\"6\" "
    "brush.color=\"15790320\" pen.width=\"1\" pen.color=\"8421504\")\r\n"
    "text(name=title band=detail x=\"12\" y=\"10\" width=\"200\" height=\"20\" text=\"Cities &Co\" color=\"8388608\" background.mode=\"1\"" +
    kTestFont + ")\r\n"
    "column(name=city_c band=detail id=1 x=\"12\" y=\"36\" width=\"100\" height=\"20\" border=\"2\" color=\"0\" background.mode=\"0\" background.color=\"16777215\"" +
    kTestFont + ")\r\n"
    "compute(name=share band=detail x=\"120\" y=\"36\" width=\"100\" height=\"20\" border=\"5\" alignment=\"1\" "
    "expression=\"pop / 1000\" format=\"#,##0\" color=\"32768\" background.mode=\"1\"" + kTestFont + ")\r\n"
    "ellipse(name=dot band=detail x=\"240\" y=\"12\" width=\"40\" height=\"30\" brush.hatch=\"6\" brush.color=\"255\" "
    "pen.width=\"1\")\r\n"
    "roundrectangle(name=pill band=detail x=\"290\" y=\"12\" width=\"56\" height=\"30\" ellipsewidth=\"16\" "
    "ellipseheight=\"16\" brush.hatch=\"3\" brush.color=\"16711680\" background.mode=\"0\" background.color=\"16777215\" "
    "pen.width=\"2\" pen.color=\"16711680\")\r\n"
    "line(name=rule band=detail x1=\"12\" y1=\"64\" x2=\"346\" y2=\"64\" pen.width=\"1\" pen.style=\"2\")\r\n"
    "groupbox(name=box band=detail x=\"12\" y=\"74\" width=\"160\" height=\"64\" border=\"5\" text=\"Box\" background.mode=\"1\"" +
    kTestFont + ")\r\n"
    "button(name=next band=detail x=\"186\" y=\"80\" width=\"70\" height=\"52\" text=\"Next\" vtextalign=\"2\" "
    "defaultpicture=yes action=\"4\" background.mode=\"0\" background.color=\"12632256\"" + kTestFont + ")\r\n"
    "bitmap(name=picture band=detail x=\"270\" y=\"80\" width=\"76\" height=\"52\" border=\"2\" "
    "filename=\"images/rgb24.bmp\")\r\n";

// A kind without a case is skipped silently, so an object of a new kind added to the report also
// needs a case here, or the picture will simply lack it.
void paintObject(ReportObject* r, PaintContext* pc, ObjectRecord* o) {
  switch (o->kind) {
    case KIND_TEXT: gfPaintTextObject(r, pc, o); break;
    case KIND_COLUMN: gfPaintColumnObject(r, pc, o); break;
    case KIND_COMPUTE: gfPaintComputeObject(r, pc, o); break;
    case KIND_ELLIPSE: gfPaintEllipseObject(r, pc, o); break;
    case KIND_RECTANGLE: gfPaintRectangleObject(r, pc, o); break;
    case KIND_ROUNDRECTANGLE: gfPaintRoundRectangleObject(r, pc, o); break;
    case KIND_LINE: gfPaintLineObject(r, pc, o); break;
    case KIND_GROUPBOX: gfPaintGroupBoxObject(r, pc, o); break;
    case KIND_BUTTON: gfPaintButtonObject(r, pc, o); break;
    case KIND_BITMAP: gfPaintBitmapObject(r, pc, o); break;
    default: break;
  }
}

using PaintedPicture = PainterTest;

TEST_F(PaintedPicture, AReportOfEveryKindDrawsAsItsCheckedInPicture) {
  char saved[PATH_MAX] = "";
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  // The bitmap's name, images/rgb24.bmp, is relative and is found from the current directory, so
  // this must come before the painting.
  ASSERT_EQ(chdir(GF_TESTDATA), 0);
  // Clearing first means that the images directory is the only one allowed, whatever an earlier
  // test left behind.
  untrustedClearDirectories();
  untrustedAllowDirectory(std::string(GF_TESTDATA) + "/images");

  ReportObject* r = report(kPicturedReport);
  ASSERT_NE(r, nullptr);
  // The surface is held by a shared pointer beside the DC, so its pixels can still be read after
  // `DeleteDC`.
  std::shared_ptr<Surface> drawn = makeSurface(kWidth, kHeight, 24, 0xFFFFFF);
  HDC dc = createSurfaceDC(drawn, {0, 0}, Region(RECT{0, 0, kWidth, kHeight}));
  PaintContext pc = context(r, dc);
  // Painting follows the band's object list, and later objects cover earlier ones, so the order is
  // part of the expected picture.
  for (ObjectRecord* o = r->detail->firstObject; o != nullptr; o = o->next) paintObject(r, &pc, o);
  // The objects' caches were filled while painting on this DC, so they are emptied before it is
  // deleted.
  gfPaintResetObjectCaches(r);
  DeleteDC(dc);
  untrustedClearDirectories();
  ASSERT_EQ(chdir(saved), 0);

  // The stored picture depends on the report text, the surface size and the test face; a change to
  // any of them calls for writing it again.
  expectMatchesPicture(*drawn, std::string(GF_TESTDATA) + "/render/painted_objects.png", kChannelTolerance,
                       kDifferingShare);
}

}  // namespace
