// Driver file names, dispatcher export names, and blocks bound to a driver
// library loaded from the driver directory.
#include "data/dbi/dbi_driver.h"

#include <cctype>
#include <cstring>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_results.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Turns a DBMS name into a driver file name, loads that library, finds its dispatcher and ties
// both to a new block. The block is allocated only once the dispatcher is found, so an earlier
// failure has at most the library to give back. The engine's own module can serve as a driver, and
// each place that would free a library leaves that one loaded. Destruction runs the other way: the
// driver is told while its code is still loaded, then the library, the texts and tables, and last
// the block are freed.
struct DispatcherName {
  const char* fileName;
  const char* exportName;
};

// The drivers whose dispatcher is not named after their file.
const DispatcherName kDispatcherNames[] = {
    {"zttra60w.dll", "TraceMainDispatcher"}, {"ztodb60w.dll", "ZT_ODBC_Rout"},   {"ztdb260w.dll", "ZT_ODBC_Rout"},
    {"ztmvb60w.dll", "ZT_MORVANE_Rout"},     {"ztmvt60w.dll", "ZT_MORVANE_Rout"}, {"ztmvc60w.dll", "ZT_MVC_Rout"},
    {"ztmvd60w.dll", "ZT_MVD_Rout"},         {"ztor660w.dll", "ZT_ORACLE_Rout"},  {"ztor760w.dll", "ZT_ORACLE_Rout"},
    {"zto7160w.dll", "ZT_ORACLE_Rout"},      {"zto7260w.dll", "ZT_ORACLE_Rout"},  {"zto7360w.dll", "ZT_ORACLE_Rout"},
    {"ztor860w.dll", "ZT_ORACLE_Rout"},      {"zto8160w.dll", "ZT_ORACLE_Rout"},  {"zto8260w.dll", "ZT_ORACLE_Rout"},
    {"zto8360w.dll", "ZT_ORACLE_Rout"},      {"ztmdi60w.dll", "ZT_MDI_Rout"},     {"ztnet60w.dll", "ZT_MDI_Rout"},
    {"ztin460w.dll", "ZT_INF_Rout"},         {"ztin560w.dll", "ZT_INF_Rout"},     {"ztin760w.dll", "ZT_INF_Rout"},
};

// A built name needs 3 + 3 + 5 = 11 characters and its NUL.
constexpr int kExportNameSize = 32;

// The test for 0 keeps a missing module from matching an instance handle that is itself 0.
bool isEngineModule(HMODULE module) { return module != 0 && module == shGetLibraryInstance(); }

void freeText(DbiBlock* block, char* text) {
  if (text != nullptr) shPoolFree(block->heap, text);
}

}  // namespace

bool dbiDriverFileName(const char* dbmsName, char* out) {
  out[0] = '\0';
  if (dbmsName == nullptr || dbmsName[0] == '\0') return false;
  char letters[4] = {};
  // Only the first three characters are looked at, and a shorter name is taken whole: "DB" gives
  // "ztDB60w.dll". With three the result is 2 + 3 + 7 = 12 characters, which with the NUL fills
  // kDbiDriverFileNameSize exactly.
  for (int i = 0; i < 3 && dbmsName[i] != '\0'; ++i) {
    if (!std::isalnum(static_cast<unsigned char>(dbmsName[i]))) return false;
    letters[i] = dbmsName[i];
  }
  std::strcpy(out, "zt");
  std::strcat(out, letters);
  std::strcat(out, "60w.dll");
  return true;
}

DbiDispatcher dbiLookupDispatcher(HMODULE module, char* fileName) {
  // The comparison below is case-sensitive and the table is in lower case: "ztODB60w.dll" becomes
  // "ztodb60w.dll" and finds "ZT_ODBC_Rout".
  AnsiLower(fileName);
  for (const DispatcherName& known : kDispatcherNames) {
    if (std::strcmp(fileName, known.fileName) == 0) {
      return reinterpret_cast<DbiDispatcher>(reinterpret_cast<void (*)()>(GetProcAddress(module, known.exportName)));
    }
  }
  AnsiUpper(fileName);
  char built[kExportNameSize] = {};
  std::strcpy(built, "ZT_");
  // Skips the leading "ZT": "ZTABC60W.DLL" yields "ABC" and so "ZT_ABC_Rout". The upper-casing
  // matters because GetProcAddress compares names with their case.
  std::strncat(built, fileName + 2, 3);
  std::strcat(built, "_Rout");
  char exportName[kExportNameSize] = {};
  std::memcpy(exportName, built, sizeof built);
  return reinterpret_cast<DbiDispatcher>(reinterpret_cast<void (*)()>(GetProcAddress(module, exportName)));
}

DbiBlock* dbiCreateBlock(PoolHeap* heap, uint32_t flags, const char* dbmsName, void*) {
  char fileName[kDbiDriverFileNameSize];
  if (!dbiDriverFileName(dbmsName, fileName)) return nullptr;
  if (lstrcmpi(std::string(fileName, 5).c_str(), "ztsql") == 0) return nullptr;
  HINSTANCE module = LoadDriverLibrary(fileName);
  // Values below 32 are taken as load errors, not as handles.
  if (module < 32) return nullptr;
  DbiDispatcher dispatcher = dbiLookupDispatcher(module, fileName);
  if (dispatcher == nullptr) {
    if (!isEngineModule(module)) FreeLibrary(module);
    return nullptr;
  }
  auto* block = static_cast<DbiBlock*>(shPoolAlloc(heap, sizeof(DbiBlock), 0));
  std::memset(block, 0, sizeof *block);
  block->dispatcher = dispatcher;
  block->module = module;
  block->creationFlags = flags;
  std::strncpy(block->dbmsName, dbmsName, sizeof block->dbmsName - 1);
  block->heap = heap;
  if ((flags & DBI_CREATE_CHECK_VERSION) != 0) {
    block->command = DBI_CMD_CHECK_VERSION;
    gfSqlDispatch(block);
    // The dispatch clears the result first, so a driver that ignores the command leaves 0 there.
    // The engine's own module is accepted whatever it answers.
    if (block->result != kDbiDriverVersion && !isEngineModule(module)) {
      FreeLibrary(module);
      shPoolFree(heap, block);
      return nullptr;
    }
  }
  return block;
}

void dbiFreeSecretText(DbiBlock* block, char* text) {
  if (text == nullptr) return;
  // Volatile keeps the compiler from dropping writes to memory that is about to be freed.
  volatile char* bytes = text;
  for (std::size_t i = 0, n = std::strlen(text); i < n; ++i) bytes[i] = '\0';
  shPoolFree(block->heap, text);
}

void dbiDestroyBlock(DbiBlock* block) {
  if (block == nullptr) return;
  if (block->module != 0) {
    // Must come before FreeLibrary, as the dispatcher is code inside that library.
    block->command = DBI_CMD_RELEASE;
    gfSqlDispatch(block);
    if (!isEngineModule(block->module)) FreeLibrary(block->module);
  }
  dbiFreeSecretText(block, block->connection5);
  dbiFreeSecretText(block, block->logonName);
  dbiFreeSecretText(block, block->connection7);
  freeText(block, block->connection2);
  freeText(block, block->connection3);
  freeText(block, block->connection4);
  dbiFreeSecretText(block, block->connection9);
  dbiFreeSecretText(block, block->parameters);
  freeText(block, block->dataSourceName);
  for (HashTable*& table : block->driverTables) {
    // dbiFreeHashResult takes the table from the block's pointer field, so each one is placed
    // there in turn.
    block->pointer = table;
    dbiFreeHashResult(block);
    table = nullptr;
  }
  freeText(block, block->quotedText);
  freeText(block, block->extraText);
  dbiFreeStringList(block);
  // Last, because the calls above still read the heap and the texts from the block.
  shPoolFree(block->heap, block);
}
