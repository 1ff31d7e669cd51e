// The exported routines of the database layer.
#include "data/dbi/dbi_exports.h"

#include <cstring>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "platform/kernel/module_table.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/list.h"

namespace {

// Sends dialog and security commands to a driver, lists its procedures as text, and opens dialogs
// or shows windows. A procedure directory belongs to whoever asked for it, so DBI_PUBPROCLIST
// passes its list to DBI_DELETEPROCDIR on the error path as well as after the listing. The window
// routines prefer an entry of the control library and otherwise call the platform function with
// the same arguments.
constexpr const char* kControlLibrary = "ZTCTL60";

// The control library's entry `name` when the library is in memory.
FARPROC controlLibraryEntry(const char* name) {
  // GetModuleHandle neither loads the library nor takes a reference, so there is nothing to free.
  // The lookup is repeated at each call, since the library may come or go in between.
  HMODULE library = GetModuleHandle(kControlLibrary);
  return library != 0 ? GetProcAddress(library, name) : nullptr;
}

// The line an entry is listed as.
std::string procedureLine(const DbiBlock* block, const ProcedureDirectoryEntry* entry) {
  std::string line;
  // The owner is left out for the logged-on user's own procedures: owner "dba" and name "list"
  // give "list" when "dba" is logged on, else "dba.list". The comparison is case-sensitive.
  bool ownName = entry->owner != nullptr && block->logonName != nullptr && std::strcmp(entry->owner, block->logonName) == 0;
  if (entry->owner != nullptr && !ownName) line = std::string(entry->owner) + ".";
  // The length is bounded because a name may fill its array without a NUL.
  line.append(entry->name, strnlen(entry->name, sizeof entry->name));
  return line + "\r\n";
}

}  // namespace

void DBI_DIALOGBOX(DbiBlock* block, int16_t a, int16_t b) {
  // Room for six 16-bit values, of which the last four stay 0. The record is freed right after the
  // dispatch, so a driver may use it only while the command runs.
  auto* record = static_cast<int16_t*>(shPoolAlloc(block->heap, 12, 0));
  std::memset(record, 0, 12);
  record[0] = a;
  record[1] = b;
  block->pointer = record;
  block->command = DBI_CMD_DIALOG_BOX;
  gfSqlDispatch(block);
  shPoolFree(block->heap, record);
}

int32_t DBI_SECURITYPOPUP(DbiBlock* block) {
  block->command = DBI_CMD_SECURITY_POPUP;
  return gfSqlDispatch(block);
}

int16_t DBI_PUBPROCLIST(DbiBlock* block, char* buffer, int32_t size) {
  if (block == nullptr || buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  ShList* list = dbiProcedureDirectory(block);
  if (block->error != 0) {
    // The low 16 bits are returned as a signed number, so an error of -1 stays -1.
    int16_t status = static_cast<int16_t>(block->error & 0xFFFF);
    DBI_DELETEPROCDIR(block->heap, list);
    return status;
  }
  int16_t status = 0;
  int32_t written = 0;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    std::string line = procedureLine(block, static_cast<ProcedureDirectoryEntry*>(item));
    // The >= keeps a byte for the NUL: with size 20 and 12 written, a line of 7 fits and one of 8
    // does not. Lines already written stay in the buffer, whole and terminated.
    if (written + static_cast<int32_t>(line.size()) >= size) {
      status = kDbiProcListFull;
      break;
    }
    // Copies the NUL too, but written does not count it, so the next line overwrites it.
    std::memcpy(buffer + written, line.c_str(), line.size() + 1);
    written += static_cast<int32_t>(line.size());
  }
  DBI_DELETEPROCDIR(block->heap, list);
  return status;
}

void DBI_DELETEPROCDIR(PoolHeap* heap, ShList* list) {
  if (list == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* entry = static_cast<ProcedureDirectoryEntry*>(item);
    // Both texts go before the entry that points to them.
    if (entry->owner != nullptr) shPoolFree(heap, entry->owner);
    if (entry->remark != nullptr) shPoolFree(heap, entry->remark);
    shPoolFree(heap, entry);
  }
  shListDestroy(list);
}

int32_t DBI_PUBPROCRPCSYNTAX(int32_t, int32_t, int32_t, int32_t) { return 0; }

int DBI_ZTC_DIALOGBOX(HINSTANCE instance, int templateNumber, HWND parent, DLGPROC procedure) {
  using Entry = int (*)(HINSTANCE, int, HWND, DLGPROC);
  if (FARPROC entry = controlLibraryEntry("ZTC_DIALOGBOX")) {
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(entry))(instance, templateNumber, parent, procedure);
  }
  // The fallback keeps only the low 16 bits of the template number, while the library entry
  // receives it whole.
  return DialogBox(instance, MAKEINTRESOURCE(static_cast<WORD>(templateNumber)), parent, procedure);
}

int DBI_ZTC_DIALOGBOXPARAM(HINSTANCE instance, int templateNumber, HWND parent, DLGPROC procedure, LPARAM parameter) {
  using Entry = int (*)(HINSTANCE, int, HWND, DLGPROC, LPARAM);
  if (FARPROC entry = controlLibraryEntry("ZTC_DIALOGBOXPARAM")) {
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(entry))(instance, templateNumber, parent, procedure, parameter);
  }
  // The dialog procedure receives the parameter with WM_INITDIALOG.
  return DialogBoxParam(instance, MAKEINTRESOURCE(static_cast<WORD>(templateNumber)), parent, procedure, parameter);
}

int DBI_ZTC_SHOWWINDOW(HWND window, int command) {
  using Entry = int (*)(HWND, int);
  if (FARPROC entry = controlLibraryEntry("ZTC_SHOWWINDOW")) return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(entry))(window, command);
  return ShowWindow(window, command);
}
