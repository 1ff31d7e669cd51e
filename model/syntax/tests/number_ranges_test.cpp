// Numbers that do not fit where they are kept: each is a syntax error at the
// value, in a DATA row as in a setting, never a value cut to its field.
#include <gtest/gtest.h>

#include <string>

#include "model/tests/compile_fixture.h"

namespace {

using NumberRangeTest = CompileTest;

TEST_F(NumberRangeTest, ValuesBeyondTheirFieldAreErrorsAtTheValue) {
  struct Case {
    const char* statements;  // line 2 of the source
    int column;  // just after the value (or the ")" that closes it)
  };
  const Case cases[] = {
      {"table(column=(type=long dbname=\"a\")) data(3000000000)", 53},
      {"table(column=(type=long dbname=\"a\")) data(3e9)", 46},
      {"table(column=(type=long dbname=\"a\")) data(-2147483649)", 54},
      {"table(column=(type=ulong dbname=\"a\")) data(-1)", 46},
      {"table(column=(type=ulong dbname=\"a\")) data(4294967296)", 54},
      {"table(column=(type=ulong dbname=\"a\")) data(5e9)", 47},
      {"table(column=(type=real dbname=\"a\")) data(1e39)", 47},
      {"table(column=(type=number dbname=\"a\")) data(1e400)", 50},
      {"gridform(processing=4294967297)", 31},
      {"gridform(print.copies=65537)", 28},
      {"gridform(print.columns=65536)", 29},
      {"gridform(row.resize=65536)", 26},
      {"gridform(label.width=70000)", 27},
      {"gridform(color=2147483648)", 26},
      {"table(column=(type=char(2147483647) dbname=\"a\"))", 36},
      {"table(column=(type=char(99999999999) dbname=\"a\"))", 37},
      {"table(column=(type=long dbname=\"a\")) group(level=65537 by=(1))", 55},
      {"table(column=(type=long dbname=\"a\")) group(level=1 by=(4294967297))", 66},
      {"detail(height=2147483648)", 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compile(release6(c.statements)), nullptr) << c.statements;
    EXPECT_EQ(error, "Line 2  Column " + std::to_string(c.column) + ": incorrect syntax.") << c.statements;
  }
}

TEST_F(NumberRangeTest, ValuesAtTheEndsOfTheirFieldCompile) {
  const char* sources[] = {
      "table(column=(type=long dbname=\"a\")) data(2147483647, -2147483648)",
      "table(column=(type=ulong dbname=\"a\")) data(4294967295, 0, 4e9)",
      "table(column=(type=real dbname=\"a\")) data(3e38, -3e38)",
      "table(column=(type=number dbname=\"a\")) data(1e308)",
      "gridform(print.copies=32767 label.width=-32768 color=-2147483648)",
      "detail(height=2147483647)",
  };
  for (const char* statements : sources) EXPECT_NE(compile(release6(statements)), nullptr) << statements << ": " << error;
}

}  // namespace
