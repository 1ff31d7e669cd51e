// Real databases behind the ODBC driver: a report whose connection texts
// name a database, connected by the engine (gfConnect) through the driver
// in the build's driver directory, with helpers to run statements through
// the engine and to read the database back with its own command-line client.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_connect.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/module_table.h"
#include "runtime/containers/list.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

// Runs `command` through the shell; its standard output without the
// trailing line end. Fails the test when it exits non-zero.
inline std::string shellOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  std::array<char, 512> chunk;
  while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), got);
  int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

class OdbcDriverTest : public ::testing::Test {
 public:
  void SetUp() override {
    gfEngineRegister();
    setDriverDirectory(GF_DRIVER_DIR);
    heap = shPoolCreate(0);
  }
  void TearDown() override {
    if (transaction.block != nullptr) gfDisconnect(&transaction);
    shPoolDestroy(heap);
    setDriverDirectory("");
  }

  // A report with a table of `types` whose connection texts 1 to 8 are
  // `texts` (ODBC, five unused texts, then the log-on name, the password and
  // the ODBC connection string), quiet, so that failures show no box.
  ReportObject* newReport(const char* logon, const char* password, const std::string& connect,
                          std::initializer_list<uint8_t> types = {}) {
    auto* report = zeroed<ReportObject>(sizeof(ReportObject));
    std::memcpy(report->tag, REPORT_TAG, sizeof REPORT_TAG);
    report->heap = heap;
    report->modeFlags = MODE_NO_MESSAGE_BOXES;
    int slots = static_cast<int>(types.size()) + 1;
    auto* table = zeroed<TableRecord>(tableRecordSize(slots));
    table->slotCount = static_cast<int16_t>(slots);
    int16_t number = 1;
    for (uint8_t type : types) table->columns[number++].type = type;
    table->retrieveMode = RETRIEVE_SELECT;
    const char* texts[8] = {"ODBC", "", "", "", "", logon, password, connect.c_str()};
    for (int i = 0; i < 8; ++i) table->connection[i] = shStrDup(heap, texts[i], 0);
    report->table = table;
    return report;
  }

  template <typename Record>
  Record* zeroed(std::size_t size) {
    void* piece = shPoolAlloc(heap, static_cast<uint32_t>(size), 0);
    std::memset(piece, 0, size);
    return static_cast<Record*>(piece);
  }

  // Connects `report`; fails the test with the table's message otherwise.
  DbiBlock* connect(ReportObject* report) {
    control = report;
    if (gfConnect(report, &transaction) == nullptr) {
      ADD_FAILURE() << "cannot connect";
      return nullptr;
    }
    EXPECT_EQ(dbiStartOwnConnection(&transaction), 1) << transaction.block->message;
    return transaction.block;
  }

  // Runs `sql` through the engine and answers the rows it changed.
  int32_t run(const std::string& sql) {
    std::string text = sql;
    EXPECT_EQ(dbiExecuteImmediate(&transaction, text.data()), 1) << sql << ": " << transaction.block->message;
    int32_t rows = dbiRowsAffected(transaction.block);
    EXPECT_EQ(transaction.block->error, 0) << transaction.block->message;
    dbiCloseStatement(transaction.block);
    return rows;
  }

  // The identity the database gave the last row of `table`, asked for as a
  // decimal of `precision` places in the buffer the update offers, as text;
  // "none" when the driver wrote no value.
  std::string decimalIdentity(const char* table, int16_t precision) {
    alignas(8) unsigned char buffer[44];
    std::memset(buffer, 0xEE, sizeof buffer);
    if (dbiIdentityValue(transaction.block, buffer, sizeof buffer, DTC_DECIMAL, const_cast<char*>(table),
                         const_cast<char*>("id"), precision) == 0)
      return "none";
    EXPECT_EQ(buffer[14], 0) << "the value fills a zero-filled 16-byte piece";
    EXPECT_EQ(buffer[15], 0);
    char text[DEC_TEXT_SIZE];
    return shDecToText(text, reinterpret_cast<const DEC*>(buffer));
  }

  // The transaction steps every database must take the same way: rows
  // counted, a committed insert kept and a rolled-back one gone when the
  // database's own client (`query`, given SQL, answering text) reads back.
  template <typename Query>
  void checkTransactions(Query query) {
    run("create table items (id integer, name varchar(20))");
    ASSERT_EQ(dbiCommitTransaction(&transaction), 1) << transaction.block->message;
    EXPECT_EQ(run("insert into items values (1, 'one')"), 1);
    EXPECT_EQ(run("insert into items values (2, 'two')"), 1);
    ASSERT_EQ(dbiCommitTransaction(&transaction), 1);
    EXPECT_EQ(query("select count(*) from items"), "2");

    EXPECT_EQ(run("insert into items values (3, 'three')"), 1);
    EXPECT_EQ(run("update items set name = 'changed' where id <= 2"), 2);
    ASSERT_EQ(dbiRollbackTransaction(&transaction), 1) << transaction.block->message;
    EXPECT_EQ(query("select count(*) from items where id = 3"), "0");
    EXPECT_EQ(query("select name from items order by id"), "one\ntwo");

    EXPECT_EQ(run("delete from items where id = 99"), 0);
    EXPECT_EQ(run("update items set name = 'O''Brien' where id = 2"), 1);
    ASSERT_EQ(dbiCommitTransaction(&transaction), 1);
    EXPECT_EQ(query("select name from items where id = 2"), "O'Brien");
  }

  // Fetches "select id, name from items" through bound columns, as the
  // engine binds a long and a char(20) column; answers "id:name" lines.
  std::string fetchBound() {
    DbiBlock* block = transaction.block;
    control->table->columns[1].type = DATATYPE_LONG;
    control->table->columns[2].type = DATATYPE_CHAR;
    control->table->columns[2].length = 20;
    char text[] = "select id, name from items order by id";
    EXPECT_EQ(dbiPrepare(block, text, 1), 0) << block->message;
    dbiBindAndExecute(control, block, 1, 3, 1);
    EXPECT_EQ(block->error, 0) << block->message;
    for (void* item = shListFirst(block->descriptionList); item; item = shListNext(block->descriptionList)) {
      auto* binding = static_cast<FetchColumnBinding*>(item);
      binding->buffer = static_cast<char*>(shPoolAlloc(heap, binding->indicatorSize + binding->bufferLength, 0));
      binding->value = binding->buffer + binding->indicatorSize;
    }
    std::string rows;
    while (dbiFetch(block, 1) == 0) {
      std::string row;
      for (void* item = shListFirst(block->descriptionList); item; item = shListNext(block->descriptionList)) {
        auto* binding = static_cast<FetchColumnBinding*>(item);
        int32_t length;
        std::memcpy(&length, binding->buffer, sizeof length);
        row += (row.empty() ? "" : ":") + (length < 0 ? std::string("NULL") : std::string(binding->value, length));
      }
      rows += (rows.empty() ? "" : "\n") + row;
    }
    EXPECT_EQ(block->error, 1);  // no further row, which is no failure
    EXPECT_EQ(block->dbmsStatus, 100);
    dbiEndFetch(block);
    dbiCloseStatement(block);
    return rows;
  }

  PoolHeap* heap = nullptr;
  ReportObject* control = nullptr;
  TransactionRecord transaction{};
};
