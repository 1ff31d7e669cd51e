// What the painter tests share: pixel-unit reports drawn with the
// fixed-metric test face whose DATA rows are the primary rows, a paint
// context for one band instance, and a recording DC whose metafile records
// are read back as the calls the painter made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "render/paint_context.h"
#include "render/tests/metafile_calls.h"
#include "render/tests/raster_fixture.h"
#include "render/tests/report_fixture.h"

// The font attributes of the fixed-metric test face, 10-pixel cells 20 high.
extern const std::string kTestFont;

// A text a recorded TextOut or ExtTextOut drew, at its point.
struct RecordedText {
  int x;
  int y;
  std::string text;
};

// A metafile DC whose calls are read back; text is measured on a raster DC
// with the test face, as during metafile output.
class RecordingDC {
 public:
  RecordingDC();
  ~RecordingDC();
  RecordingDC(const RecordingDC&) = delete;
  RecordingDC& operator=(const RecordingDC&) = delete;

  HDC dc() const { return dc_; }
  HDC measure() const { return measure_.dc(); }
  // Ends the recording (once) and returns every call in order.
  const std::vector<RecordedCall>& calls();
  std::vector<RecordedCall> calls(uint16_t function);
  std::vector<RecordedText> texts();

 private:
  HDC dc_;
  RasterDC measure_{400, 200};
  bool finished_ = false;
  std::vector<RecordedCall> calls_;
};

class PainterTest : public ReportTest {
 protected:
  // A pixel-unit report at 96 dpi with `statements` after the GRIDFORM
  // statement, whose DATA rows become its primary rows.
  ReportObject* report(const std::string& statements, const std::string& gridform = "gridform(units=1)");

  // A context drawing the first instance of the detail band into `hdc`,
  // measuring on `measure` during metafile output.
  PaintContext context(ReportObject* report, HDC hdc, HDC measure = 0);

  // Marks primary row `row` selected in the report's own view.
  static void select(ReportObject* report, int32_t row);
};
