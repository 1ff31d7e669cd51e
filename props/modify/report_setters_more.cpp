// The second family of report properties: print settings that need the
// printer, labels, scroll positions, query mode, the table's retrieve and
// update settings, the HTML table settings and the control's own flags.
// Only the failures each property names fail the statement; an integer
// outside its range is taken from the text and ignored, and a value that
// does not parse is left in the text, the statement succeeding.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "composite/nested/nested_layout.h"
#include "data/filter/row_filter.h"
#include "data/query/query_mode.h"
#include "data/retrieval.h"
#include "data/sort/sort_text.h"
#include "data/sql/sql_lexical.h"
#include "expr/tree/node_types.h"
#include "model/records/attribute_records.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/retrieve_arguments.h"
#include "model/syntax/keyword_ids.h"
#include "model/util/object_walk.h"
#include "props/control_calls.h"
#include "props/item_names.h"
#include "props/modify/report_setter_families.h"
#include "props/modify/report_setter_support.h"
#include "props/modify/report_setters.h"
#include "props/modify_context.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// Values accepted up to this limit fit an int16_t, whose largest value is 32767, so the casts to
// the 16-bit report fields keep them unchanged.
constexpr int32_t kShortMax = 32000;
constexpr int32_t kInt32Max = INT32_MAX;
constexpr int32_t kInt32Min = INT32_MIN;

// A second-family integer: applies `store` to the value when it is in range.
// Always succeeds.
int lenientInteger(ModifyContext* context, int32_t low, int32_t high, const std::function<void(int32_t)>& store) {
  int32_t value = 0;
  // The reader fills this in, but it is deliberately not passed on. The old value survives because
  // `store` runs only when modReadInteger returns non-zero, and the statement succeeds either way.
  int failed = 0;
  if (modReadInteger(context, low, high, true, &value, &failed) != 0) store(value);
  return 0;
}

// Maps an id to its 16-bit field in the given report. setPrint calls it once to learn whether the
// id belongs here, then again for each report the value is mirrored to, so it must return a field
// of the report passed in and not of a fixed one. Null means the id has no such field.
int16_t* printField(ReportObject* report, int16_t id) {
  switch (id) {
    case KW_REPORT_PRINT_PAPER_SIZE: return &report->printPaperSize;
    case KW_REPORT_PRINT_PAPER_SOURCE: return &report->printPaperSource;
    case KW_REPORT_PRINT_COLOR: return &report->printColor;
    case KW_REPORT_PRINT_COPIES: return &report->printCopies;
    case KW_REPORT_PRINT_DUPLEX: return &report->printDuplex;
    case KW_REPORT_PRINT_QUALITY: return &report->printQuality;
    case KW_REPORT_PRINT_SCALE: return &report->printScale;
    case KW_REPORT_PRINT_COLUMNS: return &report->printColumns;
    default: return nullptr;
  }
}

// The range of a 16-bit print setting and whether it lays the report out.
void printRange(int16_t id, int32_t* low, int32_t* high, bool* relayout) {
  *low = 0;
  *high = kShortMax;
  *relayout = true;
  // The defaults set above, 0 to 32000 with a new layout, serve paper size and paper source as
  // they stand. The cases change only what differs: colour keeps the layout request but stops at
  // 2, while copies, duplex and quality drop it. Columns start at 1, so a 0 is ignored and the old
  // count stays.
  switch (id) {
    case KW_REPORT_PRINT_COLOR: *high = 2; break;
    case KW_REPORT_PRINT_COPIES: *high = kInt32Max; *relayout = false; break;
    case KW_REPORT_PRINT_DUPLEX: *high = 3; *relayout = false; break;
    case KW_REPORT_PRINT_QUALITY: *high = 4; *relayout = false; break;
    case KW_REPORT_PRINT_SCALE: *high = kInt32Max; break;
    case KW_REPORT_PRINT_COLUMNS: *low = 1; break;
    default: break;
  }
}

// PRINT.PREVIEW: refused off for reports with nested reports and labels.
int setPreview(ModifyContext* context, int* relayoutFromTop) {
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  ReportObject* report = modCrosstabTarget(context);
  // The refusal comes after the value is read but before anything is changed, so a failed
  // statement leaves the report's scroll positions, flags and caches as they were. Turning preview
  // on is not refused for these reports.
  if (!on && ((report->modeFlags & MODE_HAS_NESTED) != 0 || report->processing == PROCESSING_LABEL)) return 1;
  report->scrollX = 0;
  modResetPositions(report);
  modSetBits(&report->stateFlags, STATE_PRINT_PREVIEW, on);
  modResetDeviceCaches(report);
  // The object walk hands its callback a pointer, so the setting is passed as the address of this
  // local 16-bit copy. Each nested report object gets the same value as its parent.
  int16_t preview = on ? 1 : 0;
  if ((report->modeFlags & MODE_HAS_NESTED) != 0) forEachObject(report, &preview, gfNestSetPreview, KIND_REPORT);
  *relayoutFromTop = 1;
  // Only leaving preview clears the pixel margins; entering it leaves them for the layout that
  // follows.
  if (!on) report->marginLeftPx = report->marginRightPx = 0;
  if (report->gridColumns != nullptr) context->layoutGridColumns = 1;
  // When the work was done on a crosstab's report, the statement's own report gets just the flag,
  // so that both agree on whether preview is on. Its positions and caches are not touched.
  if (report != context->report) modSetBits(&context->report->stateFlags, STATE_PRINT_PREVIEW, on);
  return 0;
}

// PRINT.PREVIEW.ZOOM: a value above 32000 is taken and ignored.
int setPreviewZoom(ModifyContext* context, int* relayoutFromTop) {
  // The low end is open because a negative zoom has a meaning here: it turns on fit to window. For
  // example, 150 stores 150 and clears fitToWindow, -1 stores -1 and sets it, and 40000 is above
  // the limit, so neither field changes.
  return lenientInteger(context, kInt32Min, kShortMax, [&](int32_t value) {
    ReportObject* report = modCrosstabTarget(context);
    if ((report->modeFlags & MODE_HAS_NESTED) != 0) report->scrollY = report->columnOffsetY = 0;
    report->previewZoom = static_cast<int16_t>(value);
    report->preview.fitToWindow = value < 0 ? 1 : 0;
    // Outside preview the zoom is only remembered. The cached device data and the layout depend on
    // it only while preview is showing, so only then are they given up and made again.
    if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) {
      modResetDeviceCaches(report);
      *relayoutFromTop = 1;
    }
    // Keeps the statement's report in step with the crosstab's report that received the zoom.
    // fitToWindow is not copied.
    if (report != context->report) context->report->previewZoom = report->previewZoom;
    int16_t zoom = report->previewZoom;
    if ((report->modeFlags & MODE_HAS_NESTED) != 0) forEachObject(report, &zoom, gfNestSetPreviewZoom, KIND_REPORT);
  });
}

// Returns 0 or 1 once it has recognised the id, and -1 when the id is not a print property, which
// lets gfModReportPropertyMore try the next group. Yes/no settings fail on a value that does not
// parse; the integer settings go through lenientInteger and do not.
int setPrint(ModifyContext* context, int16_t id, int* relayoutFromTop) {
  bool flag = false;
  switch (id) {
    case KW_REPORT_PRINT_BUTTONS:
    case KW_REPORT_PRINT_PREVIEW_BUTTONS: {
      if (modReadBoolean(context, &flag) == 0) return 1;
      // Both button properties share one byte of flags, so each sets or clears its own bit and
      // must leave the other bit alone.
      const uint8_t bit = id == KW_REPORT_PRINT_BUTTONS ? BUTTONS_PRINT : BUTTONS_PREVIEW;
      ReportObject* report = context->report;
      report->buttonFlags = static_cast<uint8_t>(flag ? report->buttonFlags | bit : report->buttonFlags & ~bit);
      return 0;
    }
    case KW_REPORT_PRINT_PROMPT:
      if (modReadBoolean(context, &flag) == 0) return 1;
      modMirrored(context, [&](ReportObject* target) { modSetBits(&target->modeFlags, MODE_PRINT_PROMPT, flag); });
      return 0;
    case KW_REPORT_PRINT_PREVIEW: return setPreview(context, relayoutFromTop);
    case KW_REPORT_PRINT_PREVIEW_ZOOM: return setPreviewZoom(context, relayoutFromTop);
    case KW_REPORT_PRINT_PREVIEW_RULERS: {
      if (modReadBoolean(context, &flag) == 0) return 1;
      ReportObject* report = modCrosstabTarget(context);
      modSetBits(&report->stateFlags, STATE_PREVIEW_RULERS, flag);
      // The ruler flag is stored in either case, but a new layout is asked for only when preview
      // is showing.
      if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) {
        modResetDeviceCaches(report);
        *relayoutFromTop = 1;
      }
      if (report != context->report) modSetBits(&context->report->stateFlags, STATE_PREVIEW_RULERS, flag);
      return 0;
    }
    case KW_REPORT_PRINT_COLUMNS_WIDTH:
      // The width is stored without a cast to 16 bits, so it may use the whole non-negative 32-bit
      // range, unlike the print settings handled at the end of this function.
      return lenientInteger(context, 0, kInt32Max, [&](int32_t value) {
        modMirrored(context, [&](ReportObject* target) { target->printColumnsWidth = value; });
        *relayoutFromTop = 1;
      });
    default: break;
  }
  // This test both passes foreign ids on and guards the store below, which dereferences printField
  // for the same id without looking for null again.
  if (printField(context->report, id) == nullptr) return -1;
  int32_t low = 0;
  int32_t high = 0;
  bool relayout = false;
  printRange(id, &low, &high, &relayout);
  // An out-of-range value skips the layout request as well as the store, because both stand in the
  // callback. With duplex, 2 is stored without a new layout; 7 changes nothing, and the statement
  // still succeeds.
  return lenientInteger(context, low, high, [&](int32_t value) {
    modMirrored(context, [&](ReportObject* target) { *printField(target, id) = static_cast<int16_t>(value); });
    if (relayout) *relayoutFromTop = 1;
  });
}

// setLabel dereferences the result without a null test, so every id in the label range that
// setLabel does not handle in a case of its own needs a case here.
int16_t* labelField(ReportObject* report, int16_t id) {
  switch (id) {
    case KW_REPORT_LABEL_WIDTH: return &report->labelWidth;
    case KW_REPORT_LABEL_HEIGHT: return &report->labelHeight;
    case KW_REPORT_LABEL_COLUMNS: return &report->labelColumns;
    case KW_REPORT_LABEL_COLUMNS_SPACING: return &report->labelColumnsSpacing;
    case KW_REPORT_LABEL_ROWS: return &report->labelRows;
    case KW_REPORT_LABEL_ROWS_SPACING: return &report->labelRowsSpacing;
    case KW_REPORT_LABEL_ELLIPSE_HEIGHT: return &report->labelEllipseHeight;
    case KW_REPORT_LABEL_ELLIPSE_WIDTH: return &report->labelEllipseWidth;
    default: return nullptr;
  }
}

// LABEL.SHAPE: a word; one that names no shape is taken and nothing stored.
int setLabelShape(ModifyContext* context) {
  // A missing word counts as success, as an unknown one does. The text is copied into a string
  // before the token is released, since the token must not be used after that.
  Token* word = shLexNextToken(context->lexer, LEX_WORD);
  if (word == nullptr) return 0;
  std::string shape = word->text();
  shLexRelease(context->lexer, word);
  for (char& character : shape) character = shCharLower(character);
  // Zero stands for "no shape recognised" and is never stored. For example, "Oval" is lower-cased
  // to "oval" and stores 3, while "star" leaves the code at 0 and the old shape in place.
  int16_t code = 0;
  if (shape == "rectangle") code = 5;
  if (shape == "ellipse" || shape == "oval") code = 3;
  if (shape == "roundrectangle") code = 6;
  if (code != 0) context->report->labelShape = code;
  return 0;
}

int setLabel(ModifyContext* context, int16_t id) {
  // The test relies on the label keyword ids being one unbroken range from NAME to ELLIPSE_WIDTH.
  // An id inserted between them is taken as a label property by this function and by
  // modIsSecondFamily.
  if (id < KW_REPORT_LABEL_NAME || id > KW_REPORT_LABEL_ELLIPSE_WIDTH) return -1;
  ReportObject* report = context->report;
  // The request is made before the value is read, so it stands for each label property, even when
  // the value is then ignored or refused.
  context->rebuildLabels = 1;
  bool flag = false;
  switch (id) {
    case KW_REPORT_LABEL_NAME: {
      const char* text = modReadString(context);
      if (text != nullptr) modReplaceText(report, &report->labelName, text);
      return 0;
    }
    case KW_REPORT_LABEL_TOPDOWN:
    case KW_REPORT_LABEL_SHEET:
      // Top-down and sheet are the label settings that can fail the statement: a value that is not
      // a yes or no returns 1, whereas a missing name, an unknown shape or a bad number returns 0.
      if (modReadBoolean(context, &flag) == 0) return 1;
      (id == KW_REPORT_LABEL_TOPDOWN ? report->labelTopDown : report->labelSheet) = flag ? 1 : 0;
      return 0;
    case KW_REPORT_LABEL_SHAPE: return setLabelShape(context);
    default:
      return lenientInteger(context, 0, kShortMax,
                            [&](int32_t value) { *labelField(report, id) = static_cast<int16_t>(value); });
  }
}

// The scroll positions move the view as the scroll bars would; the split
// is taken only by a control that scrolls split.
int setScroll(ModifyContext* context, int16_t id) {
  // Statement values are in the report's own units, while the control calls take pixels. The
  // conversion must use the same report that is scrolled. No range is applied here, so the control
  // call gets whatever position the text gives.
  switch (id) {
    case KW_REPORT_HORIZONTALSCROLLPOSITION:
    case KW_REPORT_HORIZONTALSCROLLPOSITION2:
      return lenientInteger(context, kInt32Min, kInt32Max, [&](int32_t value) {
        ReportObject* report = modCrosstabTarget(context);
        // Both horizontal positions share this call; the flag tells the control which of the two
        // is meant, true for the second one.
        propsControlCalls().scrollHorizontalTo(report, id == KW_REPORT_HORIZONTALSCROLLPOSITION2,
                                               gfUnitsToPixelsX(report, value));
      });
    case KW_REPORT_HORIZONTALSCROLLSPLIT:
      return lenientInteger(context, kInt32Min, kInt32Max, [&](int32_t value) {
        ReportObject* report = modCrosstabTarget(context);
        propsControlCalls().setSplit(report, gfUnitsToPixelsX(report, value));
      });
    case KW_REPORT_VERTICALSCROLLPOSITION:
      return lenientInteger(context, kInt32Min, kInt32Max, [&](int32_t value) {
        ReportObject* report = modCrosstabTarget(context);
        propsControlCalls().scrollTo(report, gfUnitsToPixelsY(report, value));
      });
    default: return -1;
  }
}

// The conditions of query mode: a report of a style that has it, one row
// per detail, no nested reports, and a select statement.
bool queryAllowed(const ReportObject* report, bool clear) {
  // `clear` is true only for QUERYCLEAR, which label reports may use although they may not enter
  // query mode or sort in it. The other conditions hold for all three query properties.
  const int16_t style = report->processing;
  if (style == PROCESSING_AVAILABLE_WIDTH || style == PROCESSING_CROSSTAB || (!clear && style == PROCESSING_LABEL))
    return false;
  if ((report->modeFlags & MODE_HAS_NESTED) != 0) return false;
  if (report->rowsPerDetail > 1) return false;
  // Callers rely on this test for more than the mode: setQuery uses report->table without its own
  // null check once this function has returned true. A table switched to a procedure by
  // setRetrieve no longer passes.
  return report->table != nullptr && report->table->retrieveMode == RETRIEVE_SELECT;
}

bool isNestedChild(const ReportObject* report) {
  return gfPropIsNestedChild(report) != 0;
}

int setQuery(ModifyContext* context, int16_t id, int* relayoutFromTop) {
  ReportObject* report = context->report;
  switch (id) {
    case KW_REPORT_QUERYMODE: {
      // The report is checked before the value is read, so on a report without query mode even
      // "no" fails.
      if (!queryAllowed(report, false)) return 1;
      bool on = false;
      if (modReadBoolean(context, &on) == 0) return 1;
      // gfQueryModeSwap is not told which state is wanted, so it may be called only when the state
      // really has to change. Asking for the current state succeeds here without a swap or a new
      // layout.
      if (on == ((report->stateFlags & STATE_QUERY_MODE) != 0)) return 0;
      if (gfQueryModeSwap(report, 1) == 0) return 1;
      // A report nested in another does not ask for its own layout from the top.
      if (!isNestedChild(report)) *relayoutFromTop = 1;
      return 0;
    }
    case KW_REPORT_QUERYCLEAR: {
      if (!queryAllowed(report, true)) return 1;
      bool clear = false;
      if (modReadBoolean(context, &clear) == 0) return 1;
      // A "no", or a table that has no criteria yet, is a success with nothing to do, and the
      // layout is left alone.
      if (!clear || report->table->queryCriteria == nullptr) return 0;
      gfQueryClear(report, report->table->queryCriteria, report->table->slotCount);
      if (!isNestedChild(report)) *relayoutFromTop = 1;
      return 0;
    }
    case KW_REPORT_QUERYSORT: {
      if (!queryAllowed(report, false)) return 1;
      Token* word = shLexNextToken(context->lexer, LEX_WORD);
      if (word == nullptr) return 1;
      std::string text = word->text();
      shLexRelease(context->lexer, word);
      for (char& character : text) character = shCharLower(character);
      // Only these three words are taken, in any case, and everything else fails before a flag
      // changes. "name" means sorting on, with the name flag set as well at the end.
      if (text != "name" && text != "yes" && text != "no") return 1;
      const bool on = text != "no";
      const bool sorting = (report->modeFlags & MODE_QUERY_SORT) != 0;
      // Sorting asked for again outside query mode shows the sort row again.
      if ((report->stateFlags & STATE_QUERY_MODE) == 0 && on && sorting) {
        // A failed swap returns before the toggle and the name flag, so the sort settings stay as
        // they were.
        if (gfQueryModeSwap(report, 1) == 0) return 1;
        *relayoutFromTop = 1;
      }
      // The toggle flips the current state, so it must run only when the wanted state differs. For
      // example, "yes" with sorting already on outside query mode swaps into query mode but does
      // not toggle, which would turn sorting off.
      if (on != sorting) {
        gfQuerySortToggle(report);
        *relayoutFromTop = 1;
      }
      // Set for "name" alone, so both "yes" and "no" clear a name flag left by an earlier
      // statement.
      modSetBits(&report->modeFlags, MODE_QUERY_NAME_SORT, text == "name");
      return 0;
    }
    default: return -1;
  }
}

// A table name for update statements: one identifier, or identifiers joined
// by dots, each plain (letters, digits, "_", "$", "#") or in double quotes.
bool isTableName(const char* text) {
  // Empty text is not a name. setTable lets it through before calling this, since there it clears
  // the update table.
  if (*text == '\0') return false;
  for (const char* at = text;;) {
    std::size_t consumed = 0;
    const std::string part = sqlCopyIdentifier(at, &consumed);
    // The zero-length check also keeps the loop moving: each pass must consume something, or the
    // scan would stay at the same place for good.
    if (part.empty() || consumed == 0) return false;
    // Only an unquoted part is held to the plain characters; inside double quotes
    // sqlCopyIdentifier decides what belongs to the name. So in sales."Order Items" the first part
    // is checked letter by letter and the second is not, blank included.
    if (*at != '"') {
      for (const char character : part) {
        // char may be signed, so bytes from 128 up would compare as negative numbers without this
        // cast. Those bytes count as plain, which admits names with letters outside ASCII.
        const auto byte = static_cast<unsigned char>(character);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           byte == '_' || byte == '$' || byte == '#' || byte >= 128;
        if (!plain) return false;
      }
    }
    at += consumed;
    if (*at == '\0') return true;
    if (*at != '.') return false;
    // After a dot the loop needs a further part, so the end of the text is accepted only directly
    // after an identifier.
    ++at;
  }
}

// One statement only: no ";" outside literals, quoted names and comments.
bool isSingleStatement(const char* text) {
  // The mask is indexed by byte position in the text and is true where a character is outside
  // literals, quoted names and comments. A ";" inside '...' therefore passes, but a closing ";" at
  // the end of a lone statement is refused too.
  const std::vector<bool> plain = sqlPlainMask(text);
  for (std::size_t index = 0; text[index] != '\0'; ++index) {
    if (plain[index] && text[index] == ';') return false;
  }
  return true;
}

// Names are freed before the list that holds the pointers to them. Both belong to the report's
// heap, and a null list is accepted because a table may have no references.
void freeReferences(ReportObject* report, ArgumentReferenceList* list) {
  if (list == nullptr) return;
  for (uint16_t index = 0; index < list->count; ++index) shPoolFree(report->heap, list->items[index].name);
  shPoolFree(report->heap, list);
}

// TABLE.SELECT and TABLE.PROCEDURE: the text becomes the table's retrieve
// statement when it is one statement whose argument references all name
// declared arguments; otherwise the old statement stays.
int setRetrieve(ModifyContext* context, int16_t kind) {
  // The table must not be null; setTable has checked that before calling.
  ReportObject* report = context->report;
  TableRecord* table = report->table;
  const char* text = modReadString(context);
  if (text == nullptr || !isSingleStatement(text)) return 1;
  // The scan leaves the new references in the table's own field, so the old list is held here
  // until the outcome is known. Dropping this pointer would lose the list needed to restore the
  // table.
  ArgumentReferenceList* oldReferences = table->argumentReferences;
  char* marked = gfSynScanRetrieveArgs(&context->compile, table, text);
  // Binding runs only after a successful scan, because it works on the references the scan left in
  // the table. If either step fails, the new list and any marked text are freed and the old list
  // goes back, so that statement text and references still belong together.
  if (marked == nullptr || gfSynBindRetrieveArgs(&context->compile, table) == 0) {
    freeReferences(report, table->argumentReferences);
    table->argumentReferences = oldReferences;
    if (marked != nullptr) shPoolFree(report->heap, marked);
    return 1;
  }
  // From here nothing can fail, so the old references and the old text can be given up. The table
  // takes ownership of `marked`, which is why it is freed only on the failure path.
  freeReferences(report, oldReferences);
  if (table->selectText != nullptr) shPoolFree(report->heap, table->selectText);
  table->selectText = marked;
  table->retrieveMode = kind;
  return 0;
}

int setTable(ModifyContext* context, int16_t id) {
  // The whole id range from DATA_STORAGE to UPDATEWHERE is claimed here. An id inside it without a
  // case ends in the default and fails, and is not passed on to the later groups.
  if (id < KW_REPORT_TABLE_DATA_STORAGE || id > KW_REPORT_TABLE_UPDATEWHERE) return -1;
  ReportObject* report = context->report;
  TableRecord* table = report->table;
  if (table == nullptr) return 1;
  switch (id) {
    case KW_REPORT_TABLE_FILTER: {
      const char* text = modReadString(context);
      // A missing text is a success that keeps the old filter, and the statement also succeeds
      // whatever setFilter makes of the text. The sort property below behaves the same way.
      if (text != nullptr) setFilter(report, text);
      return 0;
    }
    case KW_REPORT_TABLE_SORT: {
      const char* text = modReadString(context);
      if (text != nullptr) gfParseSortSpec(report, context->symbols, text, &table->sort, 1);
      return 0;
    }
    case KW_REPORT_TABLE_LANGUAGE: {
      const char* text = modReadString(context);
      if (text != nullptr) modReplaceText(report, &table->language, text);
      return 0;
    }
    case KW_REPORT_TABLE_UPDATETABLE: {
      const char* text = modReadString(context);
      if (text == nullptr) return 0;
      if (text[0] != '\0' && !isTableName(text)) return 1;
      modReplaceText(report, &table->updateTable, text);
      return 0;
    }
    case KW_REPORT_TABLE_UPDATEWHERE:
      return lenientInteger(context, 0, 2, [&](int32_t value) { table->updateWhere = static_cast<int16_t>(value); });
    case KW_REPORT_TABLE_UPDATEKEYINPLACE: {
      bool flag = false;
      if (modReadBoolean(context, &flag) == 0) return 1;
      table->flags = static_cast<uint8_t>(flag ? table->flags | TABLEFLAG_UPDATE_KEY_IN_PLACE
                                               : table->flags & ~TABLEFLAG_UPDATE_KEY_IN_PLACE);
      return 0;
    }
    case KW_REPORT_TABLE_DATA_STORAGE: {
      // The value may be a quoted string or a bare word, so the word is tried only when no string
      // could be read. It is checked but not stored: "Disk" succeeds and changes nothing, while
      // another word, or none, fails.
      const char* text = modReadString(context);
      std::string word;
      if (text != nullptr) {
        word = text;
      } else if (Token* token = shLexNextToken(context->lexer, LEX_WORD)) {
        word = token->text();
        shLexRelease(context->lexer, token);
      }
      for (char& character : word) character = shCharLower(character);
      return word == "memory" || word == "disk" ? 0 : 1;
    }
    case KW_REPORT_TABLE_SELECT: return setRetrieve(context, RETRIEVE_SELECT);
    case KW_REPORT_TABLE_PROCEDURE: return setRetrieve(context, RETRIEVE_PROCEDURE);
    default: return 1;
  }
}

int setHtmlTable(ModifyContext* context, int16_t id) {
  // The style sheet id lies inside the HTML table range but is not handled here, so it is cut out
  // and passed on.
  if (id < KW_REPORT_HTMLTABLE_BORDER || id > KW_REPORT_HTMLTABLE_WIDTH || id == KW_REPORT_HTMLTABLE_STYLESHEET) {
    return -1;
  }
  HtmlTableSettings* settings = context->report->htmlTable;
  if (settings == nullptr) return 1;
  switch (id) {
    // Each setting replaces a value of the kind named by the last argument, and here a value that
    // cannot be replaced fails the statement, unlike the lenient integers above. The default case
    // is the width; a new id in the range needs its own case, or it would overwrite the width.
    case KW_REPORT_HTMLTABLE_GENERATECSS: return modReplaceValue(context, &settings->generateCss, ROOT_BOOLEAN) ? 0 : 1;
    case KW_REPORT_HTMLTABLE_NOWRAP: return modReplaceValue(context, &settings->noWrap, ROOT_BOOLEAN) ? 0 : 1;
    case KW_REPORT_HTMLTABLE_BORDER: return modReplaceValue(context, &settings->border, ROOT_INTEGER) ? 0 : 1;
    case KW_REPORT_HTMLTABLE_CELLSPACING:
      return modReplaceValue(context, &settings->cellSpacing, ROOT_INTEGER) ? 0 : 1;
    case KW_REPORT_HTMLTABLE_CELLPADDING:
      return modReplaceValue(context, &settings->cellPadding, ROOT_INTEGER) ? 0 : 1;
    default: return modReplaceValue(context, &settings->width, ROOT_INTEGER) ? 0 : 1;
  }
}

// A yes/no flag of the control: stored (mirrored when asked), the window
// repainted.
int setStateFlag(ModifyContext* context, uint32_t bit, bool mirrored) {
  // The value is read once, before any report is touched. With mirroring, each target has its own
  // bit set and its own window repainted, so no view keeps showing the old state.
  bool flag = false;
  if (modReadBoolean(context, &flag) == 0) return 1;
  if (mirrored) {
    modMirrored(context, [&](ReportObject* target) {
      modSetBits(&target->stateFlags, bit, flag);
      modInvalidate(target, true);
    });
  } else {
    modSetBits(&context->report->stateFlags, bit, flag);
    modInvalidate(context->report, true);
  }
  return 0;
}

int setZoom(ModifyContext* context, int* relayoutFromTop) {
  ReportObject* report = context->report;
  // These two kinds of report take no zoom: the statement succeeds before the value is read, and
  // neither zoom nor layout changes.
  if (report->processing == PROCESSING_AVAILABLE_WIDTH || report->processing == PROCESSING_STYLE_6) return 0;
  return lenientInteger(context, kInt32Min, kInt32Max, [&](int32_t value) {
    modMirrored(context, [&](ReportObject* target) {
      // The vertical positions go back to the start together with the layout, which is made again
      // from the first row. Each mirrored report then passes its zoom to its own nested reports.
      target->scrollY = target->columnOffsetY = 0;
      target->zoom = static_cast<int16_t>(value);
      modResetDeviceCaches(target);
      int16_t zoom = target->zoom;
      if ((target->modeFlags & MODE_HAS_NESTED) != 0) forEachObject(target, &zoom, gfNestSetZoom, KIND_REPORT);
    });
    *relayoutFromTop = 1;
  });
}

int setControl(ModifyContext* context, int16_t id, int* relayoutFromTop) {
  ReportObject* report = context->report;
  switch (id) {
    case KW_REPORT_MESSAGE_TITLE: {
      const char* text = modReadString(context);
      if (text != nullptr) {
        modMirrored(context, [&](ReportObject* target) { modReplaceText(target, &target->messageTitle, text); });
      }
      return 0;
    }
    case KW_REPORT_PROCESSING:
      // The kind of a crosstab is fixed, so this fails before the value is read. Other reports
      // accept kinds from free form to rich text and ignore numbers outside that range.
      if (report->processing == PROCESSING_CROSSTAB) return 1;
      return lenientInteger(context, PROCESSING_FREE_FORM, PROCESSING_RICH_TEXT, [&](int32_t value) {
        report->processing = static_cast<int16_t>(value);
        modInvalidate(report, true);
      });
    case KW_REPORT_ZOOM: return setZoom(context, relayoutFromTop);
    case KW_REPORT_ROW_RESIZE:
      return lenientInteger(context, 0, kInt32Max, [&](int32_t value) {
        report->rowResize = static_cast<int16_t>(value);
        modInvalidate(report, true);
      });
    case KW_REPORT_SELECTED_MOUSE: {
      bool flag = false;
      if (modReadBoolean(context, &flag) == 0) return 1;
      modMirrored(context, [&](ReportObject* target) { modSetBits(&target->stateFlags, STATE_SELECTED_MOUSE, flag); });
      return 0;
    }
    case KW_REPORT_READONLY:
      if (report->processing == PROCESSING_CROSSTAB) return 1;
      return setStateFlag(context, STATE_READONLY, false);
    case KW_REPORT_SHOWDEFINITION: return setStateFlag(context, STATE_SHOW_DEFINITION, true);
    case KW_REPORT_SYNTAX_MODIFIED: {
      bool flag = false;
      if (modReadBoolean(context, &flag) == 0) return 1;
      modSetBits(&report->stateFlags, STATE_SYNTAX_MODIFIED, flag);
      context->crosstabCarryOver = 1;
      return 0;
    }
    case KW_REPORT_SPARSE: {
      const char* text = modReadString(context);
      if (text != nullptr) {
        modReplaceText(report, &report->sparseNames, text);
        modInvalidate(report, true);
      }
      return 0;
    }
    case KW_REPORT_SELECTED: {
      const char* text = modReadString(context);
      // The selection goes to the crosstab's report when there is one, since `report` is then not
      // the one to select in. A missing text and a selection the control rejects both fail.
      ReportObject* target = context->crosstabReport != nullptr ? context->crosstabReport : report;
      return text != nullptr && renderCellCalls().setSelection(target, text) != 0 ? 0 : 1;
    }
    case KW_REPORT_RETRIEVE_ASNEEDED: {
      bool flag = false;
      if (modReadBoolean(context, &flag) == 0 || report->table == nullptr) return 1;
      TableRecord* table = report->table;
      // The fetch must come before the flag is cleared, while the table is still marked as
      // retrieving as needed. It runs only on a real change from on to off; "no" on a table that
      // is already off just rewrites the flag.
      if (!flag && (table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0) tblFetchMoreRows(report, 0);
      table->flags = static_cast<uint8_t>(flag ? table->flags | TABLEFLAG_RETRIEVE_ASNEEDED
                                               : table->flags & ~TABLEFLAG_RETRIEVE_ASNEEDED);
      return 0;
    }
    case KW_REPORT_SUMMARY_COLOR:
    case KW_REPORT_SUMMARY_HEIGHT:
    case KW_REPORT_SUMMARY_POINTER: return modSetBand(context, id, nullptr, true, relayoutFromTop);
    default: return -1;
  }
}

}  // namespace

// This list has to agree with the setters above: an id handled by one of them needs a case here to
// count as second family, and an id listed here that no setter takes makes gfModReportPropertyMore
// fail. Label ids are covered by the range in the default.
bool modIsSecondFamily(int16_t id) {
  switch (id) {
    case KW_REPORT_MESSAGE_TITLE:
    case KW_REPORT_PROCESSING:
    case KW_REPORT_PRINT_BUTTONS:
    case KW_REPORT_PRINT_PREVIEW:
    case KW_REPORT_PRINT_PROMPT:
    case KW_REPORT_PRINT_PAPER_SIZE:
    case KW_REPORT_PRINT_PAPER_SOURCE:
    case KW_REPORT_PRINT_COLOR:
    case KW_REPORT_PRINT_COPIES:
    case KW_REPORT_PRINT_DUPLEX:
    case KW_REPORT_PRINT_QUALITY:
    case KW_REPORT_PRINT_SCALE:
    case KW_REPORT_SELECTED_MOUSE:
    case KW_REPORT_ROW_RESIZE:
    case KW_REPORT_PRINT_COLUMNS_WIDTH:
    case KW_REPORT_PRINT_COLUMNS:
    case KW_REPORT_PRINT_PREVIEW_BUTTONS:
    case KW_REPORT_PRINT_PREVIEW_RULERS:
    case KW_REPORT_PRINT_PREVIEW_ZOOM:
    case KW_REPORT_HORIZONTALSCROLLPOSITION:
    case KW_REPORT_HORIZONTALSCROLLPOSITION2:
    case KW_REPORT_HORIZONTALSCROLLSPLIT:
    case KW_REPORT_HTMLTABLE_BORDER:
    case KW_REPORT_HTMLTABLE_CELLPADDING:
    case KW_REPORT_HTMLTABLE_CELLSPACING:
    case KW_REPORT_HTMLTABLE_GENERATECSS:
    case KW_REPORT_HTMLTABLE_NOWRAP:
    case KW_REPORT_HTMLTABLE_WIDTH:
    case KW_REPORT_QUERYCLEAR:
    case KW_REPORT_QUERYMODE:
    case KW_REPORT_QUERYSORT:
    case KW_REPORT_READONLY:
    case KW_REPORT_RETRIEVE_ASNEEDED:
    case KW_REPORT_SELECTED:
    case KW_REPORT_SHOWDEFINITION:
    case KW_REPORT_SPARSE:
    case KW_REPORT_SUMMARY_COLOR:
    case KW_REPORT_SUMMARY_HEIGHT:
    case KW_REPORT_SUMMARY_POINTER:
    case KW_REPORT_SYNTAX_MODIFIED:
    case KW_REPORT_TABLE_DATA_STORAGE:
    case KW_REPORT_TABLE_FILTER:
    case KW_REPORT_TABLE_LANGUAGE:
    case KW_REPORT_TABLE_PROCEDURE:
    case KW_REPORT_TABLE_SELECT:
    case KW_REPORT_TABLE_SORT:
    case KW_REPORT_TABLE_UPDATEKEYINPLACE:
    case KW_REPORT_TABLE_UPDATETABLE:
    case KW_REPORT_TABLE_UPDATEWHERE:
    case KW_REPORT_VERTICALSCROLLPOSITION:
    case KW_REPORT_ZOOM: return true;
    default: return id >= KW_REPORT_LABEL_NAME && id <= KW_REPORT_LABEL_ELLIPSE_WIDTH;
  }
}

// Offers the id to one group after another. A group answers -1 for an id that is not its own, and
// only that moves on to the next; 0 and 1 are final. For TABLE.SORT the print, label, scroll and
// query groups each give -1 and setTable decides. A setter must therefore return -1 before it
// reads the value or changes anything.
int gfModReportPropertyMore(ModifyContext* context, int16_t id, int* relayoutFromTop) {
  int result = setPrint(context, id, relayoutFromTop);
  if (result < 0) result = setLabel(context, id);
  if (result < 0) result = setScroll(context, id);
  if (result < 0) result = setQuery(context, id, relayoutFromTop);
  if (result < 0) result = setTable(context, id);
  if (result < 0) result = setHtmlTable(context, id);
  if (result < 0) result = setControl(context, id, relayoutFromTop);
  // An id that no group knows fails the statement, so the internal -1 does not reach the caller.
  return result < 0 ? 1 : result;
}
