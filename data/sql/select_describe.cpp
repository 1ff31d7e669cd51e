// Describing a report's result set: the retrieve text made ready for the
// driver (converted from the graphic syntax, on one line, arguments
// replaced by dummies), prepared or run as a procedure, executed for its
// description, and turned into a column table.
#include "data/sql/select_describe.h"

#include <cstring>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_results.h"
#include "data/result_columns.h"
#include "data/sql/select_converter.h"
#include "data/sql/sql_scan.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kResultSetDigits = 5;

bool beginsWith(const std::string& text, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  return text.size() >= n && lstrcmpi(text.substr(0, n).c_str(), prefix) == 0;
}

uint8_t argumentType(const ArgumentDeclaration& argument) {
  uint8_t single = SQLARG_STRING;
  switch (argument.kind) {
    case ARGKIND_NUMBER: single = SQLARG_NUMBER; break;
    case ARGKIND_DATETIME: single = SQLARG_DATETIME; break;
    case ARGKIND_DATE: single = SQLARG_DATE; break;
    case ARGKIND_TIME: single = SQLARG_TIME; break;
    default: break;
  }
  return static_cast<uint8_t>(single + (argument.isList ? 1 : 0));
}

// The declared retrieval arguments as descriptors in the heap, or null.
SelectArgumentList* newDescriptors(PoolHeap* heap, const ArgumentDeclarationList* arguments) {
  if (arguments == nullptr || arguments->count == 0) return nullptr;
  uint32_t size = static_cast<uint32_t>(sizeof(SelectArgumentList) + arguments->count * sizeof(ArgumentDescriptor));
  auto* list = static_cast<SelectArgumentList*>(shPoolAlloc(heap, size, 0));
  std::memset(list, 0, size);
  list->capacity = list->count = arguments->count;
  for (uint16_t i = 0; i < arguments->count; ++i) {
    const char* name = arguments->items[i].name != nullptr ? arguments->items[i].name : "";
    std::strncpy(list->items[i].name, name, kSqlArgumentNameLimit);
    list->items[i].type = argumentType(arguments->items[i]);
  }
  return list;
}

// A marked select text with each 0x01 byte back as the reference it stands
// for (":name", in the order of the table's referenced-argument list). A
// mark beyond the references is the one that ends the SQL text before an
// argument list: the text is cut there.
void unmark(const TableRecord* table, std::string& text) {
  std::string restored;
  uint16_t next = 0;
  const ArgumentReferenceList* references = table->argumentReferences;
  for (char c : text) {
    if (c != '\x01') {
      restored += c;
      continue;
    }
    if (references == nullptr || next >= references->count || references->items[next].name == nullptr) break;
    restored += references->items[next++].name;
  }
  text = restored;
}

// The number of tables the FROM list of a procedure's text names, at least
// 1: a call text normally has none, and its result is described alike.
int procedureTableCount(DbiBlock* block, char* text) {
  char* savedText = block->text;
  block->text = text;
  gfSqlScanFromList(block);
  auto* list = reinterpret_cast<ShList*>(block->result);
  int count = block->error == 0 && list != nullptr ? static_cast<int>(shListCount(list)) : 0;
  if (block->error == 0 && list != nullptr) {
    block->pointer = list;
    dbiFreeScanTables(block);
  }
  block->text = savedText;
  block->error = 0;
  block->result = 0;
  return count > 0 ? count : 1;
}

}  // namespace

TableRecord* gfSqlDescribeSelect(ReportObject* control) {
  TableRecord* table = control->table;
  DbiBlock* block = table != nullptr ? table->transaction : nullptr;
  if (block == nullptr || table->selectText == nullptr) return nullptr;
  PoolHeap* heap = control->heap;
  std::string text = table->selectText;
  if (beginsWith(text, "ZTSELECT")) {
    block->error = 0;
    char* converted = gfSqlFromGraphicSelect(table->selectText, heap, 0, block);
    text = converted;
    gfSqlFreeText(heap, converted);
    if (block->error == kSqlConversionFailed) return nullptr;
  }
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  unmark(table, text);
  SelectArgumentList* descriptors = newDescriptors(heap, table->arguments);
  int16_t unused = 0;
  char* ready = gfSqlArgumentDummies(&unused, descriptors, block, text.c_str(), heap);
  if (descriptors != nullptr) shPoolFree(heap, descriptors);
  if (ready == nullptr) return nullptr;

  bool procedure = beginsWith(text, "execute") || beginsWith(text, "exec ") || (text[0] >= '0' && text[0] <= '9');
  int tableCount = 1;
  if (procedure) {
    char* call = ready;
    int16_t resultSet = 0;
    int digits = 0;
    for (; digits < kResultSetDigits && *call >= '0' && *call <= '9'; ++digits) resultSet = static_cast<int16_t>(resultSet * 10 + (*call++ - '0'));
    if (digits == 0) resultSet = 1;
    while (*call == ' ') ++call;
    tableCount = procedureTableCount(block, call);
    dbiExecProcedure(block, call, resultSet);
  } else {
    dbiPrepare(block, ready, 0);
  }
  TableRecord* described = nullptr;
  if (block->error == 0) {
    dbiExecute(block, 0);
    if (block->error == 0) described = tblDescribeResultColumns(control, block, tableCount);
    // Nothing is fetched: the statement is closed so that it holds no
    // cursor or lock of the database; a failure keeps its message.
    const int32_t error = block->error;
    dbiCloseStatement(block);
    if (error != 0) block->error = error;
  }
  gfSqlFreeText(heap, ready);
  return described;
}
