// Nested report warnings and their strings, as data.
#include "composite/nested/nested_messages.h"

#include "data/dbi/dbi_connect.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/message_box.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"

// Holds the nested report warnings by message id and shows one on request. gfNestWarn formats the
// text on the report's heap, shows it in a modal box and frees it afterwards.
const StringResource nestStringTable[] = {
    {GF_MSG_NEST_CRITERIA,
     "Cannot apply criteria to a select statement with a union or nested select or nested report."},
    {GF_MSG_NEST_ARGUMENTS, "Nest arguments are incorrectly specified."},
    {GF_MSG_NEST_CROSSTAB, "Crosstab nested report %s has retrieval arguments and can be used only in composites."},
    {GF_MSG_NEST_RICH_TEXT, "RTF report %s cannot be used as a nested report."},
    {GF_MSG_NEST_RECURSION, "Detected recursion of the nested report %s."},
    {GF_MSG_NEST_LOAD, "Load of the nested report %s failed."},
};

const std::size_t nestStringTableCount = sizeof(nestStringTable) / sizeof(nestStringTable[0]);

void gfNestWarn(ReportObject* report, unsigned id, const char* name) {
  // Tested first, so a silent report allocates nothing.
  if ((report->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return;
  char* text = shFormatResMessage(report->heap, report->allocTag, id, name);
  // `caption` is set only when the report has no title of its own. Null therefore also means that
  // the title belongs to the report and must not be freed below.
  char* caption = report->messageTitle != nullptr
                      ? nullptr
                      : shFormatResMessage(report->heap, report->allocTag, GF_MSG_ERROR_CAPTION);
  MessageBox(0, text, caption != nullptr ? caption : report->messageTitle, MB_TASKMODAL | MB_ICONWARNING);
  // MessageBox returns only after the box is closed, so the strings are no longer in use.
  shPoolFree(report->heap, text);
  if (caption != nullptr) shPoolFree(report->heap, caption);
}
