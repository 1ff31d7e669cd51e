// Child window, graph and retrieve statement readers of the control.
#include "control/helpers/object_readers.h"

#include <cstring>

#include "composite/nested/nested_rows.h"
#include "control/helpers/object_lookup.h"
#include "data/sql/select_converter.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/writer/source_writer.h"
#include "props/describe_context.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The window of the existing instance of `nested` for parent row 0.
HWND nestedInstanceWindow(ReportObject* report, NestedReportObject* nested) {
  NestedChildList* list = nullptr;
  if (gfNestedRowSlot(report, nested->head.band, 0, &list, 0) == 0 || list == nullptr) return 0;
  // Object numbers count from 1 while the list counts from 0, so object number 3 uses states[2]. A
  // number outside the list or an empty entry means there is no instance.
  const int32_t index = nested->number - 1;
  if (index < 0 || index >= list->count || list->states[index] == nullptr) return 0;
  const ReportObject* child = list->states[index]->child;
  if (child == nullptr || child->processing == PROCESSING_COMPOSITE) return 0;
  return child->window;
}

// Only the first 8 characters are compared, in any case, so longer text that begins with them
// matches too.
bool startsWithGraphicSelect(const char* text) { return strncasecmp(text, "ZTSELECT", 8) == 0; }

}  // namespace

HWND gfApiGetChild(ReportObject* report, const char* name) {
  ObjectRecord* object = gfCtlFindObject(report, name);
  if (object == nullptr) return 0;
  // An object of any other kind skips this branch and ends at the 0 below.
  if (auto* nested = objectAs<NestedReportObject>(object)) {
    if (report->processing != PROCESSING_COMPOSITE) return 0;
    return nestedInstanceWindow(report, nested);
  }
  return 0;
}

void* gfApiGetGraphObject(ReportObject*, const char*) { return nullptr; }

int32_t gfWinGetSqlSelect(ReportObject* report, char** out) {
  const TableRecord* table = report->table;
  if (out == nullptr) return -1;
  *out = nullptr;
  // *out is already null here, so the failure returns from here on leave no old pointer with the
  // caller.
  if (table == nullptr || table->retrieveMode != RETRIEVE_SELECT) return -1;
  DescribeContext context{};
  context.heap = report->heap;
  context.report = context.owner = report;
  char* text = gfSrcRetrieveText(&context, 0);
  if (text == nullptr) return -1;
  // Without a transaction a graphic select is handed out unconverted, and the result is still 0.
  if (startsWithGraphicSelect(text) && table->transaction != nullptr) {
    char* sql = gfSqlFromGraphicSelect(text, report->heap, report->allocTag, table->transaction);
    // The conversion reads the graphic text, so it is freed only afterwards; the caller then has a
    // single piece to free.
    shPoolFree(report->heap, text);
    text = sql;
  }
  *out = text;
  return 0;
}
