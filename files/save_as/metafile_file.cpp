// Save-As type 13: the placeable header, then the metafile's bits, both
// through the Save-As writer, so a failed save leaves any earlier file as
// it was.
#include "files/save_as/export_writer.h"
#include "files/save_as/metafile_export.h"
#include "files/save_as/placeable_header.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/paint/paint.h"

namespace {

constexpr int kFallbackDpi = 96;

// The screen's horizontal pixels per inch, in which the header gives the box.
int screenPixelsPerInch() {
  HDC screen = GetDC(0);
  const int dpi = screen != 0 ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != 0) ReleaseDC(0, screen);
  return dpi > 0 ? dpi : kFallbackDpi;
}

// Writes the header and the bits to `fileName`; true when the file is in place.
bool writeFile(ReportObject* report, const char* fileName, const METAFILEPICT& picture, HGLOBAL bits) {
  uint8_t header[PLACEABLE_HEADER_SIZE];
  gfPlaceableHeader(picture, screenPixelsPerInch(), header);
  ExportWriter* writer = gfTextWriter(report->heap, report->allocTag, fileName, 0, 0, 0);
  if (writer == nullptr) return false;
  const void* bytes = GlobalLock(bits);
  if (gfExportWrite(writer, header, PLACEABLE_HEADER_SIZE) && bytes != nullptr)
    gfExportWrite(writer, bytes, GlobalSize(bits));
  else
    gfExportFail(writer);
  GlobalUnlock(bits);
  return gfTextWriterClose(writer) != 0;
}

}  // namespace

int32_t gfSaveAsMetafile(ReportObject* report, const char* fileName) {
  HGLOBAL block = gfReportToMetafile(report->window, 0);
  if (block == 0) return -1;
  METAFILEPICT picture = *static_cast<const METAFILEPICT*>(GlobalLock(block));
  GlobalUnlock(block);
  HGLOBAL bits = GetMetaFileBits(picture.hMF);
  const bool written =
      bits != 0 && fileName != nullptr && *fileName != '\0' && writeFile(report, fileName, picture, bits);
  if (bits != 0) GlobalFree(bits);
  GlobalFree(block);
  if (!written) return -1;
  return report->table != nullptr ? report->table->primary.count : 0;
}
