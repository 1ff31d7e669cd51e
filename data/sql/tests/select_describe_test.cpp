// Argument dummies against a fake driver that answers command 49 with
// literals of chosen length, and the description of a report's select
// through the fake: the commands sent, the text the driver saw, procedures,
// failures, and the report's own text left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/tests/dbi_fixture.h"
#include "data/sql/select_describe.h"
#include "engine/engine_module.h"
#include "model/records/table_record.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// The fixture plays the driver for both routines under test: it formats date literals, records the
// text it is sent and hands out a prepared column description. The fields at the end steer these
// answers and hold what was captured.
class SelectDescribeTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    gfEngineRegister();
    answer = [this](DbiBlock* b) {
      if (b->command == DBI_CMD_FORMAT_STRING) {
        const auto* value = static_cast<const DateTimeValue*>(b->pointer);
        // The missing part of the value decides the letter: no date gives T, no time gives D, both
        // present give DT. A date dummy thus reads D{90-6-14}, and a time dummy shows the no-date
        // marker as its year, T{-32767-0-0}.
        literal = value->year == kNoDatePart ? "T" : value->hour == kNoTimePart ? "D" : "DT";
        literal += "{" + std::to_string(value->year) + "-" + std::to_string(value->month) + "-" +
                   std::to_string(value->day) + "}" + std::string(literalPadding, '~');
        // The result points into the fixture's string, which the next format command overwrites,
        // so a caller must copy one literal before asking for another.
        b->result = reinterpret_cast<intptr_t>(literal.c_str());
      }
      if (b->command == DBI_CMD_PREPARE || b->command == DBI_CMD_EXEC_PROCEDURE) {
        sentText = b->text;
        sentNumber = b->number;
        if (failPrepare) b->error = -1;
      }
      // The columns become available on execute, not on prepare, so a describe that skips the
      // execute step finds none.
      if (b->command == DBI_CMD_EXECUTE) b->descriptionList = described;
    };
  }

  SelectArgumentList* descriptors(std::initializer_list<std::pair<const char*, uint8_t>> arguments) {
    // Header and items share one allocation, so the size must cover every descriptor before any is
    // written.
    auto* list = zeroed<SelectArgumentList>(sizeof(SelectArgumentList) + arguments.size() * sizeof(ArgumentDescriptor));
    for (const auto& [name, type] : arguments) {
      std::strcpy(list->items[list->count].name, name);
      list->items[list->count++].type = type;
    }
    list->capacity = list->count;
    return list;
  }

  // The dummies of `text`, "<null>" when the routine fails.
  std::string dummies(const SelectArgumentList* list, const char* text, int16_t* unused) {
    char* result = gfSqlArgumentDummies(unused, list, block, text, heap);
    std::string out = result != nullptr ? result : "<null>";
    // This is reached with a null result too, when the routine has failed.
    gfSqlFreeText(heap, result);
    return out;
  }

  // A report with one char column whose table reads `select` through the
  // block and declares `arguments` (name, kind, list flag).
  ReportObject* report(const char* select, std::initializer_list<ArgumentDeclaration> arguments = {}) {
    ReportObject* control = newReport({DATATYPE_CHAR});
    control->table->transaction = block;
    // The table gets its own heap copy, which lets a test check afterwards that describing did not
    // alter it.
    control->table->selectText = shStrDup(heap, select, 0);
    if (arguments.size() > 0) {
      auto* list = zeroed<ArgumentDeclarationList>(sizeof(ArgumentDeclarationList) +
                                                   arguments.size() * sizeof(ArgumentDeclaration));
      for (const ArgumentDeclaration& argument : arguments) list->items[list->count++] = argument;
      control->table->arguments = list;
    }
    // Each report gets a fresh list of two columns, a and b, which the driver hands out on the
    // next execute.
    described = shListCreate(heap, 0);
    for (const char* name : {"a", "b"}) {
      auto* column = zeroed<DescribedColumn>();
      column->name = const_cast<char*>(name);
      column->dataType = DTC_CHAR;
      column->length = 11;
      shListAppend(described, column);
    }
    return control;
  }

  std::string literal;
  int literalPadding = 0;
  std::string sentText;
  // Starts at -1, a number no test expects, so a prepare or procedure call that never arrived is
  // noticed.
  int16_t sentNumber = -1;
  bool failPrepare = false;
  ShList* described = nullptr;
};

TEST_F(SelectDescribeTest, DummiesByType) {
  SelectArgumentList* list = descriptors({{"x", SQLARG_NUMBER},
                                          {"s", SQLARG_STRING_LIST},
                                          {"d", SQLARG_DATE},
                                          {"dt", SQLARG_DATETIME_LIST},
                                          {"t", SQLARG_TIME},
                                          {"x1_$", SQLARG_NUMBER_LIST}});
  struct Case {
    const char* text;
    const char* result;
    int16_t unused;
  };
  // The last field is the index of the first descriptor the text does not use: the first case uses
  // only x (0), so it is 1. All used gives -1, an unknown name gives -2 and no text. Names match
  // without regard to case (:S finds s), while quoted references, '::' and ':1' stay as written.
  // The null result stands for the long text built in the loop.
  const Case cases[] = {
      {"select a from t where b = :x and c = ':y'", "select a from t where b = 0 and c = ':y'", 1},
      {"select a from t where b in (:S) and c = 'it''s :x'", "select a from t where b in ('0') and c = 'it''s :x'", 0},
      {"where d = :d and e = :DT and f = :t", "where d = D{90-6-14} and e = DT{90-6-14} and f = T{-32767-0-0}", 0},
      {"where :x1_$ = 1 and a :: b = :1", "where 0 = 1 and a :: b = :1", 0},
      {"where a = :x and b = :s and c = :d and d = :dt and e = :t and f = :x1_$", nullptr, -1},
      {"where a = :nobody", "<null>", -2},
  };
  for (const Case& c : cases) {
    // 99 is not an expected outcome, so a routine that forgets to set the index is caught.
    int16_t unused = 99;
    std::string expected = c.result != nullptr
                               ? c.result
                               : "where a = 0 and b = '0' and c = D{90-6-14} and d = DT{90-6-14} and e = T{-32767-0-0} and f = 0";
    EXPECT_EQ(dummies(list, c.text, &unused), expected) << c.text;
    EXPECT_EQ(unused, c.unused) << c.text;
  }
  int16_t unused = 0;
  // Without a descriptor list a text holding a reference fails, but one without references comes
  // back unchanged with index -1.
  EXPECT_EQ(dummies(nullptr, "select a from t where b = :x", &unused), "<null>");
  EXPECT_EQ(dummies(nullptr, "select 1", &unused), "select 1");
  EXPECT_EQ(unused, -1);
}

// Literals much longer than the references they replace are written whole.
TEST_F(SelectDescribeTest, LongDriverLiteralsFit) {
  // Each literal grows to 10 + 500 = 510 characters in place of the two of ':d'. Two references
  // are used so that the second is written after the text has already grown.
  literalPadding = 500;
  SelectArgumentList* list = descriptors({{"d", SQLARG_DATE}});
  int16_t unused = 0;
  std::string result = dummies(list, "where a = :d or b = :d", &unused);
  std::string one = "D{90-6-14}" + std::string(500, '~');
  EXPECT_EQ(result, "where a = " + one + " or b = " + one);
}

TEST_F(SelectDescribeTest, DescribesASelectOnOneLine) {
  ReportObject* control = report("select a,\r\nb from t\r\nwhere b = :x", {{const_cast<char*>("x"), ARGKIND_NUMBER, 0}});
  TableRecord* table = gfSqlDescribeSelect(control);
  ASSERT_NE(table, nullptr);
  // Each \r and each \n becomes one blank, so a line break leaves two blanks and words on separate
  // lines stay apart.
  EXPECT_EQ(sentText, "select a,  b from t  where b = 0");
  EXPECT_EQ(sentNumber, 0);
  EXPECT_EQ(commands(), (std::vector<uint16_t>{DBI_CMD_PREPARE, DBI_CMD_EXECUTE, DBI_CMD_CLOSE_STATEMENT}))
      << "nothing is fetched, so the statement is closed";
  // Two described columns give three slots: slot 0 is not one of them, and column a sits at index
  // 1.
  EXPECT_EQ(table->slotCount, 3);
  EXPECT_STREQ(table->columns[1].dbName, "a");
  EXPECT_STREQ(control->table->selectText, "select a,\r\nb from t\r\nwhere b = :x");  // the report's own text
}

TEST_F(SelectDescribeTest, DescribesProceduresByResultSet) {
  struct Case {
    const char* text;
    const char* sent;
    int16_t resultSet;
  };
  // A leading number selects the result set and is removed from the text sent; without one the set
  // is 1. EXEC is recognised as well and goes out as written. The last case declares an argument
  // it never uses, which does not stop the description.
  const Case cases[] = {
      {"2 execute myproc :s", "execute myproc '0'", 2},
      {"EXEC myproc :s", "EXEC myproc '0'", 1},
      {"execute myproc", "execute myproc", 1},
  };
  for (const Case& c : cases) {
    // The record of sent commands lasts for the whole test, so it is emptied to judge each case by
    // its own.
    sent.clear();
    ReportObject* control = report(c.text, {{const_cast<char*>("s"), ARGKIND_STRING, 0}});
    EXPECT_NE(gfSqlDescribeSelect(control), nullptr) << c.text;
    EXPECT_EQ(sentText, c.sent);
    EXPECT_EQ(sentNumber, c.resultSet) << c.text;
    const std::vector<uint16_t> sentCommands = commands();
    // Must stop the test when it fails: with fewer than two commands the unsigned size() - 2 below
    // would wrap to a huge index.
    ASSERT_GE(sentCommands.size(), 2u);
    EXPECT_EQ(sentCommands[sentCommands.size() - 2], DBI_CMD_EXECUTE);
    EXPECT_EQ(sentCommands.back(), DBI_CMD_CLOSE_STATEMENT);
  }
}

TEST_F(SelectDescribeTest, MarkedAndGraphicTexts) {
  // The first two \x01 marks stand for arguments and the third opens the ARG list, which is not
  // sent. The two adjacent marks are therefore one of each kind.
  ReportObject* control = report("select a from t where b = \x01 and c = \x01\x01" "ARG(NAME='x' TYPE=number)",
                                 {{const_cast<char*>("x"), ARGKIND_NUMBER, 0}, {const_cast<char*>("y"), ARGKIND_STRING, 1}});
  auto* references = zeroed<ArgumentReferenceList>(sizeof(ArgumentReferenceList) + 2 * sizeof(ArgumentReference));
  references->count = 2;
  // References are listed in the order of the marks, not of the declarations: the first mark takes
  // y, a string list, and becomes '0'; the second takes x, a number, and becomes 0.
  references->items[0] = {const_cast<char*>(":y"), 1, 0};
  references->items[1] = {const_cast<char*>(":x"), 0, 0};
  control->table->argumentReferences = references;
  ASSERT_NE(gfSqlDescribeSelect(control), nullptr);
  EXPECT_EQ(sentText, "select a from t where b = '0' and c = 0");

  control = report("ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') COLUMN(NAME='t.b'))");
  ASSERT_NE(gfSqlDescribeSelect(control), nullptr);
  // The driver receives the SQL made from the graphic text, never the ZTSELECT form itself.
  EXPECT_EQ(sentText, "  SELECT  t.a ,           t.b     FROM t    ");
}

TEST_F(SelectDescribeTest, Failures) {
  ReportObject* control = report("select a from t where b = :x");
  EXPECT_EQ(gfSqlDescribeSelect(control), nullptr);  // no argument declared
  // The missing argument is found before the driver is involved, so not one command goes out.
  EXPECT_TRUE(sent.empty());
  control = report("ZTSELECT(TABLE(NAME='t')");
  EXPECT_EQ(gfSqlDescribeSelect(control), nullptr);
  // The converter's own error stays in the block for the caller to read.
  EXPECT_EQ(block->error, 440);
  failPrepare = true;
  control = report("select a from t");
  EXPECT_EQ(gfSqlDescribeSelect(control), nullptr);
  // After a failed prepare neither an execute nor a close follows.
  EXPECT_EQ(commands().back(), DBI_CMD_PREPARE);
  // A report without a transaction has no block to send commands through, and the description ends
  // with null.
  control->table->transaction = nullptr;
  EXPECT_EQ(gfSqlDescribeSelect(control), nullptr);
}

}  // namespace
