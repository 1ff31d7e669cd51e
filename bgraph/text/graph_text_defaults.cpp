// The graph-wide text defaults and their setting up from the string table
// and the product settings.
#include "bgraph/text/graph_text_defaults.h"

#include <cstring>

#include "bgraph/text/graph_text_strings.h"
#include "format/display_format.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/settings/ini_access.h"

namespace {

// Holds the one library-wide set of text defaults that the functions below read and change.
// bgrInitGraphFonts fills in the font and the format and marks them done; the alignments and the
// auto-size flag have their values from the start, and even a forced set-up leaves them alone.
struct GraphTextDefaults {
  bool done = false;
  LOGFONT font;
  char formatText[BGR_FORMAT_TEXT_SIZE] = {};
  DisplayFormat compiledFormat[BGR_COMPILED_FORMAT_SIZE] = {};
  int16_t alignment = 0;
  int16_t verticalAlignment = 1;
  int16_t autoSize = 1;
};

GraphTextDefaults gDefaults;

void compileDefaultFormat() {
  // A failed compile may leave part of a format behind, so the whole buffer is cleared and readers
  // find either a full format or zeros.
  if (fmtCompileStringFormat(gDefaults.compiledFormat, gDefaults.formatText, BGR_COMPILED_FORMAT_SIZE) != FMT_VALID)
    std::memset(gDefaults.compiledFormat, 0, sizeof gDefaults.compiledFormat);
}

void setDefaultFont(LOGFONT* font) {
  *font = LOGFONT{};
  font->lfWeight = FW_NORMAL;
  font->lfOutPrecision = OUT_STROKE_PRECIS;
  font->lfClipPrecision = 0x30;
  font->lfQuality = PROOF_QUALITY;
  font->lfPitchAndFamily = 0x26;
  const HINSTANCE instance = shGetLibraryInstance();
  LoadString(instance, BGR_STR_DEFAULT_FACE, font->lfFaceName, LF_FACESIZE);
  char face[LF_FACESIZE];
  // The face serves as the fallback of the settings lookup, which writes to lfFaceName, so it is
  // read from a copy and not from the buffer being written.
  std::memcpy(face, font->lfFaceName, sizeof face);
  shIniGetString("Graph", "FontName", face, font->lfFaceName, LF_FACESIZE);
}

}  // namespace

int bgrInitGraphFonts(int force) {
  if (gDefaults.done && !force) return 0;
  setDefaultFont(&gDefaults.font);
  // Emptied first so that no earlier text remains on a forced set-up if the string cannot be
  // loaded.
  gDefaults.formatText[0] = '\0';
  LoadString(shGetLibraryInstance(), BGR_STR_DEFAULT_FORMAT, gDefaults.formatText, BGR_FORMAT_TEXT_SIZE);
  compileDefaultFormat();
  gDefaults.done = true;
  return 0;
}

LOGFONT* bgrDefaultLogFont() {
  bgrInitGraphFonts(0);
  return &gDefaults.font;
}

char* bgrDefaultFormatTextInit() {
  bgrInitGraphFonts(0);
  return gDefaults.formatText;
}

char* bgrDefaultFormatText() { return gDefaults.formatText; }

DisplayFormat* bgrDefaultCompiledFormat() { return gDefaults.compiledFormat; }

int16_t bgrDefaultAlign() { return gDefaults.alignment; }
int16_t bgrDefaultVerticalAlign() { return gDefaults.verticalAlignment; }
int16_t bgrDefaultAutoSize() { return gDefaults.autoSize; }

int bgrSetDefaultAlign(int16_t alignment) {
  gDefaults.alignment = alignment;
  return 0;
}

int bgrSetDefaultVerticalAlign(int16_t alignment) {
  gDefaults.verticalAlignment = alignment;
  return 0;
}

int bgrSetDefaultAutoSize(int16_t autoSize) {
  gDefaults.autoSize = autoSize;
  return 0;
}

// Does not mark the defaults as done: a font set before the first set-up is replaced by it, so
// bgrInitGraphFonts has to run first.
int bgrSetDefaultLogFont(const LOGFONT* font) {
  if (font) gDefaults.font = *font;
  return 0;
}

int bgrSetDefaultFormatText(const char* text) {
  std::strncpy(gDefaults.formatText, text ? text : "", BGR_FORMAT_TEXT_SIZE - 1);
  // strncpy writes no terminator when the text fills the count: of 40 characters the first 31 are
  // kept and this ends them.
  gDefaults.formatText[BGR_FORMAT_TEXT_SIZE - 1] = '\0';
  compileDefaultFormat();
  return 0;
}
