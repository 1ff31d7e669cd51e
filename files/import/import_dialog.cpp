// The "Select Import File" dialog: the common Open dialog with the import
// file types and the hook the Save-As dialog has too.
#include <cstring>

#include "files/import/import.h"
#include "files/import/import_strings.h"
#include "files/save_as/save_as_dialog.h"
#include "model/records/report_object.h"
#include "model/util/report_window.h"
#include "platform/kernel/module_table.h"
#include "runtime/files/file_dialogs.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kFileBufferSize = 256;
constexpr int kFilterListSize = 256;

}  // namespace

ImportRequest* gfImportChooseFile(ReportObject* report) {
  const HINSTANCE instance = shGetLibraryInstance();
  char filters[kFilterListSize] = {};
  // The copy leaves the last byte of the zeroed buffer untouched, so the list ends in a NUL even
  // when the string fills the rest.
  const int length = LoadString(instance, IMPORT_STR_FILTERS, filters, kFilterListSize - 1);
  // The Open dialog wants NUL-separated pairs with an empty string at the end. The resource text
  // closes with a TAB, which becomes the last pattern's NUL, and the zeroed byte after it is the
  // second NUL that ends the list.
  for (int at = 0; at < length; ++at)
    if (filters[at] == '\t') filters[at] = '\0';
  char title[128] = {};
  LoadString(instance, IMPORT_STR_TITLE, title, sizeof title);
  char file[kFileBufferSize] = {};
  char fileTitle[kFileBufferSize] = {};
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = report->window != 0 ? gfModelTopWindow(report->window, 0) : 0;
  ofn.hInstance = instance;
  ofn.lpstrFilter = filters;
  ofn.nFilterIndex = 0;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = fileTitle;
  ofn.nMaxFileTitle = sizeof fileTitle;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = "*.txt";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_EXTENSIONDIFFERENT | OFN_ENABLEHOOK;
  if (report->helpFile != nullptr && *report->helpFile != '\0') ofn.Flags |= OFN_SHOWHELP;
  ofn.lpfnHook = GF_IMPORTDLGPROC;
  // The custom data is how the hook procedure, which has no other link to this import, can reach
  // the report.
  ofn.lCustData = reinterpret_cast<LPARAM>(report);
  report->helpTopic = report->helpImportFile;
  // Nothing has been allocated yet, so a cancelled dialog can return without freeing anything.
  if (!shOpenFileDialog(&ofn)) return nullptr;
  auto* request = static_cast<ImportRequest*>(shPoolAlloc(report->heap, sizeof(ImportRequest), report->allocTag));
  *request = ImportRequest{shStrDup(report->heap, file, report->allocTag), IMPORT_FILE, 1, 0, 1, 0, 1};
  return request;
}

void gfImportFreeRequest(ReportObject* report, ImportRequest* request) {
  if (request == nullptr) return;
  // The name goes first, because its pointer can only be read while the request still exists.
  shPoolFree(report->heap, const_cast<char*>(request->data));
  shPoolFree(report->heap, request);
}
