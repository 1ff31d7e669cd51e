// Updates through the ODBC driver on real databases: SQLite, and PostgreSQL
// in the test program's private cluster. The rows a report holds as if just
// retrieved are changed, written with gfUpdate on the engine's own
// connection, and read back with each database's own client to prove that
// exactly the intended rows changed, or that nothing did after a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/row_buffers.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "data/update/update_run.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"
#include "standins/tests/odbc_fixture.h"
#include "standins/tests/postgres_cluster.h"

namespace {

constexpr uint8_t kKey = TCFLAG_KEY | TCFLAG_UPDATE;
constexpr uint8_t kUpdatable = TCFLAG_UPDATE;
constexpr uint32_t kRowTag = 8;

struct Column {
  uint8_t type;
  const char* dbName;
  uint8_t flags;
  int32_t length;
};

// The emp table of both databases: a key, a name, a salary, a day and an
// amount, three rows as retrieved.
const char kCreateEmp[] =
    "create table emp (id integer primary key, name varchar(40), sal double precision, hired date, "
    "pay decimal(10,2)); "
    "insert into emp values (1, 'Ann', 1000, '2020-01-31', 10.50); "
    "insert into emp values (2, 'Bob', 2000, '2021-06-15', 20.25); "
    "insert into emp values (3, 'Cy', 3000, null, null);";
// Numbers read back in hundredths, so that both clients print them alike.
const char kReadEmp[] =
    "select id, name, cast(round(sal * 100) as integer), hired, cast(round(pay * 100) as integer) from emp "
    "order by id";

// The steps both databases take the same way, over the database client
// `query` (SQL in, rows out as "a|b" lines) and the connection string.
class UpdateDatabase {
 public:
  UpdateDatabase(OdbcDriverTest& test, std::function<std::string(const std::string&)> query)
      : test_(test), query_(std::move(query)) {}

  ReportObject* report = nullptr;

  // A report of the emp table whose rows are those of the database.
  void retrieveEmp(const char* logon, const std::string& connect) {
    logon_ = logon;
    report = updatable(logon, connect, "emp",
                       {{DATATYPE_LONG, "emp.id", kKey, 4},
                        {DATATYPE_CHAR, "emp.name", kUpdatable, 41},
                        {DATATYPE_NUMBER, "emp.sal", kUpdatable, 8},
                        {DATATYPE_DATE, "emp.hired", kUpdatable, 12},
                        {DATATYPE_DECIMAL, "emp.pay", kUpdatable, 16}});
    load({longValue(1), text("Ann"), number(1000), day(2020, 1, 31), decimal("10.50")});
    load({longValue(2), text("Bob"), number(2000), day(2021, 6, 15), decimal("20.25")});
    load({longValue(3), text("Cy"), number(3000), nullptr, nullptr});
  }

  ReportObject* updatable(const char* logon, const std::string& connect, const char* table,
                          const std::vector<Column>& columns) {
    std::initializer_list<uint8_t> none{};
    ReportObject* made = test_.newReport(logon, "", connect, none);
    TableRecord* old = made->table;
    auto* record = test_.zeroed<TableRecord>(tableRecordSize(static_cast<int>(columns.size()) + 1));
    std::memcpy(record->connection, old->connection, sizeof record->connection);
    record->retrieveMode = RETRIEVE_SELECT;
    record->slotCount = static_cast<int16_t>(columns.size() + 1);
    record->viewCount = 1;
    record->columns[0].type = DATATYPE_ROW_STATUS;
    std::vector<int16_t> keys;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      TableColumn& column = record->columns[i + 1];
      column.type = columns[i].type;
      column.dbName = shStrDup(test_.heap, columns[i].dbName, 0);
      column.flags = columns[i].flags;
      column.length = columns[i].length;
      if ((column.flags & TCFLAG_KEY) != 0) keys.push_back(static_cast<int16_t>(i + 1));
    }
    auto* keyList = test_.zeroed<KeyColumnList>(sizeof(KeyColumnList) + sizeof(int16_t) * keys.size());
    keyList->count = static_cast<uint16_t>(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) keyList->columns[k] = keys[k];
    record->keyColumns = keyList;
    record->updateTable = shStrDup(test_.heap, table, 0);
    made->table = record;
    made->allocTag = kRowTag;
    return made;
  }

  void load(std::initializer_list<void*> values) {
    int32_t row = report->table->primary.count;
    int16_t column = 1;
    for (void* value : values) tblStoreValue(report, row, column++, value);
  }
  void edit(int32_t row, int16_t column, void* value) { tblSetValue(report, row, column, value); }
  void insert(std::initializer_list<void*> values) {
    load(values);
    RowBuffer& primary = report->table->primary;
    primary.rows[primary.count - 1]->status->flags = ROWFLAG_NEW | ROWFLAG_MODIFIED;
  }
  bool modified(int32_t row) const {
    return (report->table->primary.rows[row]->status->flags & ROWFLAG_MODIFIED) != 0;
  }

  void* copy(const void* bytes, std::size_t size) {
    void* piece = shPoolAlloc(test_.heap, static_cast<uint32_t>(size), kRowTag);
    std::memcpy(piece, bytes, size);
    return piece;
  }
  void* longValue(int32_t value) { return copy(&value, sizeof value); }
  void* number(double value) { return copy(&value, sizeof value); }
  void* text(const std::string& value) { return copy(value.c_str(), value.size() + 1); }
  void* day(int year, int month, int dayOfMonth) {
    DateTimeValue value{0, static_cast<int16_t>(year - 1900), static_cast<uint8_t>(month - 1),
                        static_cast<uint8_t>(dayOfMonth), kNoTimePart, 0, 0, 0};
    return copy(&value, sizeof value);
  }
  void* decimal(const char* digits) {
    uint8_t piece[16] = {};
    CONVASCIITODECIMAL(reinterpret_cast<DEC*>(piece), digits);
    return copy(piece, sizeof piece);
  }

  std::string query(const std::string& sql) { return query_(sql); }

  // gfUpdate of the report; the message of a failure, as the host heard it,
  // in `message`.
  int32_t update(std::string* message) {
    report->notifyDbError = 1;
    notified = message;
    report->notifyCallback = &UpdateDatabase::hearError;
    int32_t result = gfUpdate(report, 0, 0);
    notified = nullptr;
    return result;
  }

  // Inserted, changed (in place and by a new key) and deleted rows reach
  // the database exactly, quotes, a backslash, a non-ASCII letter, dates and
  // decimals included, and the rows are settled.
  void writesEveryKindOfChange() {
    edit(0, 2, text("O'Neil \\' \"Jr\""));
    edit(0, 3, number(1234.5));
    edit(0, 5, decimal("99.99"));
    tblDeleteRowToBuffer(report, 1, 0);  // Bob
    edit(1, 1, longValue(30));            // Cy gets a new key
    edit(1, 4, day(2024, 2, 29));
    insert({longValue(4), text("Zo\xEB"), number(-0.25), day(1999, 12, 31), decimal("-7.05")});
    std::string message;
    ASSERT_EQ(update(&message), 0) << message;
    EXPECT_EQ(query(kReadEmp),
              "1|O'Neil \\' \"Jr\"|123450|2020-01-31|9999\n"
              "4|" + zoeAsRead + "|-25|1999-12-31|-705\n"
              "30|Cy|300000|2024-02-29|");
    EXPECT_EQ(report->table->deleted.count, 0);
    for (int32_t r = 0; r < report->table->primary.count; ++r) EXPECT_FALSE(modified(r)) << r;
  }

  // A failing statement rolls back what went before it: the database is as
  // it was, and every row keeps its changes for the next try.
  void aFailureChangesNothing() {
    std::string before = query(kReadEmp);
    edit(0, 2, text("Changed"));
    tblDeleteRowToBuffer(report, 1, 0);
    insert({longValue(3), text("Duplicate"), nullptr, nullptr, nullptr});  // id 3 is taken
    EXPECT_EQ(gfUpdate(report, 0, 0), -1);
    EXPECT_EQ(query(kReadEmp), before);
    EXPECT_TRUE(modified(0));
    EXPECT_TRUE(modified(2));
    EXPECT_EQ(report->table->deleted.count, 1);
    EXPECT_EQ(report->table->deleted.rows[0]->status->flags & ROWFLAG_SENT, 0);
  }

  // A row someone else changed since it was retrieved fails the update, and
  // the statements before it are rolled back.
  void aRowChangedByAnotherUser() {
    query("update emp set id = 20 where id = 2");
    edit(0, 2, text("First"));
    edit(1, 2, text("Second"));
    std::string message;
    EXPECT_EQ(update(&message), -1);
    EXPECT_EQ(message.rfind("Row changed between retrieve and update.\r\n\r\nNo changes made to database.", 0), 0u)
        << message;
    EXPECT_EQ(query("select name from emp where id = 1"), "Ann");
  }

  // Doubles that need all seventeen digits are stored as exactly the same
  // double, read back with the database's own client; a NaN fails the
  // update through the database error path and leaves the row as it was.
  void numbersKeepEveryDigit() {
    for (double value : {1.2345678901234568e+17, 0.1 + 0.2, 123456789.12345679, -2.718281828459045, 1e-300,
                         1.7976931348623157e+308}) {
      edit(0, 3, number(value));
      std::string message;
      ASSERT_EQ(update(&message), 0) << message;
      EXPECT_EQ(storedSalary(), value);
    }
    const double before = storedSalary();
    edit(0, 3, number(std::nan("")));
    std::string message;
    EXPECT_EQ(update(&message), -1);
    EXPECT_NE(message.find("not a finite number"), std::string::npos) << message;
    EXPECT_EQ(storedSalary(), before);
    EXPECT_TRUE(modified(0));
  }

  // A value with quotes and a column whose name holds a quote change no more
  // than their own cell.
  void quotesStayInTheirCells() {
    query("create table odd (id integer primary key, \"we\"\"ird\" varchar(60)); "
          "insert into odd values (1, 'one'); insert into odd values (2, 'two');");
    report = updatable(logon_, connect_, "odd",
                       {{DATATYPE_LONG, "odd.id", kKey, 4}, {DATATYPE_CHAR, "odd.we\"ird", kUpdatable, 61}});
    load({longValue(1), text("one")});
    load({longValue(2), text("two")});
    edit(0, 2, text("x' where 1=1; delete from odd; --"));
    std::string message;
    ASSERT_EQ(update(&message), 0) << message;
    EXPECT_EQ(query("select id, \"we\"\"ird\" from odd order by id"), "1|x' where 1=1; delete from odd; --\n2|two");
  }

  std::string connect_;
  const char* logon_ = "";
  // The salary of row 1 as the database holds it, read by its own client.
  std::function<double()> storedSalary;
  // The name "Zo\xEB" (Windows-1252) as the database's client prints it.
  std::string zoeAsRead;

 private:
  static LRESULT hearError(HWND, UINT, WPARAM, LPARAM lParam) {
    if (HIWORD(static_cast<DWORD>(lParam)) == 0x600 && notified != nullptr) {
      *notified = reinterpret_cast<const char*>(current->report->eventArgs[1]);
    }
    return 1;
  }

 public:
  static inline std::string* notified = nullptr;
  static inline UpdateDatabase* current = nullptr;

 private:
  OdbcDriverTest& test_;
  std::function<std::string(const std::string&)> query_;
};

class SqliteUpdateTest : public OdbcDriverTest {
 public:
  void SetUp() override {
    OdbcDriverTest::SetUp();
    database.connect_ = std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + directory.file("report.db");
    database.zoeAsRead = "Zo\xEB";  // SQLite keeps the bytes it is given
    // Its client prints no more than fifteen digits; the exact binary form
    // says more.
    database.storedSalary = [this] {
      const std::string parts = sqlite("select ieee754_mantissa(sal), ieee754_exponent(sal) from emp where id = 1");
      const std::size_t bar = parts.find('|');
      return std::ldexp(std::stod(parts.substr(0, bar)), std::stoi(parts.substr(bar + 1)));
    };
    UpdateDatabase::current = &database;
    database.query(kCreateEmp);
    database.retrieveEmp("", database.connect_);
  }
  void TearDown() override {
    UpdateDatabase::current = nullptr;
    OdbcDriverTest::TearDown();
  }
  std::string sqlite(const std::string& sql) const {
    return shellOutput("sqlite3 '" + directory.file("report.db") + "' \"" + escaped(sql) + "\"");
  }
  static std::string escaped(const std::string& sql) {
    std::string out;
    for (char c : sql) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
      out += c;
    }
    return out;
  }

  TemporaryDirectory directory;
  UpdateDatabase database{*this, [this](const std::string& sql) { return sqlite(sql); }};
};

TEST_F(SqliteUpdateTest, WritesEveryKindOfChange) { database.writesEveryKindOfChange(); }
TEST_F(SqliteUpdateTest, AFailureChangesNothing) { database.aFailureChangesNothing(); }
TEST_F(SqliteUpdateTest, ARowChangedByAnotherUser) { database.aRowChangedByAnotherUser(); }
TEST_F(SqliteUpdateTest, QuotesStayInTheirCells) { database.quotesStayInTheirCells(); }
TEST_F(SqliteUpdateTest, NumbersKeepEveryDigit) { database.numbersKeepEveryDigit(); }

// The identity the database gives a new row comes back into it.
TEST_F(SqliteUpdateTest, ANewRowLearnsItsIdentity) {
  database.report->table->columns[1].flags |= TCFLAG_IDENTITY;
  database.insert({nullptr, database.text("Dee"), nullptr, nullptr, nullptr});
  ASSERT_EQ(gfUpdate(database.report, 0, 0), 0);
  EXPECT_EQ(sqlite("select id, name from emp where name = 'Dee'"), "4|Dee");
  const void* identity = rowSlot(database.report->table->primary.rows[3], 1);
  ASSERT_NE(identity, nullptr);
  int32_t value;
  std::memcpy(&value, identity, sizeof value);
  EXPECT_EQ(value, 4);
}

// A decimal identity key read back after the insert addresses the new row
// when the row is changed again.
TEST_F(SqliteUpdateTest, ADecimalIdentityKeyAddressesItsRowAfterwards) {
  sqlite("create table ledger (id integer primary key, name varchar(10)); insert into ledger values (5, 'old')");
  ReportObject* report =
      database.updatable("", database.connect_, "ledger",
                         {{DATATYPE_DECIMAL, "ledger.id", static_cast<uint8_t>(kKey | TCFLAG_IDENTITY), 16},
                          {DATATYPE_CHAR, "ledger.name", kUpdatable, 11}});
  database.report = report;
  database.insert({nullptr, database.text("new")});
  std::string message;
  ASSERT_EQ(database.update(&message), 0) << message;
  EXPECT_EQ(sqlite("select id, name from ledger order by id"), "5|old\n6|new");
  const void* key = rowSlot(report->table->primary.rows[0], 1);
  ASSERT_NE(key, nullptr);
  char text[DEC_TEXT_SIZE];
  EXPECT_STREQ(shDecToText(text, static_cast<const DEC*>(key)), "6");

  database.edit(0, 2, database.text("renamed"));
  ASSERT_EQ(database.update(&message), 0) << message;
  EXPECT_EQ(sqlite("select id, name from ledger order by id"), "5|old\n6|renamed");
}

// A new row of a table with a timestamp column reads its timestamp back by
// its key once it is inserted.
TEST_F(SqliteUpdateTest, ANewRowReadsItsTimestampBack) {
  sqlite("create table stamped (id integer primary key, name varchar(10), timestamp varchar(30) default 'stamp-1')");
  ReportObject* report = database.updatable("", database.connect_, "stamped",
                                            {{DATATYPE_LONG, "stamped.id", kKey, 4},
                                             {DATATYPE_CHAR, "stamped.name", kUpdatable, 11},
                                             {DATATYPE_TIMESTAMP, "stamped.timestamp", 0, 0}});
  database.report = report;
  database.insert({database.longValue(1), database.text("a"), nullptr});
  std::string message;
  ASSERT_EQ(database.update(&message), 0) << message;
  EXPECT_EQ(sqlite("select id, name, timestamp from stamped"), "1|a|stamp-1");
  const void* stamp = rowSlot(report->table->primary.rows[0], 3);
  ASSERT_NE(stamp, nullptr);
  EXPECT_STREQ(static_cast<const char*>(stamp), "stamp-1");
}

class PostgresUpdateTest : public PostgresTest {
 public:
  void SetUp() override {
    PostgresTest::SetUp();
    database.connect_ = cluster->connectString();
    database.zoeAsRead = "Zo\xC3\xAB";  // converted from Windows-1252 into the UTF-8 database
    // The server prints a double in the shortest form that reads back the same.
    database.storedSalary = [] { return std::strtod(psql("select sal from emp where id = 1").c_str(), nullptr); };
    UpdateDatabase::current = &database;
    database.query(kCreateEmp);
    // A server that reads backslashes in literals as escapes: the driver's
    // session must not.
    database.query("alter database postgres set standard_conforming_strings = off");
    database.retrieveEmp(kSuperuser, database.connect_);
  }
  void TearDown() override {
    UpdateDatabase::current = nullptr;
    PostgresTest::TearDown();
  }
  static std::string psql(const std::string& sql) {
    std::string escaped;
    for (char c : sql) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') escaped += '\\';
      escaped += c;
    }
    return cluster->psql(escaped);
  }

  UpdateDatabase database{*this, [](const std::string& sql) { return psql(sql); }};
};

// One program run, one cluster: the cases run in one test.
TEST_F(PostgresUpdateTest, WritesChangesExactlyAndNothingOnFailure) {
  database.writesEveryKindOfChange();
  database.query("delete from emp; " + std::string(kCreateEmp).substr(std::string(kCreateEmp).find("insert")));
  database.retrieveEmp(kSuperuser, database.connect_);
  database.aFailureChangesNothing();
  database.retrieveEmp(kSuperuser, database.connect_);
  database.aRowChangedByAnotherUser();
  database.retrieveEmp(kSuperuser, database.connect_);
  database.numbersKeepEveryDigit();
  database.quotesStayInTheirCells();
}

}  // namespace
