// The GRIDFORM statement: the report-level settings. The statement works on
// a copy of all settings that starts from the defaults and writes every one
// of them into the report at its end, so a second GRIDFORM statement starts
// again from the defaults; texts are written only when given.
#include <cstdint>

#include "expr/tree/node_types.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_errors.h"
#include "model/syntax/syntax_values.h"
#include "runtime/text/lexer.h"

namespace {

// The full 32-bit range, for settings whose report fields are written without narrowing.
constexpr int32_t ANY_LOW = INT32_MIN;
constexpr int32_t ANY_HIGH = INT32_MAX;
// Most settings are kept in 16-bit fields of the report.
constexpr int32_t SHORT_LOW = INT16_MIN;
constexpr int32_t SHORT_HIGH = INT16_MAX;

// The initial values are what the report receives for attributes the statement leaves out, and
// gfSynDefaultGridform writes the same set. A default may lie outside the range its attribute
// accepts: rowResize starts at 0, but a given value must be at least 1.
struct GridformSettings {
  int32_t color = 0x40000000;
  int32_t processing = 0;
  int32_t units = 0;
  bool printButtons = false;
  bool printPreview = false;
  bool printPrompt = false;
  bool printPreviewButtons = false;
  // On unless switched off, like gridColumnMove; the other plain yes/no settings start off.
  bool printCollate = true;
  int32_t marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
  int32_t orientation = 0, paperSize = 0, paperSource = 0, printColor = 0;
  int32_t copies = 0, scale = 0, duplex = 0, quality = 0, rangeInclude = 0;
  int32_t printColumns = 1, printColumnsWidth = 0;
  int32_t rowsPerDetail = 1, rowResize = 0;
  int selectedMouse = -1;  // -1: not given, follows the processing style
  int32_t timerInterval = 0, fontBias = 0;
  int32_t labelWidth = 0, labelHeight = 0, labelColumns = 0, labelColumnsSpacing = 0;
  int32_t labelRows = 0, labelRowsSpacing = 0, labelEllipseHeight = 0, labelEllipseWidth = 0;
  bool labelTopDown = false, labelSheet = false;
  // The code readLabelShape gives for "roundrectangle".
  int32_t labelShape = 6;
  int32_t gridColor = -1;
  bool gridColumnMove = true;
  int32_t gridLines = 0;
  // Texts given by the statement, in the report's heap.
  char* messageTitle = nullptr;
  // Null means not given, here and for the other texts, and tells replaceText to leave the
  // report's current text alone.
  char* documentName = nullptr;
  char* fileName = nullptr;
  char* pageRange = nullptr;
  char* labelName = nullptr;
  // Kept as source text until the end of the statement, because writeSettings decides there
  // whether to compile it or keep it as text.
  char* pointer = nullptr;
};

// Turns the 0-for-success result into a bool. The bounds matter beyond validation: writeSettings
// casts many of these values to int16_t, and the casts lose nothing because the ranges passed for
// those settings fit in 16 bits.
bool readInteger(CompileContext* ctx, int32_t* out, int32_t low, int32_t high) {
  return gfSynIntegerIn(ctx, out, low, high) == 0;
}

// *out is assigned even on an error, so it has meaning only when the result is true.
bool readBoolean(CompileContext* ctx, bool* out) {
  int error = 0;
  *out = gfSynBoolean(ctx, &error) != 0;
  return error == 0;
}

// *out changes on success only, so a failed read keeps the earlier pointer. The text is in the
// report's heap, and writeSettings later hands it to the report or frees it.
bool readText(CompileContext* ctx, char** out) {
  char* text = gfSynText(ctx);
  if (text == nullptr) return false;
  *out = text;
  return true;
}

// Used for the OLE class and name, which are kept as tokens in the compile context and not in the
// settings. The old token is released once the new one has been read, so a repeated attribute
// holds one token and a failed read keeps the earlier one.
bool readToken(CompileContext* ctx, Token** out) {
  Token* text = gfSynRawString(ctx);
  if (text == nullptr) return false;
  if (*out != nullptr) shLexRelease(ctx->lexer, *out);
  *out = text;
  return true;
}

// Maps the word to its stored code: rectangle 5, roundrectangle 6, oval or ellipse 3. For another
// word the shape stays at -1, and the read fails without changing *out.
bool readLabelShape(CompileContext* ctx, int32_t* out) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return false;
  const char* text = word->text();
  int32_t shape = -1;
  if (keywordCompare(text, "rectangle") == 0) shape = 5;
  if (keywordCompare(text, "roundrectangle") == 0) shape = 6;
  if (keywordCompare(text, "oval") == 0 || keywordCompare(text, "ellipse") == 0) shape = 3;
  // Released after the last comparison, because the text belongs to the token, and before the
  // failure return, so both paths give it back.
  shLexRelease(ctx->lexer, word);
  if (shape < 0) return false;
  *out = shape;
  return true;
}

// The crosstab flag of the compile: `set` with yes sets it (DYNAMIC) or
// clears it (IGNORENEW); no changes nothing.
bool readCrosstabFlag(CompileContext* ctx, bool dynamic) {
  bool yes = false;
  if (!readBoolean(ctx, &yes)) return false;
  // The flag goes straight into the compile context, so the last "yes" decides: DYNAMIC=yes
  // followed by IGNORENEW=yes leaves 0, while IGNORENEW=no after DYNAMIC=yes leaves 1.
  if (yes) ctx->crosstabDynamic = dynamic ? 1 : 0;
  return true;
}

// Most values go into the local settings and reach the report when the whole statement has been
// read. The OLE class and name and the crosstab flag are the exception: they are written to the
// context at once and stay there even if a later attribute fails.
bool readSetting(CompileContext* ctx, int16_t id, GridformSettings& s) {
  switch (id) {
    case KW_REPORT_COLOR: return readInteger(ctx, &s.color, ANY_LOW, ANY_HIGH);
    case KW_REPORT_MESSAGE_TITLE: return readText(ctx, &s.messageTitle);
    // The range is given by the first and last processing kinds named here, so a kind added beyond
    // them needs a new bound.
    case KW_REPORT_PROCESSING: return readInteger(ctx, &s.processing, PROCESSING_FREE_FORM, PROCESSING_RICH_TEXT);
    case KW_REPORT_UNITS: return readInteger(ctx, &s.units, 0, 3);
    case KW_REPORT_OLE_CLIENT_CLASS: return readToken(ctx, &ctx->oleClientClass);
    case KW_REPORT_OLE_CLIENT_NAME: return readToken(ctx, &ctx->oleClientName);
    case KW_REPORT_PRINT_BUTTONS: return readBoolean(ctx, &s.printButtons);
    case KW_REPORT_PRINT_PREVIEW: return readBoolean(ctx, &s.printPreview);
    case KW_REPORT_PRINT_PROMPT: return readBoolean(ctx, &s.printPrompt);
    case KW_REPORT_PRINT_PREVIEW_BUTTONS: return readBoolean(ctx, &s.printPreviewButtons);
    case KW_REPORT_PRINT_COLLATE: return readBoolean(ctx, &s.printCollate);
    case KW_REPORT_PRINT_DOCUMENTNAME: return readText(ctx, &s.documentName);
    case KW_REPORT_PRINT_FILENAME: return readText(ctx, &s.fileName);
    case KW_REPORT_PRINT_PAGE_RANGE: return readText(ctx, &s.pageRange);
    case KW_REPORT_PRINT_MARGIN_LEFT: return readInteger(ctx, &s.marginLeft, ANY_LOW, ANY_HIGH);
    case KW_REPORT_PRINT_MARGIN_RIGHT: return readInteger(ctx, &s.marginRight, ANY_LOW, ANY_HIGH);
    case KW_REPORT_PRINT_MARGIN_TOP: return readInteger(ctx, &s.marginTop, ANY_LOW, ANY_HIGH);
    case KW_REPORT_PRINT_MARGIN_BOTTOM: return readInteger(ctx, &s.marginBottom, ANY_LOW, ANY_HIGH);
    case KW_REPORT_PRINT_ORIENTATION: return readInteger(ctx, &s.orientation, 0, 3);
    case KW_REPORT_PRINT_PAPER_SIZE: return readInteger(ctx, &s.paperSize, 0, 32000);
    case KW_REPORT_PRINT_PAPER_SOURCE: return readInteger(ctx, &s.paperSource, 0, 32000);
    case KW_REPORT_PRINT_COLOR: return readInteger(ctx, &s.printColor, 0, 2);
    case KW_REPORT_PRINT_COPIES: return readInteger(ctx, &s.copies, 0, SHORT_HIGH);
    case KW_REPORT_PRINT_SCALE: return readInteger(ctx, &s.scale, 0, SHORT_HIGH);
    case KW_REPORT_PRINT_DUPLEX: return readInteger(ctx, &s.duplex, 0, 3);
    case KW_REPORT_PRINT_QUALITY: return readInteger(ctx, &s.quality, 0, 4);
    case KW_REPORT_PRINT_PAGE_RANGEINCLUDE: return readInteger(ctx, &s.rangeInclude, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_PRINT_COLUMNS: return readInteger(ctx, &s.printColumns, 1, SHORT_HIGH);
    // From 1 upwards, although the default is 0: the value 0 can result from leaving the attribute
    // out, but not from writing it.
    case KW_REPORT_PRINT_COLUMNS_WIDTH: return readInteger(ctx, &s.printColumnsWidth, 1, ANY_HIGH);
    case KW_REPORT_ROWS_PER_DETAIL: return readInteger(ctx, &s.rowsPerDetail, 1, ANY_HIGH);
    case KW_REPORT_ROW_RESIZE: return readInteger(ctx, &s.rowResize, 1, SHORT_HIGH);
    case KW_REPORT_POINTER:
      return readText(ctx, &s.pointer);
    case KW_REPORT_SELECTED_MOUSE: {
      bool yes = false;
      if (!readBoolean(ctx, &yes)) return false;
      // Read through a local bool because the setting has three states: 0 and 1 are explicit
      // answers that override the processing style, and -1 leaves the choice to it.
      s.selectedMouse = yes ? 1 : 0;
      return true;
    }
    case KW_REPORT_TIMER_INTERVAL: return readInteger(ctx, &s.timerInterval, ANY_LOW, ANY_HIGH);
    case KW_REPORT_FONT_BIAS: return readInteger(ctx, &s.fontBias, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_NAME: return readText(ctx, &s.labelName);
    case KW_REPORT_LABEL_WIDTH: return readInteger(ctx, &s.labelWidth, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_HEIGHT: return readInteger(ctx, &s.labelHeight, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_COLUMNS: return readInteger(ctx, &s.labelColumns, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_COLUMNS_SPACING: return readInteger(ctx, &s.labelColumnsSpacing, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_ROWS: return readInteger(ctx, &s.labelRows, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_ROWS_SPACING: return readInteger(ctx, &s.labelRowsSpacing, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_ELLIPSE_HEIGHT: return readInteger(ctx, &s.labelEllipseHeight, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_ELLIPSE_WIDTH: return readInteger(ctx, &s.labelEllipseWidth, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_LABEL_TOPDOWN: return readBoolean(ctx, &s.labelTopDown);
    case KW_REPORT_LABEL_SHEET: return readBoolean(ctx, &s.labelSheet);
    case KW_REPORT_LABEL_SHAPE: return readLabelShape(ctx, &s.labelShape);
    case KW_REPORT_GRID_COLOR: return readInteger(ctx, &s.gridColor, ANY_LOW, ANY_HIGH);
    case KW_REPORT_GRID_COLUMNMOVE: return readBoolean(ctx, &s.gridColumnMove);
    case KW_REPORT_GRID_LINES: return readInteger(ctx, &s.gridLines, SHORT_LOW, SHORT_HIGH);
    case KW_REPORT_CROSSTAB_DYNAMIC: return readCrosstabFlag(ctx, true);
    case KW_REPORT_CROSSTAB_IGNORENEW: return readCrosstabFlag(ctx, false);
    default: return false;  // a report property that only Describe and Modify know
  }
}

// A template because the report's flag words need not share one type. The operators promote small
// types to int, hence the casts back. The word and the bit must have the same type, or the call
// does not compile.
template <typename Flags>
void setFlag(Flags& flags, Flags bit, bool on) {
  flags = on ? static_cast<Flags>(flags | bit) : static_cast<Flags>(flags & ~bit);
}

// Passes ownership of the text to the report field and frees the one it replaces. The new text has
// to come from the report's heap, since a later replacement frees it there. A null text changes
// nothing.
void replaceText(ReportObject* report, char*& field, char* text) {
  if (text == nullptr) return;
  if (field != nullptr) shPoolFree(report->heap, field);
  field = text;
}

// Writes every setting without looking at what the report held before, so flags and numbers from
// an earlier GRIDFORM do not survive. Texts are the exception: one that was not given keeps its
// earlier value.
void writeSettings(CompileContext* ctx, const GridformSettings& s) {
  ReportObject* report = ctx->report;
  report->color = static_cast<uint32_t>(s.color);
  report->processing = static_cast<int16_t>(s.processing);
  report->units = static_cast<int16_t>(s.units);
  setFlag(report->buttonFlags, BUTTONS_PRINT, s.printButtons);
  setFlag(report->buttonFlags, BUTTONS_PREVIEW, s.printPreviewButtons);
  setFlag(report->stateFlags, STATE_PRINT_PREVIEW, s.printPreview);
  setFlag(report->modeFlags, MODE_PRINT_PROMPT, s.printPrompt);
  setFlag(report->modeFlags, MODE_PRINT_COLLATE, s.printCollate);
  setFlag(report->modeFlags, MODE_GRID_COLUMNMOVE, s.gridColumnMove);
  // Decided here and not while reading, because the processing style may come after the mouse
  // setting or be left out. With nothing given for the mouse, a grid or crosstab turns it on; an
  // explicit "no" stores 0 and keeps it off even for a grid.
  const bool selectedMouse = s.selectedMouse >= 0
                                 ? s.selectedMouse == 1
                                 : s.processing == PROCESSING_GRID || s.processing == PROCESSING_CROSSTAB;
  setFlag(report->stateFlags, STATE_SELECTED_MOUSE, selectedMouse);
  report->printMarginLeft = s.marginLeft;
  report->printMarginRight = s.marginRight;
  report->printMarginTop = s.marginTop;
  report->printMarginBottom = s.marginBottom;
  report->printOrientation = static_cast<int16_t>(s.orientation);
  report->printPaperSize = static_cast<int16_t>(s.paperSize);
  report->printPaperSource = static_cast<int16_t>(s.paperSource);
  report->printColor = static_cast<int16_t>(s.printColor);
  report->printCopies = static_cast<int16_t>(s.copies);
  report->printScale = static_cast<int16_t>(s.scale);
  report->printDuplex = static_cast<int16_t>(s.duplex);
  report->printQuality = static_cast<int16_t>(s.quality);
  report->printRangeInclude = static_cast<int16_t>(s.rangeInclude);
  report->printColumns = static_cast<int16_t>(s.printColumns);
  report->printColumnsWidth = s.printColumnsWidth;
  report->rowsPerDetail = s.rowsPerDetail;
  report->rowResize = static_cast<int16_t>(s.rowResize);
  report->timerInterval = s.timerInterval;
  report->fontBias = static_cast<int16_t>(s.fontBias);
  report->labelWidth = static_cast<int16_t>(s.labelWidth);
  report->labelHeight = static_cast<int16_t>(s.labelHeight);
  report->labelColumns = static_cast<int16_t>(s.labelColumns);
  report->labelColumnsSpacing = static_cast<int16_t>(s.labelColumnsSpacing);
  report->labelRows = static_cast<int16_t>(s.labelRows);
  report->labelRowsSpacing = static_cast<int16_t>(s.labelRowsSpacing);
  report->labelEllipseHeight = static_cast<int16_t>(s.labelEllipseHeight);
  report->labelEllipseWidth = static_cast<int16_t>(s.labelEllipseWidth);
  report->labelTopDown = s.labelTopDown ? 1 : 0;
  report->labelSheet = s.labelSheet ? 1 : 0;
  report->labelShape = static_cast<int16_t>(s.labelShape);
  report->gridColor = s.gridColor;
  // No attribute of the statement sets this field; it goes back to -1 on each write.
  report->designSlack = -1;
  report->gridLines = static_cast<int16_t>(s.gridLines);
  // From here on the report takes over the pointers held in the settings, so the settings must not
  // be written a second time.
  replaceText(report, report->messageTitle, s.messageTitle);
  replaceText(report, report->printDocumentName, s.documentName);
  replaceText(report, report->printFileName, s.fileName);
  replaceText(report, report->printPageRange, s.pageRange);
  replaceText(report, report->labelName, s.labelName);
  // Without a pointer attribute, neither the compiled pointer nor the pointer text of the report
  // is touched.
  if (s.pointer == nullptr) return;
  // With no bands pending the pointer is compiled and linked at once, and its source text is
  // freed, as nothing keeps it. Otherwise the text itself is handed to the report in pointerText
  // and must not be freed here.
  if (ctx->bandsPending == 0) {
    report->pointer = gfSynLinkAttrValue(ctx, gfSynCompileValue(ctx, s.pointer, ROOT_POINTER, 1));
    shPoolFree(report->heap, s.pointer);
    return;
  }
  replaceText(report, report->pointerText, s.pointer);
}

}  // namespace

// Gives the report the settings of a GRIDFORM without attributes. The text members are null in a
// fresh set, so texts the report already has stay, and the OLE tokens and crosstab flag in the
// context are not touched.
void gfSynDefaultGridform(CompileContext* ctx) { writeSettings(ctx, GridformSettings{}); }

int gfSynParseGridform(CompileContext* ctx) {
  GridformSettings settings;
  for (;;) {
    int16_t id = 0;
    const int found = gfSynAttributeKeyword(ctx, ReportLevelKeywords, &id);
    // 0 means that no attribute is left, the normal end of the statement; a statement without
    // attributes is valid and writes the defaults.
    if (found == 0) break;
    // Returning here skips writeSettings, so a bad attribute leaves the report's own settings as
    // they were, however many good ones came before it.
    if (found < 0 || !readSetting(ctx, id, settings)) return 1;
  }
  writeSettings(ctx, settings);
  return 0;
}
