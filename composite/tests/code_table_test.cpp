// Code tables: the values-text parser, look-ups both ways, entries set after
// the build, and the display texts of items of a compiled report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite/code_table.h"
#include "composite/item_display.h"
#include "composite/tests/lookup_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/text/text_helpers.h"

namespace {

const char kCodes[] = R"(release 6;
gridform(processing=0)
detail(height=20)
table(column=(type=char(4) name=choice dbname="t.choice" values="Yes~tY/No~tN/None~tnull!")
      column=(type=number name=amount dbname="t.amount" values="One~t1/Two~t2")
      column=(type=char(4) name=plain dbname="t.plain"))
column(band=detail id=1 x="0" y="0" width="50" height="16")
column(band=detail id=2 x="60" y="0" width="50" height="16" format="0.00")
data("Y", 1, "a", "N", 2.5, "b", null, null, "c")
)";

class CodeTableTest : public LookupTest {
 protected:
  void SetUp() override { report_ = report(kCodes); }

  // The entries of a parsed values text as "display=data" pairs.
  std::vector<std::string> entries(const char* values, uint8_t type = DATATYPE_CHAR) {
    CodeTable* table = gfCodeParseValues(report_, values, type);
    std::vector<std::string> result;
    for (uint16_t index = 0; index < table->count; ++index) {
      result.push_back(std::string(table->entries[index]->display) + "=" + table->entries[index]->data);
    }
    gfCodeTableFree(report_, table);
    return result;
  }

  std::string displayToData(CodeTable* table, int16_t column, const char* text) {
    report_->table->columns[column].codeTable = table;
    return take(report_, gfCodeDisplayToData(report_, shStrDup(report_->heap, text, 0), column));
  }

  std::string itemText(int32_t row, int16_t column) {
    char buffer[64];
    gfItemDisplayText(report_, buffer, sizeof buffer, row, column);
    return buffer;
  }

  ReportObject* report_ = nullptr;
};

TEST_F(CodeTableTest, ValuesTextsGiveTheirEntries) {
  const struct {
    const char* values;
    std::vector<std::string> expected;
  } cases[] = {
      {"Yes\tY/No\tN", {"Yes=Y", "No=N"}},
      {"Red/Green", {"Red=Red", "Green=Green"}},
      {"a//b\t1", {"a/b=1"}},
      {"/x\t1/", {"x=1"}},
      {"x\t", {"x=x"}},
      {"\t5", {"=5"}},
      {"a/", {"a=a"}},
      {"a//", {"a/=a/"}},
      {"", {}},
      {"/", {}},
      {"a\tb\tc", {"b=c"}},
  };
  for (const auto& item : cases) EXPECT_EQ(entries(item.values), item.expected) << item.values;
}

TEST_F(CodeTableTest, AcceptedTextBecomesItsDataValue) {
  CodeTable* table = gfCodeParseValues(report_, "Yes\tY/Same\t1/Same\t2/None\tnull!", DATATYPE_CHAR);
  EXPECT_EQ(displayToData(table, 3, "Yes"), "Y");
  EXPECT_EQ(displayToData(table, 3, "Same"), "1");  // the first of equal display values
  EXPECT_EQ(displayToData(table, 3, "None"), "<null>");
  EXPECT_EQ(displayToData(table, 3, "free text"), "free text");
  EXPECT_EQ(take(report_, gfCodeDisplayToData(report_, nullptr, 3)), "<null>");
}

TEST_F(CodeTableTest, EntriesSetPastTheCapacityAfterTheBuildAreFound) {
  CodeTable* table = gfCodeParseValues(report_, "Yes\tY", DATATYPE_CHAR);
  ASSERT_EQ(table->capacity, 51);
  const CodeTableEntry* first = gfCodeFindData(table, "Y");
  for (int index = 1; index <= 200; ++index) {
    const std::string display = "D" + std::to_string(index);
    const std::string data = std::to_string(index);
    table = gfCodeTableSet(report_, table, index, display.c_str(), CODE_DISPLAY);
    table = gfCodeTableSet(report_, table, index, data.c_str(), CODE_DATA);
  }
  EXPECT_GT(table->capacity, 200);
  EXPECT_EQ(gfCodeFindData(table, "Y"), first);
  EXPECT_EQ(std::string(gfCodeFindData(table, "Y")->display), "Yes");
  EXPECT_EQ(std::string(gfCodeFindData(table, "150")->display), "D150");
  EXPECT_EQ(displayToData(table, 3, "D200"), "200");
  EXPECT_EQ(displayToData(table, 3, "Yes"), "Y");

  // A changed display value is found under its new text only.
  table = gfCodeTableSet(report_, table, 0, "Ja", CODE_DISPLAY);
  EXPECT_EQ(displayToData(table, 3, "Ja"), "Y");
  EXPECT_EQ(displayToData(table, 3, "Yes"), "Yes");
  EXPECT_EQ(gfCodeTableSet(report_, table, 65535, "x", CODE_DISPLAY)->count, 201);
}

TEST_F(CodeTableTest, AnEntrySetThroughTheApiOnANewTableIsIndexed) {
  CodeTable* table = gfCodeTableSet(report_, nullptr, 3, "Three", CODE_DISPLAY);
  table = gfCodeTableSet(report_, table, 3, "3", CODE_DATA);
  EXPECT_EQ(table->count, 4);
  EXPECT_EQ(displayToData(table, 3, "Three"), "3");
}

TEST_F(CodeTableTest, DatetimeEntriesAtMidnightAlsoMatchTheDefaultDateForms) {
  CodeTable* table =
      gfCodeParseValues(report_, "New Year\t2024-01-01 00:00:00/Noon\t2024-06-01 12:00:00/Day\t2024-02-03",
                        DATATYPE_DATETIME);
  ASSERT_NE(gfCodeFindData(table, "2024-01-01"), nullptr);
  EXPECT_EQ(std::string(gfCodeFindData(table, "2024-01-01")->display), "New Year");
  EXPECT_EQ(gfCodeFindData(table, "2024-06-01"), nullptr);
  // The date form is the data text itself, so the datetime form is added.
  ASSERT_NE(gfCodeFindData(table, "2024-02-03 00:00:00"), nullptr);
  EXPECT_EQ(std::string(gfCodeFindData(table, "2024-02-03 00:00:00")->display), "Day");
  EXPECT_EQ(table->count, 5);
  gfCodeTableFree(report_, table);
}

TEST_F(CodeTableTest, ItemsShowTheDisplayValueOfTheirData) {
  EXPECT_EQ(itemText(0, 1), "Yes");
  EXPECT_EQ(itemText(1, 1), "No");
  EXPECT_EQ(itemText(2, 1), "None");  // a null item is looked up as "null!"
  EXPECT_EQ(itemText(0, 2), "One");   // "1.00" misses, "[GENERAL]" gives "1"
  EXPECT_EQ(itemText(1, 2), "2.50");  // no entry: the formatted value
  EXPECT_EQ(itemText(0, 3), "a");     // no values text: no table
  EXPECT_EQ(report_->table->columns[3].codeTable, nullptr);
  report_->stateFlags |= STATE_QUERY_MODE;
  EXPECT_EQ(itemText(0, 1), "Y");
}

}  // namespace
