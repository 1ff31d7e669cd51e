// The painter tests' reports, contexts and recording DC.
#include "render/painters/tests/painter_fixture.h"

#include "data/row_values.h"
#include "model/records/table_record.h"

// Builds what the painter tests run on: a compiled report in pixel units, a paint context for its
// detail band, and a metafile DC whose records are turned back into calls and texts. A test paints
// into the recording first and reads it afterwards, since the first read ends the recording.
const std::string kTestFont = " font.face=\"Gridform Test\" font.height=\"20\" font.family=\"2\" font.pitch=\"2\"";

RecordingDC::RecordingDC() : dc_(CreateMetaFile(nullptr)) {}

// Reading the calls ends the recording, so a metafile that no test has read is still closed here.
RecordingDC::~RecordingDC() { calls(); }

const std::vector<RecordedCall>& RecordingDC::calls() {
  if (finished_) return calls_;
  // The flag keeps the DC from being read twice; later callers get the stored calls.
  finished_ = true;
  calls_ = readRecordedCalls(dc_);
  return calls_;
}

std::vector<RecordedCall> RecordingDC::calls(uint16_t function) {
  std::vector<RecordedCall> found;
  for (const RecordedCall& call : calls()) {
    if (call.function == function) found.push_back(call);
  }
  return found;
}

std::vector<RecordedText> RecordingDC::texts() {
  std::vector<RecordedText> found;
  for (const RecordedCall& call : calls()) {
    const auto* bytes = reinterpret_cast<const char*>(call.words.data());
    if (call.function == 0x0521) {  // TextOut: count, bytes, y, x
      const int length = call.words[0];
      // The text is padded to whole words: 3 bytes take 2 words, which puts y in word 3 and x in
      // word 4.
      const std::size_t padded = (static_cast<std::size_t>(length) + 1) / 2;
      found.push_back({call.words[1 + padded + 1], call.words[1 + padded], std::string(bytes + 2, length)});
    } else if (call.function == 0x0A32) {  // ExtTextOut: y, x, count, options, [rect], bytes
      const int length = call.words[2];
      const bool withRect = (call.words[3] & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
      // The text follows four header words, 8 bytes, or 16 when the four words of a rectangle come
      // between.
      found.push_back({call.words[1], call.words[0], std::string(bytes + (withRect ? 16 : 8), length)});
    }
  }
  return found;
}

ReportObject* PainterTest::report(const std::string& statements, const std::string& gridform) {
  ReportObject* r = compiled(gridform + "\r\n" + statements);
  if (r == nullptr) return nullptr;
  // With equal screen and printer resolutions, a pixel-unit coordinate means the same pixel on
  // either device.
  r->screenDpiX = r->screenDpiY = r->printerDpiX = r->printerDpiY = 96;
  tblCopyDataRows(r);
  return r;
}

PaintContext PainterTest::context(ReportObject* report, HDC hdc, HDC measure) {
  PaintContext pc = gfPaintNewContext(hdc);
  pc.band = report->detail;
  pc.measureDC = measure;
  // This resets the row to 0, so a test painting another row must set `evalRow` after making the
  // context.
  report->evalRow = 0;
  return pc;
}

void PainterTest::select(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  // The row must already exist among the primary rows and have a status for the table's view.
  table->primary.rows[row]->status->views[table->viewIndex]->viewFlags |= VIEWFLAG_SELECTED;
}
