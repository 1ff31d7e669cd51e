// Group breaks on plain column references over many rows: for every column
// kind whose stored values the break pass compares in place, the groups are
// the ones the evaluated comparison of neighbouring rows gives, and each
// row's group sum and count are the totals of its group's rows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/groups/group_breaks.h"
#include "data/groups/tests/group_fixture.h"
#include "expr/eval/eval_support.h"
#include "model/records/group_record.h"
#include "model/records/table_record.h"

namespace {

constexpr const char* kTable =
    "table(column=(type=char(12) name=s dbname=\"s\") column=(type=number name=n dbname=\"n\")"
    " column=(type=long name=l dbname=\"l\") column=(type=real name=r dbname=\"r\")"
    " column=(type=ulong name=u dbname=\"u\") column=(type=number name=amount dbname=\"a\"))\r\n";

// DATA rows in runs of equal values, NULLs among them; the texts differ in
// case, accents, blanks and late letters only.
std::string dataRows() {
  const char* const texts[] = {"null", "\"\"", "\"a\"", "\"A\"", "\"\xE0\"", "\"a b\"", "\"ab\"", "\"\xE6\"",
                               "\"ae\"", "\"abcdefghij\"", "\"abcdefghik\""};
  const char* const numbers[] = {"null", "0", "-1", "2.5", "2.50000001", "4294967295", "7"};
  std::mt19937 random(84);
  std::string data = "data(";
  for (int run = 0; run < 300; ++run) {
    const char* text = texts[random() % std::size(texts)];
    const char* number = numbers[random() % std::size(numbers)];
    const int length = 1 + static_cast<int>(random() % 4);
    for (int row = 0; row < length; ++row) {
      // Each column changes on its own, so breaks fall at different rows.
      if (random() % 5 == 0) text = texts[random() % std::size(texts)];
      if (random() % 5 == 0) number = numbers[random() % std::size(numbers)];
      const std::string real = number == std::string("2.50000001") ? "2.5" : number;
      const std::string whole = number == std::string("2.5") || number == std::string("2.50000001") ? "2" : number;
      const std::string signedWhole = whole == "4294967295" ? "-5" : whole;
      const std::string unsignedWhole = whole == "-1" ? "1" : whole;
      data += std::string(text) + ", " + number + ", " + signedWhole + ", " + real + ", " + unsignedWhole + ", " +
              std::to_string(row + run) + ",\r\n";
    }
  }
  data.erase(data.size() - 3);
  return data + ")\r\n";
}

class StoredBreaksTest : public GroupTest {};

TEST_F(StoredBreaksTest, GroupsAndTotalsMatchTheEvaluatedComparison) {
  const std::string data = dataRows();
  for (const char* column : {"1", "2", "3", "4", "5"}) {
    SCOPED_TRACE(column);
    ASSERT_NE(load(std::string(kTable) + "group(level=1 by=(" + column + "))\r\n" + data), nullptr);
    CompiledExpr* sum = linked("sum(amount for group 1)");
    CompiledExpr* count = linked("count(amount for group 1)");
    CompiledExpr* amount = linked("amount");
    gfRecomputeGroups(report);

    // The expected groups: a new one wherever the evaluator calls a row
    // different from the one before.
    const int32_t rows = report->table->primary.count;
    const EvalContext ctx{report, 0, report->table};
    std::vector<int32_t> starts{0};
    for (int32_t row = 1; row < rows; ++row) {
      if (gfExprCompareRows(&ctx, row, row - 1, report->groups->expressions[0]) != 0) starts.push_back(row);
    }
    starts.push_back(rows);
    ASSERT_GT(starts.size(), 100u) << "the data must break often";
    std::vector<std::string> expectedBands(static_cast<std::size_t>(rows), "-");
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
      const int32_t first = starts[g];
      const int32_t last = starts[g + 1] - 1;
      expectedBands[first] = first == last ? "h0 t0" : "h0";
      if (first != last) expectedBands[last] = "t0";
      double total = 0;
      for (int32_t row = first; row <= last; ++row) total += *numberAt(amount, row);
      for (int32_t row = first; row <= last; ++row) {
        ASSERT_EQ(numberAt(count, row), last - first + 1.0) << row;
        ASSERT_EQ(numberAt(sum, row), total) << row;
      }
    }
    EXPECT_EQ(bands(), expectedBands);
    TearDown();
    report = nullptr;
  }
}

}  // namespace
