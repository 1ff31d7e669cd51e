// Report properties in Describe: gridform.<property>. The property text is
// split into its keyword and the group number or bracket index it may carry,
// the keyword is looked up in the report-level keyword table, and the
// answer comes from the report, its table, its bands or its settings. On a
// crosstab whose items address the source report, the properties that show
// the crosstab's own state are read from the crosstab report.
#include <cstring>
#include <string>

#include "files/save_as/html/html_export.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_tables.h"
#include "model/writer/source_writer.h"
#include "props/control_calls.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/describe_writers.h"
#include "props/prop_texts.h"
#include "props/props_strings.h"
#include "props/report_property_groups.h"
#include "props/report_property_target.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

// What the property text asks, once parsed.
struct PropertyRequest {
  ReportPropertyTarget target;
  // Stays 0 for every property except crosstabdata(n), the one form that reads an index.
  int32_t crosstabIndex = 0;
};

// The items of the report that items address, read from the crosstab
// report while one is addressed through its source report.
class CrosstabRead {
 public:
  explicit CrosstabRead(DescribeContext* context) : context_(context), saved_(context->report) {
    // Without a crosstab report the context is left alone, and the destructor then puts back the
    // same pointer. While an object of this class lives, everything that reads context->report
    // sees the crosstab.
    if (context->crosstabReport != nullptr) context->report = context->crosstabReport;
  }
  ~CrosstabRead() { context_->report = saved_; }
  // A copy would restore the report a second time, possibly after someone else had changed it.
  CrosstabRead(const CrosstabRead&) = delete;
  CrosstabRead& operator=(const CrosstabRead&) = delete;

 private:
  DescribeContext* context_;
  ReportObject* saved_;
};

// True for the properties that gfDescReportProperty answers under a CrosstabRead. A property that
// is to show the crosstab's own state needs its id here; otherwise it is read from the source
// report.
bool readsCrosstabReport(int16_t id) {
  switch (id) {
    case KW_REPORT_FONT_BIAS:
    case KW_REPORT_SELECTED:
    case KW_REPORT_SELECTED_DATA:
    case KW_REPORT_DATA:
    case KW_REPORT_SYNTAX_DATA:
    case KW_REPORT_DATA_HTMLTABLE:
    case KW_REPORT_HTMLTABLE_STYLESHEET:
    case KW_REPORT_HORIZONTALSCROLLPOSITION:
    case KW_REPORT_HORIZONTALSCROLLPOSITION2:
    case KW_REPORT_HORIZONTALSCROLLSPLIT:
    case KW_REPORT_HORIZONTALSCROLLMAXIMUM:
    case KW_REPORT_HORIZONTALSCROLLMAXIMUM2:
    case KW_REPORT_VERTICALSCROLLPOSITION:
    case KW_REPORT_VERTICALSCROLLMAXIMUM:
    case KW_REPORT_FIRSTROWONPAGE:
    case KW_REPORT_LASTROWONPAGE:
      return true;
    default:
      // The help properties are tested as a range, which holds only while their keyword ids stay
      // contiguous between these two ends.
      return id >= KW_REPORT_HELP_TYPEID && id <= KW_REPORT_HELP_TYPEID_SETSORTEXPR;
  }
}

// The index of crosstabdata(n) after the "(" was taken: digits and ")".
bool readCrosstabIndex(TokenStream* lexer, int32_t* index) {
  Token* digits = shLexNextToken(lexer, LEX_INTEGER);
  if (digits == nullptr) return false;
  int64_t number = 0;
  // The loop stops as soon as the number passes INT32_MAX, so the 64-bit value can't overflow
  // however many digits come. "12" gives 1, then 12; "99999999999" stops after ten digits and is
  // stored as INT32_MAX below.
  for (const char* at = digits->text(); *at != '\0' && number <= INT32_MAX; ++at) number = number * 10 + (*at - '0');
  // The token is released only after its text was read, and before the ")" is looked at, so a
  // missing ")" doesn't leak it.
  shLexRelease(lexer, digits);
  *index = number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
  // Without the ")" the item fails, even though the index has been stored already.
  return shLexAccept(lexer, LEX_RPAREN) != 0;
}

// The keyword and its group part or bracket index, then a "(" that may
// follow. False when the item fails.
bool parseProperty(DescribeContext* context, const char* attribute, PropertyRequest* request) {
  if (!gfPropParseTarget(context->report, attribute, &request->target)) return false;
  // The "(" is taken for whatever property it follows, because the accept comes first in the
  // condition. Only crosstabdata goes on to read an index; for the others parsing ends after the
  // "(".
  if (shLexAccept(context->lexer, LEX_LPAREN) != 0 && request->target.id == KW_REPORT_TABLE_CROSSTABDATA) {
    return readCrosstabIndex(context->lexer, &request->crosstabIndex);
  }
  return true;
}

// header.<g>.<attribute> and trailer.<g>.<attribute>.
int describeGroupBand(DescribeContext* context, const PropertyRequest& request) {
  std::string attribute;
  // One call finds the band and fills in the attribute, which the lines below compare. A null band
  // makes the item fail before anything is written.
  const BandRecord* band = gfPropGroupBand(context->report, request.target, &attribute);
  if (band == nullptr) return 1;
  if (attribute == "height") {
    gfDescWriteLong(context, band->height);
  } else {
    // Any attribute other than height and color is answered with the band's pointer.
    gfDescWriteValue(context, attribute == "color" ? band->color : band->pointer);
  }
  return 0;
}

// DATA.HTMLTABLE and HTMLTABLE.STYLESHEET: one of the HTML export's two
// texts appended to the answer, the other made in the request's heap and
// dropped.
void describeHtml(DescribeContext* context, bool styleText) {
  // This write has to come before the export: gfExportHtml gets the answer buffer itself and so
  // goes round gfDescWriteText.
  gfDescWriteText(context, "");
  ReportObject* owner = context->owner;
  TextBuffer scratch{nullptr, 0, 0};
  TextBuffer* answer = &context->answer;
  // The fourth argument receives the HTML and the fifth the style sheet, so the two calls differ
  // only in which place gets the answer. Both buffers use the owner's heap, where the answer also
  // grows in gfPropAppendAnswer, and the scratch text must be freed from that same heap.
  if (styleText) {
    gfExportHtml(context->report, owner->heap, owner->allocTag, answer, &scratch);
  } else {
    gfExportHtml(context->report, owner->heap, owner->allocTag, &scratch, answer);
  }
  shPoolFree(owner->heap, scratch.text);
}

void describePrinter(DescribeContext* context) {
  const ReportObject* report = context->report;
  // Only a missing device name gives "?". A missing port becomes an empty text in the message,
  // since a null must not reach its %s: device Laser on port LPT1: reads "Laser on LPT1:".
  if (report->printDeviceName == nullptr || report->printDeviceName[0] == '\0') {
    gfDescWriteText(context, "?");
    return;
  }
  char* text = shFormatResMessage(context->heap, context->mark, GF_MSG_PRINTER_ON_PORT, report->printDeviceName,
                                  report->printPortName != nullptr ? report->printPortName : "");
  gfDescWriteText(context, text);
  shPoolFree(context->heap, text);
}

// The general properties; -1 for an id that is not one of them.
int describeGeneral(DescribeContext* context, int16_t id) {
  ReportObject* report = context->report;
  const TableRecord* table = report->table;
  switch (id) {
    case KW_REPORT_ATTRIBUTES: gfDescAttributeList(context, ReportLevelKeywords, 1); return 0;
    case KW_REPORT_TYPE:
    case KW_REPORT_NAME: gfDescWriteText(context, "gridform"); return 0;
    case KW_REPORT_COLOR: gfDescWriteLong(context, static_cast<int32_t>(report->color)); return 0;
    case KW_REPORT_POINTER: gfDescWriteValue(context, report->pointer); return 0;
    case KW_REPORT_PROCESSING: gfDescWriteLong(context, report->processing); return 0;
    case KW_REPORT_UNITS: gfDescWriteLong(context, report->units); return 0;
    // Slot 0 is not a column, hence the minus one: a slotCount of 4 is answered with 3, and a
    // report without a table with 0.
    case KW_REPORT_COLUMN_COUNT: gfDescWriteLong(context, table != nullptr ? table->slotCount - 1 : 0); return 0;
    case KW_REPORT_TIMER_INTERVAL: gfDescWriteLong(context, report->timerInterval); return 0;
    case KW_REPORT_MESSAGE_TITLE: descEscapedText(context, report->messageTitle, "?"); return 0;
    case KW_REPORT_FONT_BIAS: gfDescWriteLong(context, report->fontBias); return 0;
    case KW_REPORT_ROW_RESIZE: gfDescWriteLong(context, report->rowResize); return 0;
    case KW_REPORT_ROWS_PER_DETAIL: gfDescWriteLong(context, report->rowsPerDetail); return 0;
    case KW_REPORT_GRID_LINES: gfDescWriteLong(context, report->gridLines); return 0;
    case KW_REPORT_GRID_COLUMNMOVE: gfDescWriteYesNo(context, (report->modeFlags & MODE_GRID_COLUMNMOVE) != 0); return 0;
    case KW_REPORT_NESTED: gfDescWriteYesNo(context, (report->modeFlags & MODE_HAS_NESTED) != 0); return 0;
    case KW_REPORT_READONLY: gfDescWriteYesNo(context, (report->stateFlags & STATE_READONLY) != 0); return 0;
    case KW_REPORT_SHOWDEFINITION:
      gfDescWriteYesNo(context, (report->stateFlags & STATE_SHOW_DEFINITION) != 0);
      return 0;
    case KW_REPORT_SELECTED_MOUSE: gfDescWriteYesNo(context, (report->stateFlags & STATE_SELECTED_MOUSE) != 0); return 0;
    case KW_REPORT_SYNTAX_MODIFIED:
      gfDescWriteYesNo(context, (report->stateFlags & STATE_SYNTAX_MODIFIED) != 0);
      return 0;
    case KW_REPORT_SPARSE: descPlainText(context, report->sparseNames, ""); return 0;
    case KW_REPORT_SELECTED:
    case KW_REPORT_SELECTED_DATA: {
      // Both calls hand over a text from the report's own heap, not the context's. When a crosstab
      // is addressed, report is the crosstab report here, so the text is freed from the heap of
      // the report it was asked of.
      char* text = id == KW_REPORT_SELECTED ? renderCellCalls().selectedText(report) : propsControlCalls().selectedData(report);
      descPlainText(context, text, "");
      shPoolFree(report->heap, text);
      return 0;
    }
    case KW_REPORT_ZOOM: gfDescWriteLong(context, descPercentOrHundred(report->zoom)); return 0;
    case KW_REPORT_QUERYMODE: gfDescWriteYesNo(context, (report->stateFlags & STATE_QUERY_MODE) != 0); return 0;
    case KW_REPORT_QUERYSORT: gfDescWriteYesNo(context, (report->modeFlags & MODE_QUERY_SORT) != 0); return 0;
    case KW_REPORT_RETRIEVE_ASNEEDED:
      gfDescWriteYesNo(context, table != nullptr && (table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0);
      return 0;
    case KW_REPORT_OLE_CLIENT_CLASS: descEscapedText(context, table ? table->oleClientClass : nullptr, "?"); return 0;
    case KW_REPORT_OLE_CLIENT_NAME: descEscapedText(context, table ? table->oleClientName : nullptr, "?"); return 0;
    case KW_REPORT_STORAGE: {
      PoolStats stats{};
      // The total is that of the owner's heap, so every report sharing that heap gets the same
      // number.
      shPoolGetStats(context->owner->heap, &stats);
      gfDescWriteLong(context, static_cast<int32_t>(stats.totalBytes));
      return 0;
    }
    case KW_REPORT_PRINTER: describePrinter(context); return 0;
    case KW_REPORT_OBJECTS: gfDescObjectList(context); return 0;
    case KW_REPORT_BANDS: gfDescBandList(context); return 0;
    case KW_REPORT_DATA: gfDescData(context); return 0;
    case KW_REPORT_SYNTAX: gfSrcWriteReport(context); return 0;
    case KW_REPORT_SYNTAX_DATA: gfDescSyntaxData(context); return 0;
    case KW_REPORT_DATA_HTMLTABLE: describeHtml(context, false); return 0;
    case KW_REPORT_HTMLTABLE_STYLESHEET: describeHtml(context, true); return 0;
    default: return -1;
  }
}

// The answer by the property's family, the families tried in turn until
// one knows the id.
int describeProperty(DescribeContext* context, const PropertyRequest& request) {
  const int16_t id = request.target.id;
  // Group bands are taken first because they need the parsed group and attribute, which the
  // families below are not given.
  if (id == KW_REPORT_HEADER || id == KW_REPORT_TRAILER) return describeGroupBand(context, request);
  // Each family is asked only while the result is still negative. A 0 or a 1 from any of them ends
  // the search, so a family that knows the id but fails keeps later ones from answering. If all
  // return a negative value, the item fails with 1.
  int answered = describeGeneral(context, id);
  if (answered < 0) answered = descPrintProperty(context, id);
  if (answered < 0) answered = descLabelProperty(context, id);
  if (answered < 0) answered = descBandProperty(context, id, request.target.headerLevel);
  if (answered < 0) answered = descScrollProperty(context, id);
  if (answered < 0) answered = descHelpProperty(context, id);
  if (answered < 0) answered = descTableProperty(context, id, request.crosstabIndex);
  if (answered < 0) answered = descHtmlTableProperty(context, id);
  if (answered < 0) answered = descCrosstabProperty(context, id);
  return answered < 0 ? 1 : answered;
}

}  // namespace

// Null and empty texts count alike as none. The whenNone text is written as it stands, without
// escaping.
void descEscapedText(DescribeContext* context, const char* text, const char* whenNone) {
  if (text == nullptr || text[0] == '\0') {
    gfDescWriteText(context, whenNone);
    return;
  }
  // The escaped copy is needed only until it has been written and is then given back to the
  // context's heap.
  char* escaped = gfPropEscapeText(context, text);
  gfDescWriteText(context, escaped);
  shPoolFree(context->heap, escaped);
}

// For texts that go out unescaped. Callers choose what an absent one looks like, such as an empty
// answer for the sparse names.
void descPlainText(DescribeContext* context, const char* text, const char* whenNone) {
  gfDescWriteText(context, text != nullptr && text[0] != '\0' ? text : whenNone);
}

// Returns 0 when the property was answered and 1 when the item fails, be it in parsing or because
// no family knows the id.
int gfDescReportProperty(DescribeContext* context, char* attribute) {
  PropertyRequest request;
  if (!parseProperty(context, attribute, &request)) return 1;
  // The property text was parsed against the report that was addressed; the switch to the crosstab
  // comes after that, since it depends on the parsed id.
  if (!readsCrosstabReport(request.target.id)) return describeProperty(context, request);
  // The object must stay a named local: it lives until describeProperty has returned and then
  // restores context->report. A temporary would restore it at the end of this line, before the
  // property is read.
  const CrosstabRead crosstab(context);
  return describeProperty(context, request);
}
