// The first family of report properties, and the entry that splits the
// property text and hands the second family, the group bands and the
// crosstab on. A bad value fails every statement of this family.
#include "props/modify/report_setters.h"

#include <string>

#include "expr/tree/node_types.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_ids.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/messages/messages.h"
#include "props/modify/modify_statements.h"
#include "props/modify/report_setter_families.h"
#include "props/modify/report_setter_support.h"
#include "props/modify_context.h"
#include "props/report_property_target.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_parsers.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/print/printer_dc.h"
#include "runtime/text/lexer.h"

namespace {

// Applies one report property assignment. gfModReportProperty parses the property name, an
// optional index and the equals sign, then offers the id to one group of setters after another. A
// setter answers -1 for an id it does not know, without having read any of the value, so that the
// next one finds the lexer in the same place; 0 means applied and 1 failed. Values go to the
// addressed report, the crosstab report or both. A layout from the top is only flagged by the
// setters and runs once at the end, if the statement succeeded.
constexpr UINT kClockTimer = 1;
constexpr int32_t kTimerIntervalMax = 60000;
// With these two as bounds no parsed integer is out of range, so a setter that passes them fails
// only on text that is not an integer.
constexpr int32_t kInt32Min = INT32_MIN;
constexpr int32_t kInt32Max = INT32_MAX;

// An integer of the first family: 1 with the value, 0 (statement fails).
int readInteger(ModifyContext* context, int32_t low, int32_t high, int32_t* value) {
  // Without leniency this flag is just the opposite of the return value, so it is dropped.
  int failed = 0;
  return modReadInteger(context, low, high, false, value, &failed);
}

// A file a statement names: the empty text clears it; any other must lie
// where the content policy lets content name files.
bool fileAllowed(const char* path) { return path[0] == '\0' || untrustedFileAllowed(path); }

// The clock timer follows the interval: stopped, and started again with the
// new interval when some expression depends on the time.
void restartClockTimer(ReportObject* report) {
  // The timer belongs to the window. Without one, only the stored interval changes.
  if (report->window == 0) return;
  KillTimer(report->window, kClockTimer);
  // With no expression depending on the time, the timer stays stopped.
  if (report->clockDependents != nullptr) {
    // The stored interval may exceed the limit, but the timer does not: 90000 stays in the report
    // and the timer runs at 60000.
    const int32_t interval = report->timerInterval < kTimerIntervalMax ? report->timerInterval : kTimerIntervalMax;
    SetTimer(report->window, kClockTimer, static_cast<UINT>(interval), nullptr);
  }
}

int setGeneral(ModifyContext* context, int16_t id) {
  ReportObject* report = context->report;
  int32_t number = 0;
  bool flag = false;
  switch (id) {
    case KW_REPORT_COLOR: {
      if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
      // The target is chosen after the value has parsed, because choosing it sets the crosstab
      // carry-over; a bad value leaves that flag alone.
      ReportObject* target = modCrosstabTarget(context);
      target->color = static_cast<uint32_t>(number);
      modInvalidate(target, true);
      return 0;
    }
    case KW_REPORT_POINTER:
      if (modReplaceValue(context, &report->pointer, ROOT_POINTER) == 0) return 1;
      gfModRefreshCursor(context);
      return 0;
    case KW_REPORT_TIMER_INTERVAL:
      if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
      // Zero stands for the longest interval: it is stored as 60000.
      report->timerInterval = number == 0 ? kTimerIntervalMax : number;
      restartClockTimer(report);
      return 0;
    case KW_REPORT_FONT_BIAS:
      if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
      report->fontBias = static_cast<int16_t>(number);
      // Cached fonts were made under the old bias, so they are dropped before the repaint asks for
      // them again.
      modResetDeviceCaches(report);
      modInvalidate(report, false);
      return 0;
    case KW_REPORT_GRID_COLUMNMOVE:
      if (modReadBoolean(context, &flag) == 0) return 1;
      modSetBits(&report->modeFlags, MODE_GRID_COLUMNMOVE, flag);
      return 0;
    case KW_REPORT_GRID_LINES:
      if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
      report->gridLines = static_cast<int16_t>(number);
      gfModRefreshCursor(context);
      modInvalidate(report, true);
      return 0;
    case KW_REPORT_OLE_CLIENT_CLASS:
    case KW_REPORT_OLE_CLIENT_NAME: {
      const char* text = modReadString(context);
      if (text == nullptr || report->table == nullptr) return 1;
      modMirrored(context, [&](ReportObject* target) {
        // The addressed report was checked above, but the crosstab report may have no table. It is
        // then passed over and the statement still succeeds.
        if (target->table == nullptr) return;
        modReplaceText(target, id == KW_REPORT_OLE_CLIENT_CLASS ? &target->table->oleClientClass
                                                                : &target->table->oleClientName,
                       text);
      });
      return 0;
    }
    default: return -1;
  }
}

// Maps a help id to its text field in the given report. The null result doubles as the test of
// whether the id is a help text at all, so a new help text property needs only a line here.
char** helpField(ReportObject* report, int16_t id) {
  switch (id) {
    case KW_REPORT_HELP_FILE: return &report->helpFile;
    case KW_REPORT_HELP_TYPEID: return &report->helpTopic;
    case KW_REPORT_HELP_TYPEID_IMPORTFILE: return &report->helpImportFile;
    case KW_REPORT_HELP_TYPEID_RETRIEVE_ARGUMENT: return &report->helpRetrieveArgument;
    case KW_REPORT_HELP_TYPEID_RETRIEVE_CRITERIA: return &report->helpRetrieveCriteria;
    case KW_REPORT_HELP_TYPEID_SAVEAS: return &report->helpSaveAs;
    case KW_REPORT_HELP_TYPEID_SETCROSSTAB: return &report->helpCrosstab;
    case KW_REPORT_HELP_TYPEID_SETFILTER: return &report->helpFilter;
    case KW_REPORT_HELP_TYPEID_SETSORT: return &report->helpSort;
    case KW_REPORT_HELP_TYPEID_SETSORTEXPR: return &report->helpSortExpression;
    default: return nullptr;
  }
}

int setHelp(ModifyContext* context, int16_t id) {
  if (id == KW_REPORT_HELP_COMMAND) {
    int32_t number = 0;
    if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
    modMirrored(context, [&](ReportObject* target) { target->helpCommand = static_cast<int16_t>(number); });
    return 0;
  }
  // Asked before the string is read: an id that is not a help text must leave the value for the
  // print and band setters.
  if (helpField(context->report, id) == nullptr) return -1;
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  // Checked before anything is stored, so a refused file leaves both reports with their old help
  // file.
  if (id == KW_REPORT_HELP_FILE && !fileAllowed(text)) return 1;
  // The field is looked up again for each target, because the address from one report would
  // overwrite that same report twice. Each report gets its own copy, made in its own heap.
  modMirrored(context, [&](ReportObject* target) { modReplaceText(target, helpField(target, id), text); });
  return 0;
}

// The print margins: stored, positions reset, laid out from the top.
int setPrintMargin(ModifyContext* context, int16_t id, int* relayoutFromTop) {
  int32_t number = 0;
  if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
  // The margin is cut to 16 bits and widened again, so larger numbers wrap: 70000 becomes 70000 -
  // 65536 = 4464.
  const int32_t margin = static_cast<int16_t>(number);
  modMirrored(context, [&](ReportObject* target) {
    switch (id) {
      case KW_REPORT_PRINT_MARGIN_LEFT: target->printMarginLeft = margin; break;
      case KW_REPORT_PRINT_MARGIN_RIGHT: target->printMarginRight = margin; break;
      case KW_REPORT_PRINT_MARGIN_TOP: target->printMarginTop = margin; break;
      // The bottom margin is the remaining case, since setPrint passes on only the four margin
      // ids.
      default: target->printMarginBottom = margin; break;
    }
    // Positions worked out under the old margins no longer fit, so each report that took the
    // margin starts again from zero.
    modResetPositions(target);
  });
  *relayoutFromTop = 1;
  const bool horizontal = id == KW_REPORT_PRINT_MARGIN_LEFT || id == KW_REPORT_PRINT_MARGIN_RIGHT;
  // Only the left and right margins affect the grid columns, and a report without a grid column
  // table has none to rebuild.
  if (horizontal && context->report->gridColumns != nullptr) context->rebuildGridColumns = 1;
  return 0;
}

int setPrint(ModifyContext* context, int16_t id, int* relayoutFromTop) {
  int32_t number = 0;
  bool flag = false;
  switch (id) {
    case KW_REPORT_PRINT_MARGIN_LEFT:
    case KW_REPORT_PRINT_MARGIN_RIGHT:
    case KW_REPORT_PRINT_MARGIN_TOP:
    case KW_REPORT_PRINT_MARGIN_BOTTOM: return setPrintMargin(context, id, relayoutFromTop);
    case KW_REPORT_PRINT_ORIENTATION:
      // Orientation takes 0 to 3; a 4 fails the statement and changes neither report.
      if (readInteger(context, 0, 3, &number) == 0) return 1;
      modMirrored(context, [&](ReportObject* target) { target->printOrientation = static_cast<int16_t>(number); });
      *relayoutFromTop = 1;
      return 0;
    // The page range settings, collation and the print texts do not move anything on the page, so
    // unlike margins and orientation they ask for no layout.
    case KW_REPORT_PRINT_PAGE_RANGEINCLUDE:
      if (readInteger(context, 0, 2, &number) == 0) return 1;
      modMirrored(context, [&](ReportObject* target) { target->printRangeInclude = static_cast<int16_t>(number); });
      return 0;
    case KW_REPORT_PRINT_COLLATE:
      if (modReadBoolean(context, &flag) == 0) return 1;
      modMirrored(context, [&](ReportObject* target) { modSetBits(&target->modeFlags, MODE_PRINT_COLLATE, flag); });
      return 0;
    case KW_REPORT_PRINT_DOCUMENTNAME:
    case KW_REPORT_PRINT_FILENAME:
    case KW_REPORT_PRINT_PAGE_RANGE: {
      const char* text = modReadString(context);
      if (text == nullptr) return 1;
      // A print file is taken when the person chose it in this session (the
      // print dialog) or the content policy allows its folder.
      if (id == KW_REPORT_PRINT_FILENAME && text[0] != '\0' && !gfPrintFileNameAllowed(text)) return 1;
      // The pointer to the field is taken inside the callback, so that each report's own text is
      // replaced.
      modMirrored(context, [&](ReportObject* target) {
        char** field = id == KW_REPORT_PRINT_DOCUMENTNAME ? &target->printDocumentName
                       : id == KW_REPORT_PRINT_FILENAME   ? &target->printFileName
                                                          : &target->printPageRange;
        modReplaceText(target, field, text);
      });
      return 0;
    }
    default: return -1;
  }
}

// The band a band property names; null when the report lacks it.
BandRecord* namedBand(ReportObject* report, int16_t id, BandRecord* headerLevel) {
  // Ids not listed fall to the footer, so this may be called only with band ids, which the first
  // switch of modSetBand sees to. A named header level wins over the report's main header, and
  // only for the header ids.
  switch (id) {
    case KW_REPORT_DETAIL_HEIGHT:
    case KW_REPORT_DETAIL_HEIGHT_AUTOSIZE:
    case KW_REPORT_DETAIL_COLOR:
    case KW_REPORT_DETAIL_POINTER: return report->detail;
    case KW_REPORT_HEADER_HEIGHT:
    case KW_REPORT_HEADER_COLOR:
    case KW_REPORT_HEADER_POINTER: return headerLevel != nullptr ? headerLevel : report->header;
    case KW_REPORT_SUMMARY_HEIGHT:
    case KW_REPORT_SUMMARY_COLOR:
    case KW_REPORT_SUMMARY_POINTER: return report->summary;
    default: return report->footer;
  }
}

// A band's pointer: the report then tracks the mouse over objects.
int setBandPointer(ModifyContext* context, BandRecord* band) {
  // On a value that does not parse, the old pointer and the tracking state both stay.
  if (modReplaceValue(context, &band->pointer, ROOT_POINTER) == 0) return 1;
  // Set before the cursor is refreshed, and not cleared here when a later pointer replaces this
  // one.
  context->report->stateFlags |= STATE_MOUSE_TRACKING;
  gfModRefreshCursor(context);
  return 0;
}

}  // namespace

// Band properties of both families; the summary band's belong to the second,
// whose out-of-range heights are taken and ignored.
int modSetBand(ModifyContext* context, int16_t id, BandRecord* headerLevel, bool lenient, int* relayoutFromTop) {
  // Decides whether the id is a band property before any band is looked up or value read. The text
  // ids are recognised but cannot be set, so they fail with 1 instead of passing on as unknown
  // with -1.
  switch (id) {
    case KW_REPORT_DETAIL_TEXT:
    case KW_REPORT_HEADER_TEXT:
    case KW_REPORT_FOOTER_TEXT: return 1;
    case KW_REPORT_DETAIL_HEIGHT:
    case KW_REPORT_DETAIL_HEIGHT_AUTOSIZE:
    case KW_REPORT_DETAIL_COLOR:
    case KW_REPORT_DETAIL_POINTER:
    case KW_REPORT_HEADER_HEIGHT:
    case KW_REPORT_HEADER_COLOR:
    case KW_REPORT_HEADER_POINTER:
    case KW_REPORT_FOOTER_HEIGHT:
    case KW_REPORT_FOOTER_COLOR:
    case KW_REPORT_FOOTER_POINTER:
    case KW_REPORT_SUMMARY_HEIGHT:
    case KW_REPORT_SUMMARY_COLOR:
    case KW_REPORT_SUMMARY_POINTER: break;
    default: return -1;
  }
  const bool color = id == KW_REPORT_DETAIL_COLOR || id == KW_REPORT_HEADER_COLOR || id == KW_REPORT_FOOTER_COLOR ||
                     id == KW_REPORT_SUMMARY_COLOR;
  // The detail colour shows on the crosstab report; the others on the report
  // the statements address.
  ReportObject* report = id == KW_REPORT_DETAIL_COLOR ? modCrosstabTarget(context) : context->report;
  BandRecord* band = namedBand(report, id, headerLevel);
  // The id is a band property but this report lacks the band, so the statement fails and no other
  // setter is tried.
  if (band == nullptr) return 1;
  if (color) {
    // A colour is kept as a value of integer type, not as a plain number, and the repaint goes to
    // the report whose band took it.
    if (modReplaceValue(context, &band->color, ROOT_INTEGER) == 0) return 1;
    modInvalidate(report, true);
    return 0;
  }
  if (id == KW_REPORT_DETAIL_POINTER || id == KW_REPORT_HEADER_POINTER || id == KW_REPORT_FOOTER_POINTER ||
      id == KW_REPORT_SUMMARY_POINTER) {
    return setBandPointer(context, band);
  }
  if (id == KW_REPORT_DETAIL_HEIGHT_AUTOSIZE) {
    bool flag = false;
    if (modReadBoolean(context, &flag) == 0) return 1;
    band->heightAutosize = flag ? 1 : 0;
    // Autosizing asks for the general relayout noted in the context, which leaves the scroll
    // position and current row alone here, while a fixed height starts again from the first row.
    context->relayout = 1;
    return 0;
  }
  int32_t number = 0;
  int failed = 0;
  // A height that does not parse ends here with the old height kept and no layout asked for. The
  // strict family returns 1 for it; the lenient one returns 0, so the statement counts as applied.
  if (modReadInteger(context, kInt32Min, kInt32Max, lenient, &number, &failed) == 0) return failed;
  band->height = number;
  *relayoutFromTop = 1;
  return 0;
}

// Sets the colour, pointer or height of one group's header or trailer band. gfPropGroupBand finds
// the band from the id and the text after it, and hands back the attribute named there; what is
// neither colour nor pointer is taken as the height.
int gfModGroupBand(ModifyContext* context, const char* groupText, int16_t id, int* relayoutFromTop) {
  ReportPropertyTarget target;
  target.id = id;
  target.group = groupText;
  std::string attribute;
  BandRecord* band = gfPropGroupBand(context->report, target, &attribute);
  if (band == nullptr) return 1;
  if (attribute == "color") {
    if (modReplaceValue(context, &band->color, ROOT_INTEGER) == 0) return 1;
    modInvalidate(context->report, true);
    return 0;
  }
  if (attribute == "pointer") return setBandPointer(context, band);
  int32_t number = 0;
  if (readInteger(context, kInt32Min, kInt32Max, &number) == 0) return 1;
  band->height = number;
  // The report keeps the sum of its group header heights, which a new header height makes stale.
  // Trailer heights are not part of it.
  if (id == KW_REPORT_HEADER) {
    int32_t total = 0;
    for (const GroupRecord* group = context->report->groups; group != nullptr; group = group->next) {
      // The sum is taken afresh over all groups instead of adjusted by the difference. Headers of
      // 80 and 60 and a group without one give 140.
      if (group->header != nullptr) total += group->header->height;
    }
    context->report->groupHeaderTotal = total;
  }
  *relayoutFromTop = 1;
  return 0;
}

// The entry for one property statement. It returns only 0 or 1: the -1 the setters use among
// themselves ends here.
int gfModReportProperty(ModifyContext* context, char* attribute) {
  ReportPropertyTarget target;
  if (!gfPropParseTarget(context->report, attribute, &target)) return 1;
  const int16_t id = target.id;
  int32_t crosstabIndex = 0;
  if (shLexAccept(context->lexer, LEX_LPAREN) != 0 && id == KW_REPORT_TABLE_CROSSTABDATA) {
    // The index in parentheses is optional and stays 0 when absent; once opened, it needs both an
    // integer and the closing parenthesis.
    if (gfModParseInteger(context, &crosstabIndex) == 0 || shLexAccept(context->lexer, LEX_RPAREN) == 0) return 1;
  }
  if (gfModExpectEquals(context) == 0) return 1;
  int relayoutFromTop = 0;
  int result = -1;
  // Group bands go first because their id says only header or trailer; the group and its attribute
  // are still in the target's text.
  if (id == KW_REPORT_HEADER || id == KW_REPORT_TRAILER) {
    result = gfModGroupBand(context, target.group.c_str(), id, &relayoutFromTop);
  } else if (id == KW_REPORT_TABLE_CROSSTABDATA) {
    // While the statements address the source report of a crosstab, the crosstab data text cannot
    // be set and the statement fails.
    result = context->crosstabReport != nullptr ? 1 : gfModCrosstabDataText(context, crosstabIndex);
    // Set whatever the result, since the check at the end lays out only after a success.
    relayoutFromTop = 1;
  } else if (modIsSecondFamily(id)) {
    result = gfModReportPropertyMore(context, id, &relayoutFromTop);
  } else {
    result = setGeneral(context, id);
    // Each step runs only while the id is still unclaimed. A result of 1 stops the chain as surely
    // as 0 does, so a failed value is not offered to another setter.
    if (result < 0) result = setHelp(context, id);
    if (result < 0) result = setPrint(context, id, &relayoutFromTop);
    if (result < 0) result = modSetBand(context, id, target.headerLevel, false, &relayoutFromTop);
    if (result < 0) result = modSetCrosstab(context, id);
  }
  // No setter knew the id, which counts as a failed statement.
  if (result < 0) return 1;
  // Runs after the value is stored, and once even if both reports took it. A failed statement
  // leaves the scroll position and current row where they were.
  if (result == 0 && relayoutFromTop != 0) modRelayoutFromTop(context);
  return result;
}
