// Font selection through the font cache: the entry for the object's logical
// font, and the screen, printer or measuring font made for it on first use
// on each kind of device.
#include <cstring>

#include "expr/eval/attribute_eval.h"
#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "render/gdi_cache/cache_entries.h"
#include "render/gdi_cache/gdi_cache.h"
#include "render/gdi_cache/paint_select.h"
#include "render/paint_context.h"
#include "render/text/font_description.h"
#include "runtime/fonts/font_substitutes.h"
#include "runtime/fonts/printer_dc.h"

namespace {

// Gives a text record its cached font and selects it into the paint context's DC.
// gfPaintSelectFont takes the record's entry, or has lookUpEntry find or append the one whose
// logical font matches; a font already held for this kind of device is used again. Otherwise the
// font is made, selected, checked for size under zoom and stored in the entry with its spacing and
// line height. The entry list hangs on the report, and pc->font remembers the last entry chosen
// for drawing. When the output is a metafile, drawing also puts font and spacing on the measuring
// DC.
bool metafileOutput(const PaintContext* pc) { return pc->measureDC != 0 && gfPaintIsMetafile(pc->hdc); }

// Both 0 and 100 count as unscaled, and previewZoom matters only while the report is in print
// preview.
bool zoomed(const ReportObject* report) {
  const bool zoom = report->zoom != 0 && report->zoom != 100;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) && report->previewZoom != 0 &&
                       report->previewZoom != 100;
  return zoom || preview;
}

FontCacheEntry* lookUpEntry(ReportObject* report, FontSpec* record, HDC hdc) {
  // The old reference goes first, so a dynamic record that finds the same entry again leaves its
  // count unchanged. An entry whose count falls to 0 stays in the list and can still be matched.
  gfPaintReleaseFont(record);
  LOGFONT key{};
  record->dynamic = gfCtlCreateFont(report, record, &key, hdc);
  FontCacheEntry** link = &report->fontCache;
  for (; *link != nullptr; link = &(*link)->next) {
    if (gfPaintLogFontsEqual((*link)->logFont, key)) break;
  }
  if (*link == nullptr) {
    *link = gfPaintNewCacheEntry<FontCacheEntry>(report);
    (*link)->logFont = key;
  }
  ++(*link)->refCount;
  record->cachedFont = *link;
  return *link;
}

void selectOn(const PaintContext* pc, HFONT font, int16_t charExtra) {
  SelectObject(pc->hdc, font);
  SetTextCharacterExtra(pc->hdc, charExtra);
  if (metafileOutput(pc)) {
    SelectObject(pc->measureDC, font);
    SetTextCharacterExtra(pc->measureDC, charExtra);
  }
}

// A copy of `font` made with TrueType's precision and quality when the zoom
// scales it, and printer quality on a printer.
HFONT createScaled(LOGFONT& font, bool printer, bool trueTypeOnly) {
  // The caller's LOGFONT is changed in place, so a later replacement face or printer comparison
  // starts from the same precision and quality.
  if (trueTypeOnly) font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font.lfQuality = printer || trueTypeOnly ? PROOF_QUALITY : DRAFT_QUALITY;
  return shCreateFont(&font);
}

// A zoomed face that comes back larger than the point size asked for is
// replaced by Arial; returns the font now selected.
HFONT checkTrueTypeSize(HDC hdc, LOGFONT& font, HFONT made) {
  const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
  // A negative height is a character height in pixels: -19 at 96 dpi gives MulDiv(-19, 72, 96) =
  // -14, so 14 points were requested.
  const int requested = font.lfHeight < 0 ? -MulDiv(font.lfHeight, 72, dpi) : shFontMetrics(hdc, &font);
  TEXTMETRIC metrics{};
  GetTextMetrics(hdc, &metrics);
  const int obtained = MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, dpi);
  if (obtained <= requested) return made;
  font.lfCharSet = ANSI_CHARSET;
  std::strncpy(font.lfFaceName, "Arial", LF_FACESIZE - 1);
  HFONT arial = shCreateFont(&font);
  // Arial has to take the old font's place in the DC before that font is deleted, because GDI
  // objects must not be deleted while selected.
  SelectObject(hdc, arial);
  DeleteObject(made);
  return arial;
}

// The character extra that makes screen text as wide as the printer's.
int16_t printMatchedExtra(ReportObject* report, const FontSpec* record, PaintContext* pc, const LOGFONT& font) {
  if (pc->measureDC == 0) pc->measureDC = shPrinterDC(nullptr);
  if (pc->measureDC == 0 || report->screenDpiX == 0) return 0;
  const int32_t height = gfEvalInteger(report, record->values.height);
  if (height >= 0) return 0;
  TEXTMETRIC screen{};
  GetTextMetrics(pc->hdc, &screen);
  // Widths are compared in thousandths of an inch, since screen and printer differ in resolution.
  // A 6 pixel average at 96 dpi is 62; 50 pixels at 600 dpi is 83.
  const int32_t s = 1000 * screen.tmAveCharWidth / report->screenDpiX;
  LOGFONT printed = font;
  printed.lfHeight = static_cast<int16_t>(-MulDiv(-height, GetDeviceCaps(pc->measureDC, LOGPIXELSY), 72));
  printed.lfWidth = 0;
  if (report->zoom != 0) printed.lfHeight = static_cast<int16_t>(report->zoom * printed.lfHeight / 100);
  HFONT printerFont = shCreateFont(&printed);
  HGDIOBJ previous = SelectObject(pc->measureDC, printerFont);
  TEXTMETRIC printer{};
  GetTextMetrics(pc->measureDC, &printer);
  // The measuring DC gets its earlier font back so that the temporary printer font can be deleted.
  SelectObject(pc->measureDC, previous);
  DeleteObject(printerFont);
  const int printerDpiX = GetDeviceCaps(pc->measureDC, LOGPIXELSX);
  if (printerDpiX <= 0) return 0;
  const int32_t d = 1000 * printer.tmAveCharWidth / printerDpiX - s;
  // Converts the difference back to screen pixels: 21 thousandths at 96 dpi is (2016 + 499) / 1000
  // = 2 extra pixels per character.
  return static_cast<int16_t>((d * report->screenDpiX + 499) / 1000);
}

}  // namespace

int16_t gfPaintSelectFont(ReportObject* report, FontSpec* record, PaintContext* pc, int measureOnly) {
  FontCacheEntry* entry = record->cachedFont;
  if (entry != nullptr && !record->dynamic) {
    if (measureOnly ? entry->measureFont != 0 : entry == pc->font) return 1;
  } else {
    entry = lookUpEntry(report, record, pc->hdc);
  }
  if (!measureOnly) pc->font = entry;
  // Works on a copy, because the size and quality changes below must not alter the key that later
  // lookups compare with.
  LOGFONT font = entry->logFont;
  const bool printer = gfPaintIsPrinter(pc->hdc);
  if (printer && entry->printerFont != 0) {
    selectOn(pc, entry->printerFont, entry->charExtra);
    return 1;
  }
  if (!printer && measureOnly && entry->measureFont != 0) return 1;
  if (!printer && !measureOnly && entry->screenFont != 0) {
    selectOn(pc, entry->screenFont, entry->charExtra);
    return 1;
  }

  const bool trueTypeOnly = zoomed(report);
  HFONT made = createScaled(font, printer, trueTypeOnly);
  if (made == 0) return 0;
  // The font must be selected before the size check and the spacing calculation, which both read
  // the metrics of the DC's current font.
  HGDIOBJ previous = SelectObject(pc->hdc, made);
  if (trueTypeOnly) made = checkTrueTypeSize(pc->hdc, font, made);
  entry->charExtra = 0;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  if (report->fontBias == 1 && !printer && preview) entry->charExtra = printMatchedExtra(report, record, pc, font);
  if (!measureOnly) {
    SetTextCharacterExtra(pc->hdc, entry->charExtra);
    if (metafileOutput(pc)) {
      SelectObject(pc->measureDC, made);
      SetTextCharacterExtra(pc->measureDC, entry->charExtra);
    }
  }
  if (printer) {
    entry->printerFont = made;
  } else if (measureOnly) {
    entry->measureFont = made;
  } else {
    entry->screenFont = made;
  }
  TEXTMETRIC metrics{};
  GetTextMetrics(metafileOutput(pc) ? pc->measureDC : pc->hdc, &metrics);
  entry->lineHeight = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
  const bool previewZoomed = preview && report->previewZoom != 0 && report->previewZoom != 100;
  if (!printer && report->fontBias == 0 && !previewZoomed) {
    // Average character width relative to line height, scaled by 100000: 6 pixels wide on a 16
    // pixel line gives 37500. A zero line height gives 0 instead of a division by zero.
    record->widthRatio = entry->lineHeight != 0 ? metrics.tmAveCharWidth * 100000 / entry->lineHeight : 0;
  }
  // Measuring leaves pc->font alone, so the DC must get back the font it had before.
  if (measureOnly) SelectObject(pc->hdc, previous);
  return 1;
}
