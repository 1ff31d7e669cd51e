// The services a graph's hidden label report needs, as the engine has them.
#include "engine/graph_labels.h"

#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/labels/label_source.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/scale/tick_labels.h"
#include "control/api/api_lookup.h"
#include "control/api/column_attrs.h"
#include "control/api/column_number.h"
#include "control/api/item_getters.h"
#include "control/api/item_setters.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/describe_context.h"
#include "props/prop_texts.h"
#include "runtime/text/text_helpers.h"

#include <cstdio>

namespace {

// Label texts are quoted exactly as the report writer quotes its texts.
char* escapeText(PoolHeap* heap, AllocMark mark, const char* text) {
  DescribeContext context{};
  context.heap = heap;
  context.mark = mark;
  return gfPropEscapeText(&context, text);
}

// The compiler keeps an expression that does not compile as a constant
// placeholder, so that the report still opens and that field stays empty.
// Visits computed fields until one holds such a placeholder.
int findUnresolved(ReportObject*, ObjectRecord* object, void*) {
  const ComputeObject* compute = objectAs<ComputeObject>(object);
  return compute && gfSynIsUnresolved(compute->expression) ? 1 : 0;
}

// Puts "field: message" of the first computed field whose expression did
// not compile into `errorBuffer` (256 bytes); leaves it alone when all did.
void describeUnresolved(ReportObject* report, char* errorBuffer) {
  auto* compute = objectAs<ComputeObject>(forEachObject(report, nullptr, findUnresolved, KIND_COMPUTE));
  if (!compute) return;
  if (!report->symbols) gfExprBuildSymbols(report);
  char message[EXPR_MESSAGE_SIZE] = "";
  if (report->symbols) {
    report->symbols->text = compute->expression->text;
    if (CompiledExpr* compiled = gfExprCompileText(report->symbols, ROOT_ANY, 0, message)) gfFreeExpr(report, compiled);
  }
  std::snprintf(errorBuffer, EXPR_MESSAGE_SIZE, "%.48s: %.200s", compute->head.name ? compute->head.name : "", message);
}

int16_t openLabelReport(const char* source, void* ownerContext, char* errorBuffer, HWND* window) {
  *window = 0;
  ReportObject* report = gfCompile(source, errorBuffer, static_cast<OwnerContext*>(ownerContext));
  if (!report) return -1;
  describeUnresolved(report, errorBuffer);
  HWND made = gfCreateControlWindow("ztgfg60", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, report);
  if (!made) return -1;
  if (SendMessage(made, GFM_INSERTROW, 0, 0) != 1) {
    DestroyWindow(made);
    return -2;
  }
  *window = made;
  return 0;
}

// The compiler's message goes to the control's host as an item error of no
// row, the message its third argument.
void reportLabelError(HWND controlWindow, const char* message) {
  ReportObject* control = controlWindow ? gfApiControlFromHwnd(controlWindow) : nullptr;
  if (!control) return;
  control->eventText = shStrDup(control->heap, message, control->allocTag);
  gfEventSetArg(control, 1, 0);
  gfEventSetArgText(control, 3, control->eventText);
  gfNotifyParent(control, GFN_ITEMERROR);
}

int16_t setRowNumber(HWND window, int16_t column, double number) {
  return gfApiSetItemNumber(window, 1, column, &number);
}

int16_t getRowNumber(HWND window, int16_t column, double* out) {
  return gfApiGetItemNumber(window, 1, column, out, 0, 0);
}

const BgrLabelReportHost LABEL_REPORT_HOST = {openLabelReport, gfApiGetColumnNumber, gfApiGetColumnType,
                                              setRowNumber,    getRowNumber,         reportLabelError};

}  // namespace

void gfInstallGraphLabels() {
  bgrInstallSourceEscaper(escapeText);
  bgrInstallLabelReportHost(&LABEL_REPORT_HOST);
  bgrSetLabelSource(bgrReportLabelSource());
}
