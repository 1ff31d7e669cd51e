// The every-type control of the acceptance tests.
#include "control/edit_text/tests/accept_fixture.h"

#include <cstdio>

#include "control/cursor/current_cell.h"
#include "control/edit_text/accept_text.h"
#include "control/edit_text/item_text.h"
#include "data/row_records.h"
#include "model/records/table_record.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

// Everything is recorded before whileOpen runs, so the box is on record even when that action
// destroys the control.
int BoxRecorder::messageBox(HWND, const std::string& text, const std::string& caption, UINT style) {
  texts.push_back(text);
  captions.push_back(caption);
  styles.push_back(style);
  if (whileOpen) whileOpen();
  return IDOK;
}

AcceptTextTest::AcceptTextTest() = default;

ReportObject* AcceptTextTest::report(const std::string& extra, const std::string& table) {
  // `extra` follows "units=1" directly and must therefore begin with a blank; `table` already has
  // one before it.
  std::string source =
      "gridform(processing=1 units=1" + extra +
      ")\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=char(6) name=s dbname=\"t.s\") column=(type=number name=n dbname=\"t.n\")"
      " column=(type=datetime name=dt dbname=\"t.dt\") column=(type=date name=d dbname=\"t.d\")"
      " column=(type=time name=tm dbname=\"t.tm\") column=(type=decimal(2) name=dec dbname=\"t.dec\")"
      " column=(type=real name=r dbname=\"t.r\") column=(type=long name=l dbname=\"t.l\")"
      " column=(type=ulong name=u dbname=\"t.u\") column=(type=char(10) name=nn dbname=\"t.nn\")"
      " column=(type=char(4) name=code dbname=\"t.code\" values=\"Yes~tY/No~tN/None~tnull!\")"
      " column=(type=char(10) name=rule dbname=\"t.rule\" validation=\"len(gettext()) < 3\""
      " validationmsg=\"'too long'\")"
      " column=(type=char(10) name=req dbname=\"t.req\") " +
      table + ")\n";
  // Both arrays follow the order of the Column enumeration and of the table statement, one entry
  // per column; a new column has to be added in all of them and in the data row.
  const char* names[] = {"s", "n", "dt", "d", "tm", "dec", "r", "l", "u", "nn", "code", "rule", "req"};
  const char* styles[] = {"", "", "", "", "", "", "", "", "", "edit.nilisnull=yes", "edit.codetable=yes", "",
                          "edit.required=yes"};
  for (int16_t column = 1; column <= kColumnCount; ++column) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "column(name=%s id=%d x=\"%d\" y=\"0\" width=\"28\" height=\"20\" tabsequence=%d %s)\n",
                  names[column - 1], column, (column - 1) * 30, column * 10, styles[column - 1]);
    source += line;
  }
  source += "data(\"x\", 1, null, null, null, null, null, null, null, null, \"Y\", \"a\", null)\n";
  // A handler left from an earlier report must not answer for the new control. What is heard
  // during creation is cleared below, so tests see only what they cause.
  onNotification = nullptr;
  record = compiled(source);
  window = control(record, WS_CHILD | WS_VISIBLE, 420, 200);
  heard.clear();
  return record;
}

// Tab positions count from 0 and run in table column order, hence the 1 taken off.
void AcceptTextTest::moveTo(int16_t column, int32_t row) { gfSetCurrentCell(record, row, column - 1, 0); }

// The cell is moved first, as the text goes into the current one. The text is copied into the
// control's pool because the accepting code frees it there.
int16_t AcceptTextTest::accept(int16_t column, const char* text) {
  moveTo(column);
  record->editMarks |= EDITMARK_TEXT_CHANGED;
  return gfAcceptText(record, text != nullptr ? shStrDup(record->heap, text, record->allocTag) : nullptr);
}

void AcceptTextTest::typeInto(int16_t column, const char* text) {
  moveTo(column);
  // The edit child is kept and reused by later calls; a test that wants a new one sets `edit` to 0
  // first.
  if (edit == 0) edit = CreateWindow("edit", "", WS_CHILD, 0, 0, 28, 20, window, 0, 0, nullptr);
  SetWindowText(edit, text);
  record->editWindow = edit;
  // Marked by hand, as the changed mark is what makes the text count as typed.
  record->editMarks |= EDITMARK_TEXT_CHANGED;
}

int16_t AcceptTextTest::typeAndAccept(int16_t column, const char* text) {
  typeInto(column, text);
  // With null handed over, the text is taken from the edit child, so it is read as typed input,
  // code table included.
  return gfAcceptText(record, nullptr);
}

// A null slot shows as "<null>", which keeps it apart from a stored empty text.
std::string AcceptTextTest::stored(int16_t column, int32_t row) const {
  const void* value = rowSlot(record->table->primary.rows[row], column);
  if (value == nullptr) return "<null>";
  char text[64] = "";
  // The slot is read by the column's type. In query mode slots hold criteria text, so there this
  // suits only character columns and null values.
  switch (record->table->columns[column].type) {
    case DATATYPE_NUMBER: std::snprintf(text, sizeof text, "%.10g", *static_cast<const double*>(value)); break;
    // Seven digits suit a float: 3.4028234e38 reads back as "3.402823e+38".
    case DATATYPE_REAL: std::snprintf(text, sizeof text, "%.7g", *static_cast<const float*>(value)); break;
    case DATATYPE_LONG: std::snprintf(text, sizeof text, "%d", *static_cast<const int32_t*>(value)); break;
    case DATATYPE_ULONG: std::snprintf(text, sizeof text, "%u", *static_cast<const uint32_t*>(value)); break;
    case DATATYPE_DECIMAL: shDecToText(text, static_cast<const DEC*>(value)); break;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      // The three types share one value layout; the type passed along selects which parts are
      // written.
      gfEditDateTimeText(text, sizeof text, *static_cast<const DateTimeValue*>(value),
                         record->table->columns[column].type);
      break;
    // Character columns are returned straight from the row and are not bound by the 64 bytes of
    // `text`.
    default: return static_cast<const char*>(value);
  }
  return text;
}

// Covers what was heard since the list was last cleared, which report() does at its end.
std::vector<uint16_t> AcceptTextTest::codes() const {
  std::vector<uint16_t> out;
  for (const Notification& n : heard) out.push_back(n.code);
  return out;
}
