// Refused items: the host's GFN_ITEMERROR, else the control's message box,
// with the unwind when the host destroys the control meanwhile.
#include "control/edit_text/item_error.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "control/edit_text/accept_strings.h"
#include "control/helpers/event_object_name.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/window/catch_frames.h"
#include "data/dbi/dbi_connect.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/module_table.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The cut applies to the message box only; the host gets the whole text.
constexpr std::size_t kShownTextLength = 80;
constexpr uint32_t kHeadlessStyle = 0x0400;

// One of the three marks is enough to keep the box away. The host is asked before this test, so a
// quiet control still sends GFN_ITEMERROR.
bool showsNoMessages(const ReportObject* control) {
  return (control->modeFlags & MODE_NO_MESSAGE_BOXES) != 0 || (control->controlFlags & CTLFLAG_HEADLESS) != 0 ||
         (control->windowStyle & kHeadlessStyle) != 0;
}

std::string loaded(unsigned id) {
  // Starting empty means a string that fails to load gives an empty text instead of stray bytes.
  char text[256] = "";
  LoadString(shGetLibraryInstance(), id, text, sizeof text);
  return text;
}

// The column's own validation message for `row`, or empty without one. An
// expression's cached text is let go, so that the next row computes its own.
std::string validationMessage(ReportObject* control, int16_t columnNumber, int32_t row) {
  TableRecord* table = control->table;
  // Table columns count from 1, so slot 0 is refused along with anything at or past slotCount.
  if (table == nullptr || columnNumber < 1 || columnNumber >= table->slotCount) return {};
  CompiledExpr* message = table->columns[columnNumber].validationMessage;
  if (message == nullptr) return {};
  // The expression reads its row from the control, so evalRow is moved for the one evaluation and
  // put back before returning.
  const int32_t savedRow = control->evalRow;
  control->evalRow = row;
  const char* text = gfEvalString(control, message);
  // Copied before the cached text is freed below, as `text` may point into it.
  std::string out = text != nullptr ? text : "";
  control->evalRow = savedRow;
  auto* root = exprRootAs<StringRoot>(message);
  if (message->tree != nullptr && root != nullptr) {
    shPoolFree(control->heap, root->cached);
    // Cleared so that the next evaluation neither reuses nor frees the released piece.
    root->cached = nullptr;
  }
  return out;
}

// The order decides: query mode comes first because its cells hold criteria, then the column's own
// message, which wins even over the required one, and the general pattern last.
std::string messageText(ReportObject* control, const std::string& shown, int16_t columnNumber, int32_t row,
                        int16_t required) {
  if ((control->stateFlags & STATE_QUERY_MODE) != 0) return loaded(GF_MSG_BAD_CRITERIA);
  std::string own = validationMessage(control, columnNumber, row);
  if (!own.empty()) return own;
  if (required != 0) return loaded(GF_MSG_VALUE_REQUIRED);
  const std::string pattern = loaded(GF_MSG_FAILS_VALIDATION);
  // Room for the whole pattern, the text and the end mark. With "Item '%s' does not pass
  // validation test." (40 characters) and "12a" that is 44 bytes; the result fills 41, as the "%s"
  // goes away, and the resize drops the rest.
  std::string out(pattern.size() + shown.size() + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern.c_str(), shown.c_str());
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The host's answer to GFN_ITEMERROR: 1, 2 or 3, or 0 for anything else.
int16_t askHost(ReportObject* control, char* text, ObjectRecord* column, int32_t row, int16_t columnNumber) {
  char* name = gfEventObjectName(control, column, columnNumber);
  control->eventText = name;
  gfEventSetArg(control, 1, row + 1);
  gfEventSetArgText(control, 2, name);
  gfEventSetArgText(control, 3, text);
  const int32_t reply = gfNotifyParent(control, GFN_ITEMERROR);
  // The range is tested on the full 32 bits before narrowing, so a reply of 65538 counts as 0 and
  // does not turn into 2. A result of 0 sends the caller on to the message box.
  return reply >= GF_ITEMERROR_HOST_REFUSE && reply <= GF_ITEMERROR_DROP ? static_cast<int16_t>(reply) : int16_t{0};
}

}  // namespace

int16_t gfEditItemError(ReportObject* control, char* text, ObjectRecord* column, int32_t row, int16_t columnNumber,
                        int16_t required) {
  // Kept in a local because the record cannot be read once the control is gone, and the unwind
  // below still needs the catch point.
  CATCHBUF* savedCatch = control->catchBuffer;
  HWND window = control->window;
  // Taken while the record is surely alive; both later survival checks compare against it.
  const bool held = window != 0 && gfCtlHoldsRecord(window, control);
  if ((control->eventMask & GFMASK_ITEMERROR) != 0) {
    const char* const accepting = control->pendingValidationText;
    control->pendingValidationText = text;
    const int16_t reply = askHost(control, text, column, row, columnNumber);
    if (!gfCtlSurvived(window, held, control)) return GF_ITEMERROR_REFUSE;
    // Put back only once the control is known to have survived, since this writes into the record.
    control->pendingValidationText = accepting;
    // Leaves before the free: an accepted text still belongs to the caller, who goes on to store
    // it.
    if (reply == GF_ITEMERROR_ACCEPT) return reply;
    if (reply != 0) {
      shPoolFree(control->heap, text);
      return reply;
    }
  }
  // The message needs the text after its pool piece is freed, hence the copy. A text of 101
  // characters is shown by its first 80.
  const std::string shown = text != nullptr ? std::string(text).substr(0, kShownTextLength) : "null!";
  shPoolFree(control->heap, text);
  if (showsNoMessages(control)) return GF_ITEMERROR_REFUSE;
  // Message and caption are both finished strings before the box opens, so the box does not depend
  // on the record's memory if the control is destroyed under it.
  const std::string message = messageText(control, shown, columnNumber, row, required);
  const std::string caption = control->messageTitle != nullptr && control->messageTitle[0] != '\0'
                                  ? control->messageTitle
                                  : loaded(GF_MSG_ERROR_CAPTION);
  // Without an owner window, MB_TASKMODAL is what blocks the thread's other top-level windows
  // while the box is open.
  MessageBox(0, message.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONWARNING);
  if (!gfCtlSurvived(window, held, control)) {
    gfCtlThrowTo(savedCatch, GF_UNWIND_CONTROL_GONE);
    // Reached when there was no catch point to unwind to.
    return GF_ITEMERROR_REFUSE;
  }
  // Messages handled while the box was open may have set another catch point, so the caller's is
  // put back.
  control->catchBuffer = savedCatch;
  return GF_ITEMERROR_REFUSE;
}
