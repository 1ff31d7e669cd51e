// The Save-As dispatcher: from a type code and a file name to the driver
// calls, with the dialog when a file must be chosen, pending edit text
// applied and query mode set aside around the work.
#include "files/save_as/save_as.h"

#include <cstdio>
#include <cstring>

#include "data/query/query_mode_aside.h"
#include "data/row_records.h"
#include "data/sharing/share_access.h"
#include "files/control_calls.h"
#include "files/save_as/dbase_drivers.h"
#include "files/save_as/excel_drivers.h"
#include "files/save_as/html/html_export.h"
#include "files/save_as/interchange_drivers.h"
#include "files/save_as/metafile_export.h"
#include "files/save_as/report_file_save.h"
#include "files/save_as/save_as_dialog.h"
#include "files/save_as/text_drivers.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/ui/wait_cursor.h"

namespace {

// The value kind a column type is exported as, 0 for the types that are not.
uint8_t exportKind(uint8_t type) {
  switch (type) {
    case DATATYPE_CHAR:
      return EXPORT_STRING;
    case DATATYPE_NUMBER:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG:
      return EXPORT_NUMBER;
    case DATATYPE_DATETIME:
      return EXPORT_DATETIME;
    case DATATYPE_DATE:
      return EXPORT_DATE;
    case DATATYPE_TIME:
      return EXPORT_TIME;
    case DATATYPE_DECIMAL:
      return EXPORT_DECIMAL;
    default:
      return 0;
  }
}

// The width a column hands its driver.
uint16_t exportWidth(const TableColumn& column) {
  switch (exportKind(column.type)) {
    case EXPORT_STRING:
      // One less than the stored length. Without the test a length of 0 would become -1 and turn
      // into 65535 in the cast.
      return static_cast<uint16_t>(column.length > 0 ? column.length - 1 : 0);
    case EXPORT_NUMBER:
      return 8;
    case EXPORT_DECIMAL:
      // For a decimal the driver gets the column's scale in place of a width.
      return column.scale;
    default:
      return 12;
  }
}

}  // namespace

// The result may point at `converted`, so the caller's double has to stay alive as long as the
// result is used. A null value stays null, which keeps it distinct from a stored zero.
const void* gfExportedValue(uint8_t type, const void* value, double* converted) {
  if (value == nullptr) return nullptr;
  switch (type) {
    case DATATYPE_REAL: {
      float real;
      // The bytes are copied out because `value` is an untyped pointer into stored data. The copy
      // reads them correctly whatever their alignment.
      std::memcpy(&real, value, sizeof real);
      *converted = real;
      return converted;
    }
    case DATATYPE_LONG: {
      int32_t number;
      std::memcpy(&number, value, sizeof number);
      *converted = number;
      return converted;
    }
    case DATATYPE_ULONG: {
      uint32_t number;
      std::memcpy(&number, value, sizeof number);
      *converted = number;
      return converted;
    }
    default:
      return value;
  }
}

bool gfSaveAsRunDriver(ReportObject* report, const SaveAsDriver& driver, const SaveAsRequest& request) {
  TableRecord* table = report->table;
  const int16_t slots = table != nullptr ? table->slotCount : 0;
  int16_t exported = 0;
  // Columns are numbered from 1, so index 0 is skipped. The count uses the same test as the two
  // loops below; if they differed, the driver would be opened with a count that does not match the
  // calls it then gets.
  for (int16_t column = 1; column < slots; ++column) exported += gfExportsColumn(report, column) ? 1 : 0;
  const int32_t rowCount = table != nullptr ? table->primary.count : 0;
  void* handle = driver.open(request.heap, request.tag, request.fileName, rowCount, exported, request.flags);
  // Without a handle there is nothing to close, so this is the one early way out.
  if (handle == nullptr) return false;
  bool going = true;
  for (int16_t column = 1; going && column < slots; ++column) {
    if (!gfExportsColumn(report, column)) continue;
    char name[256];
    gfExportColumnName(report, column, name, sizeof name);
    const TableColumn& entry = table->columns[column];
    going = driver.column(handle, name, exportWidth(entry), exportKind(entry.type)) != 0;
  }
  const uint16_t hook = table != nullptr ? table->valueHook : 0;
  for (int32_t row = 0; going && row < rowCount; ++row) {
    // Rows count from 0 while columns count from 1.
    RowRecord* record = table->primary.rows[row];
    for (int16_t column = 1; going && column < slots; ++column) {
      if (!gfExportsColumn(report, column)) continue;
      void* slot = rowSlot(record, column);
      // With a hook set, the driver sees the slot gfShareValueIn returns, not the one in the row
      // record.
      if (hook != 0) slot = gfShareValueIn(report, column, hook, slot);
      double converted = 0;
      // A converted value lives in this iteration's local double, so the pointer is good only for
      // the duration of the call.
      going = driver.value(handle, gfExportedValue(table->columns[column].type, slot, &converted)) != 0;
      // This runs even when the driver has just answered 0, because `going` is not tested again
      // until the loop condition. Leaving the loop earlier would break the pairing with
      // gfShareValueIn.
      if (hook != 0) gfShareValueOut(report, column, hook, slot);
    }
  }
  const int closed = driver.close(handle);
  // A clean close does not hide an earlier failure: a refused column or value call still makes the
  // result false.
  return going && closed != 0;
}

namespace {

// The driver types' part of the work: pending text applied and query mode
// set aside around the driver.
int32_t saveRows(ReportObject* report, const SaveAsRequest& request) {
  const SaveAsDriver* driver = gfSaveAsDriver(request.type);
  if (driver == nullptr) return SAVEAS_FAILED;
  // The count is of the data rows, so it is taken before criteria rows return.
  const QueryModeAside criteriaAside(report);
  // Pending text goes in before the driver run reads the row count and the cells, so that the edit
  // is part of what is exported. It follows the step that sets query mode aside, so the text is
  // applied with the data rows in place.
  filesControlCalls().acceptText(report, nullptr);
  if (!gfSaveAsRunDriver(report, *driver, request)) return SAVEAS_FAILED;
  return report->table != nullptr ? report->table->primary.count : 0;
}

}  // namespace

const SaveAsDriver* gfSaveAsDriver(int16_t type) {
  switch (type) {
    case SAVEAS_TEXT:
      return &gfExportText;
    case SAVEAS_CSV:
      return &gfExportCsv;
    case SAVEAS_CLIPBOARD:
      return &gfExportClipboard;
    case SAVEAS_DBASE2:
      return &gfExportDbase2;
    case SAVEAS_DBASE3:
      return &gfExportDbase3;
    case SAVEAS_EXCEL5:
      return &gfExportExcel5;
    case SAVEAS_SYLK:
      return &gfExportSylk;
    case SAVEAS_WKS:
    case SAVEAS_WK1:
      return &gfExportWks;
    case SAVEAS_DIF:
      return &gfExportDif;
    // With no driver, type 10 ends as SAVEAS_FAILED in saveRows. Types 12 to 14 are branched off
    // in gfSaveAs before a driver is looked up.
    case SAVEAS_SQL:
    case SAVEAS_REPORT_FILE:
    case SAVEAS_METAFILE:
    case SAVEAS_HTML:
      return nullptr;
    default:
      // SAVEAS_EXCEL itself has no case of its own and lands here with the codes above 15. Zero
      // and negative codes give null, so a caller has to strip the sign that asks for headers
      // first.
      return type >= SAVEAS_EXCEL ? &gfExportExcel : nullptr;
  }
}

// The report must have a table and `column` must be a valid index into it; neither is checked
// here.
bool gfExportsColumn(const ReportObject* report, int16_t column) {
  const TableColumn& entry = report->table->columns[column];
  return exportKind(entry.type) != 0 && !(entry.flags & TCFLAG_DESTROYED);
}

void gfExportColumnName(const ReportObject* report, int16_t column, char* buffer, int size) {
  const TableColumn& entry = report->table->columns[column];
  // An empty database name counts as none, just like a null one.
  const char* name = entry.dbName != nullptr && *entry.dbName != '\0' ? entry.dbName : entry.name;
  if (name == nullptr || *name == '\0') {
    std::snprintf(buffer, static_cast<std::size_t>(size), "col_%d", column);
    return;
  }
  // Only the part after the last dot is kept, so "dept.emp.id" is exported as "id". A longer name
  // than the buffer holds is cut to fit with its NUL.
  const char* dot = std::strrchr(name, '.');
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", dot != nullptr ? dot + 1 : name);
}

int32_t gfSaveAs(ReportObject* report, const char* fileName, int16_t type) {
  SaveAsRequest request{};
  request.heap = report->heap;
  request.tag = report->allocTag;
  request.type = type;
  const char* name = fileName != nullptr ? fileName : "";
  // This has to precede the copy: 255 characters fit with their NUL, 256 would overrun the
  // request's buffer.
  if (std::strlen(name) >= SAVEAS_FILE_NAME_SIZE) return SAVEAS_FAILED;
  std::strcpy(request.fileName, name);
  // Both signs are tested because the type still carries its headers sign here.
  const bool clipboard = type == SAVEAS_CLIPBOARD || type == -SAVEAS_CLIPBOARD;
  if ((type != 0 && request.fileName[0] != '\0') || clipboard) {
    if (request.type < 0) {
      request.flags |= SAVEAS_HEADERS;
      // A request for -3 becomes type 3 with SAVEAS_HEADERS set, so the switch below and the
      // driver lookup see positive codes.
      request.type = static_cast<int16_t>(-request.type);
    }
    if (request.type == SAVEAS_EXCEL5) request.flags |= SAVEAS_NO_FILE;
  } else {
    if (report->modeFlags & MODE_NO_MESSAGE_BOXES) return SAVEAS_NO_FILE_CHOSEN;
    // Type 0 becomes -2, which makes the dialog open on the text filter with headers.
    if (request.type == 0) request.type = -SAVEAS_TEXT;
    // The dialog overwrites type and flags with those of the chosen filter, so both branches leave
    // the request in the same form.
    if (!gfSaveAsChooseFile(report, &request)) return SAVEAS_NO_FILE_CHOSEN;
  }
  WaitCursor wait;
  switch (request.type) {
    case SAVEAS_REPORT_FILE:
      return gfSaveReportFile(report, request.fileName);
    case SAVEAS_METAFILE:
      return gfSaveAsMetafile(report, request.fileName);
    case SAVEAS_HTML:
      return gfSaveAsHtml(report, request.fileName);
    default:
      return saveRows(report, request);
  }
}

LRESULT gfSaveAsMessage(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  // Going through 16 unsigned bits first drops the upper part of wParam and keeps the sign: 0xFFFD
  // arrives as -3, CSV with headers.
  const auto type = static_cast<int16_t>(static_cast<uint16_t>(wParam));
  return gfSaveAs(report, reinterpret_cast<const char*>(lParam), type);
}
