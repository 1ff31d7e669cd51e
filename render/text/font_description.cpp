// The font description of an object's font attributes.
#include "render/text/font_description.h"

#include <cstring>
#include <initializer_list>

#include "expr/eval/attribute_eval.h"
#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "render/units.h"

namespace {

// Evaluates each font attribute for the current row and gathers the results in a zeroed LOGFONT,
// which is copied to the caller at the end. Heights take one of two paths by their sign: points
// scaled by device resolution, or report units through the shared conversion. The return value
// tells the caller whether the font may differ from row to row.
bool isExpression(const CompiledExpr* root) { return root != nullptr && root->tree != nullptr; }

// Family and pitch occupy separate bits of one byte, so they can be combined: family 2 with pitch
// 2 gives FF_SWISS | VARIABLE_PITCH. Other numbers leave the default.
BYTE pitchAndFamily(int32_t family, int32_t pitch) {
  BYTE value = FF_DONTCARE;
  switch (family) {
    case 1: value = FF_ROMAN; break;
    case 2: value = FF_SWISS; break;
    case 3: value = FF_MODERN; break;
    case 4: value = FF_SCRIPT; break;
    case 5: value = FF_DECORATIVE; break;
    default: break;
  }
  if (pitch == 1) value |= FIXED_PITCH;
  if (pitch == 2) value |= VARIABLE_PITCH;
  return value;
}

}  // namespace

int16_t gfFontPointHeight(const ReportObject* report, int32_t points, int dpi) {
  // Negative, as Windows reads that as character height without internal leading. 10 points at 96
  // dpi give -13; a zoom of 150 makes that -19, truncated toward zero.
  int32_t height = -MulDiv(points, dpi, 72);
  if (report->zoom != 0) height = report->zoom * height / 100;
  if ((report->stateFlags & STATE_PRINT_PREVIEW) && report->previewZoom != 0) {
    height = report->previewZoom * height / 100;
  }
  return static_cast<int16_t>(height);
}

int16_t gfCtlCreateFont(ReportObject* report, FontSpec* font, LOGFONT* logFont, HDC hdc) {
  FontValues& v = font->values;
  LOGFONT made{};
  int16_t dynamic = 0;
  for (const CompiledExpr* root : {v.charset, v.face, v.family, v.height, v.italic, v.pitch, v.strikethrough,
                                   v.weight, v.width, v.underline, v.orientation, v.escapement}) {
    if (isExpression(root)) dynamic = 1;
  }
  made.lfCharSet = static_cast<BYTE>(gfEvalInteger(report, v.charset));
  if (const char* face = gfEvalString(report, v.face)) {
    // Copies at most LF_FACESIZE - 1 characters; the zeroed struct supplies the terminator for a
    // longer name.
    std::strncpy(made.lfFaceName, face, LF_FACESIZE - 1);
  }
  made.lfItalic = static_cast<BYTE>(gfEvalInteger(report, v.italic));
  made.lfStrikeOut = static_cast<BYTE>(gfEvalInteger(report, v.strikethrough));
  made.lfWeight = static_cast<int16_t>(gfEvalInteger(report, v.weight));
  made.lfWidth = static_cast<int16_t>(gfEvalInteger(report, v.width));
  made.lfUnderline = static_cast<BYTE>(gfEvalInteger(report, v.underline));
  made.lfOrientation = static_cast<int16_t>(gfEvalInteger(report, v.orientation));
  made.lfEscapement = static_cast<int16_t>(gfEvalInteger(report, v.escapement));
  made.lfPitchAndFamily = pitchAndFamily(gfEvalInteger(report, v.family), gfEvalInteger(report, v.pitch));
  const int32_t height = gfEvalInteger(report, v.height);
  if (height < 0) {
    const int dpi = GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE ? report->screenDpiY : GetDeviceCaps(hdc, LOGPIXELSY);
    made.lfHeight = gfFontPointHeight(report, -height, dpi);
  } else {
    made.lfHeight = static_cast<int16_t>(gfUnitsToPixelsY(report, height));
  }
  *logFont = made;
  return dynamic;
}
