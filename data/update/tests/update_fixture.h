// An updatable report whose table holds the host's block bound to a
// recording fake driver: the driver keeps every statement text it is given
// (prepared at once or with parameters) and the parameters bound to it, and
// answers the capability questions, the changed-row count and the new
// timestamp as the test scripts them. A host routine takes the control's
// notifications and answers each code as the test scripts it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/dbi/tests/dbi_fixture.h"
#include "data/row_buffers.h"
#include "data/row_values.h"
#include "data/update/update_run.h"
#include "engine/engine_module.h"
#include "platform/win_types.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

struct UpdateColumn {
  uint8_t type;
  const char* dbName;
  uint8_t flags;
  int32_t length = 0;
};

constexpr uint8_t kKey = TCFLAG_KEY | TCFLAG_UPDATE;
constexpr uint8_t kUpdatable = TCFLAG_UPDATE;

class UpdateTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    gfEngineRegister();
    host = this;
    answer = [this](DbiBlock* b) { answerCommand(b); };
  }
  void TearDown() override {
    host = nullptr;
    DbiTest::TearDown();
  }

  // The report of table "emp" with `columns`, keyed by its key columns in
  // order, whose table holds the fake driver's block as the host's.
  ReportObject* updatableReport(const std::vector<UpdateColumn>& columns) {
    std::vector<int16_t> keys;
    report = newReport({});
    auto* table = zeroed<TableRecord>(tableRecordSize(static_cast<int>(columns.size()) + 1));
    table->slotCount = static_cast<int16_t>(columns.size() + 1);
    table->viewCount = 1;
    table->columns[0].type = DATATYPE_ROW_STATUS;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      TableColumn& column = table->columns[i + 1];
      column.type = columns[i].type;
      column.dbName = shStrDup(heap, columns[i].dbName, kDefinitionTag);
      column.flags = columns[i].flags;
      column.length = columns[i].length;
      if (rowTypeHoldsItem(column.type)) ++table->blobColumnCount;
      if ((column.flags & TCFLAG_KEY) != 0) keys.push_back(static_cast<int16_t>(i + 1));
    }
    auto* keyList = zeroed<KeyColumnList>(sizeof(KeyColumnList) + sizeof(int16_t) * keys.size());
    keyList->count = static_cast<uint16_t>(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) keyList->columns[k] = keys[k];
    table->keyColumns = keyList;
    table->updateTable = shStrDup(heap, "emp", kDefinitionTag);
    table->transaction = block;
    table->retrieveMode = RETRIEVE_SELECT;
    report->table = table;
    report->modeFlags = MODE_NO_MESSAGE_BOXES;
    report->notifyCallback = &UpdateTest::notified;
    return report;
  }

  // Appends a loaded row with `values` (pool pieces or null), column 1 on.
  int32_t loadRow(std::initializer_list<void*> values) {
    int32_t row = report->table->primary.count;
    int16_t column = 1;
    for (void* value : values) tblStoreValue(report, row, column++, value);
    return row;
  }
  // Appends a row the user inserted.
  int32_t newRow(std::initializer_list<void*> values) {
    int32_t row = loadRow(values);
    report->table->primary.rows[row]->status->flags = ROWFLAG_NEW | ROWFLAG_MODIFIED;
    return row;
  }
  void edit(int32_t row, int16_t column, void* value) { tblSetValue(report, row, column, value); }
  uint16_t flagsOf(RowBuffer& buffer, int32_t row) { return buffer.rows[row]->status->flags; }

  int32_t update(int32_t keepFlags = 0) { return gfUpdate(report, keepFlags, 0); }

  // What the driver was given: each statement text and, for parameter
  // statements, "marker=value" of each bound parameter.
  void answerCommand(DbiBlock* b) {
    switch (b->command) {
      case DBI_CMD_PREPARE:
      case DBI_CMD_PREPARE_PARAMETERS:
        statements.push_back(b->text);
        return;
      case DBI_CMD_BIND_PARAMETERS:
        bindings.push_back(describeParameters(static_cast<ShList*>(b->pointer)));
        return;
      case DBI_CMD_DELIVER:
      case DBI_CMD_EXECUTE_PARAMETERS:
        if (++runs == failingRun) {
          b->error = -1;
          std::snprintf(b->message, sizeof b->message, "%s", "duplicate key");
        }
        return;
      case DBI_CMD_ROWS_AFFECTED:
        b->result = rowsAffected;
        return;
      case DBI_CMD_NEW_TIMESTAMP:
        b->result = reinterpret_cast<intptr_t>(newTimestamp);
        return;
      case DBI_CMD_QUOTE_IDENTIFIER:
        if (quoteNames) std::snprintf(static_cast<char*>(b->pointer), kDbiQuotedNameSize, "\"%s\"", b->text);
        return;
      default: {
        auto found = capabilities.find(b->command);
        if (found != capabilities.end()) b->result = found->second;
      }
    }
  }

  static std::string describeParameters(ShList* list) {
    std::string text;
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
      auto* parameter = static_cast<BoundParameter*>(item);
      text += std::string(text.empty() ? "" : " ") + parameter->markerName + "=";
      if (parameter->dataLength == -1) {
        text += "NULL";
      } else if (parameter->typeCode == DTC_TEXT) {
        text += static_cast<const char*>(parameter->data);
      } else if (parameter->typeCode == DTC_LONG) {
        text += std::to_string(longAt(parameter->data));
      } else {
        text += "code" + std::to_string(parameter->typeCode);
      }
    }
    return text;
  }

  static LRESULT notified(HWND, UINT, WPARAM, LPARAM lParam) {
    auto code = static_cast<uint16_t>(HIWORD(static_cast<DWORD>(lParam)));
    host->notifications.push_back(code);
    if (code == 0x600) host->reportedMessage = reinterpret_cast<const char*>(host->report->eventArgs[1]);
    if (code == 0x401) {
      host->endCounts = {host->report->eventArgs[0], host->report->eventArgs[1], host->report->eventArgs[2]};
    }
    auto reply = host->replies.find(code);
    return reply != host->replies.end() ? reply->second : 0;
  }

  static inline UpdateTest* host = nullptr;
  ReportObject* report = nullptr;
  std::vector<std::string> statements;
  std::vector<std::string> bindings;
  std::vector<uint16_t> notifications;
  std::vector<intptr_t> endCounts;
  std::map<uint16_t, intptr_t> capabilities;
  std::map<uint16_t, LRESULT> replies;
  std::string reportedMessage;
  int32_t rowsAffected = 1;
  int runs = 0;
  int failingRun = 0;  // the run (from 1) that fails, 0 none
  const char* newTimestamp = nullptr;
  bool quoteNames = false;
};
