// The display-format driver over a report's pool: the compiler chosen by value
// type, the growing of the piece, and the fall-back to the report's default
// formats when a text does not compile, also where the text or the locale's
// date format is too long.
#include <cstring>
#include <memory>
#include <string>

#include "format/tests/format_test_support.h"
#include "format/tests/locale_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

class CompileForTypeTest : public LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    useIntl("");
    report = std::make_unique<ReportObject>();
    report->heap = shPoolCreate(0);
    report->allocTag = shPoolNewTag(report->heap);
    report->defaultNumberFormat = compileDefault(gfCompileNumberFormat, "[GENERAL]");
    report->defaultDateTimeFormat = compileDefault(gfCompileDateTimeFormat, "[SHORTDATE] [TIME]");
    report->defaultDateFormat = compileDefault(gfCompileDateTimeFormat, "[SHORTDATE]");
    report->defaultTimeFormat = compileDefault(gfCompileDateTimeFormat, "[TIME]");
  }

  void TearDown() override { shPoolDestroy(report->heap); }

  DisplayFormat* compileDefault(FormatCompiler compiler, const char* text) {
    auto* code = static_cast<DisplayFormat*>(shPoolAlloc(report->heap, 64, report->allocTag));
    EXPECT_EQ(compiler(code, text, 64), FMT_VALID);
    return code;
  }

  // The bytes of a compiled format, terminator excluded.
  static std::string bytes(const DisplayFormat* code) {
    return code != nullptr ? std::string(reinterpret_cast<const char*>(code)) : "<null>";
  }

  static std::string compiled(FormatCompiler compiler, const std::string& text) {
    const CompiledFormat result = compileWith(compiler, text);
    return std::string(result.code.begin(), result.code.end());
  }

  // Compiles through the driver, checks that the piece belongs to the
  // report's tag, and returns its bytes.
  std::string driver(const char* text, int type) {
    DisplayFormat* code = fmtCompileForType(report.get(), text, type);
    if (code == nullptr) return "<null>";
    EXPECT_EQ(shPoolPieceTag(code), report->allocTag);
    const std::string result = bytes(code);
    shPoolFree(report->heap, code);
    return result;
  }

  std::unique_ptr<ReportObject> report;
};

TEST_F(CompileForTypeTest, PicksTheCompilerByValueType) {
  const std::string number = compiled(gfCompileNumberFormat, "#,##0.00");
  for (int type : std::initializer_list<int>{DATATYPE_NUMBER, DATATYPE_DECIMAL, DATATYPE_REAL, DATATYPE_LONG, DATATYPE_ULONG}) {
    EXPECT_EQ(driver("#,##0.00", type), number) << type;
  }
  const std::string date = compiled(gfCompileDateTimeFormat, "dd/mm/yyyy hh:mm");
  for (int type : std::initializer_list<int>{DATATYPE_DATETIME, DATATYPE_DATE, DATATYPE_TIME}) {
    EXPECT_EQ(driver("dd/mm/yyyy hh:mm", type), date) << type;
  }
  EXPECT_EQ(driver("@@-@@", DATATYPE_CHAR), compiled(fmtCompileStringFormat, "@@-@@"));
  for (int type : std::initializer_list<int>{0, DATATYPE_TIMESTAMP, DATATYPE_BLOB, 8, 14, DATATYPE_ROW_STATUS}) {
    EXPECT_EQ(driver("0", type), "<null>") << type;
  }
}

TEST_F(CompileForTypeTest, InvalidTextFallsBackToTheReportDefault) {
  EXPECT_EQ(driver("0.0.0", DATATYPE_NUMBER), bytes(report->defaultNumberFormat));
  EXPECT_EQ(driver("", DATATYPE_DECIMAL), bytes(report->defaultNumberFormat));
  EXPECT_EQ(driver(nullptr, DATATYPE_REAL), bytes(report->defaultNumberFormat));
  EXPECT_EQ(driver("mmmmm", DATATYPE_DATETIME), bytes(report->defaultDateTimeFormat));
  EXPECT_EQ(driver("", DATATYPE_DATE), bytes(report->defaultDateFormat));
  EXPECT_EQ(driver("hhh", DATATYPE_TIME), bytes(report->defaultTimeFormat));
  // Strings without a valid format are shown as they are.
  EXPECT_EQ(driver("[NOSUCHKEY]", DATATYPE_CHAR), "<null>");
  EXPECT_EQ(driver(nullptr, DATATYPE_CHAR), "<null>");
  EXPECT_EQ(driver("", DATATYPE_CHAR), std::string(1, StringCode::END));
  // The fall-back is a copy the caller may free.
  DisplayFormat* copy = fmtCompileForType(report.get(), "0.0.0", DATATYPE_NUMBER);
  EXPECT_NE(copy, report->defaultNumberFormat);
  shPoolFree(report->heap, copy);
}

TEST_F(CompileForTypeTest, GrowsThePieceUntilTheCodeFits) {
  // Each "f " compiles to three bytes, far beyond the first piece.
  std::string microseconds;
  for (int i = 0; i < 300; ++i) microseconds += "f ";
  EXPECT_EQ(driver(microseconds.c_str(), DATATYPE_TIME), compiled(gfCompileDateTimeFormat, microseconds));
  std::string masks = "0-";
  masks += std::string(200, '0');
  EXPECT_EQ(driver(masks.c_str(), DATATYPE_NUMBER), compiled(gfCompileNumberFormat, masks));
}

TEST_F(CompileForTypeTest, OverlongTextsEndInTheDefault) {
  const std::string longNumber(5000, ' ');
  EXPECT_EQ(driver(longNumber.c_str(), DATATYPE_NUMBER), bytes(report->defaultNumberFormat));
  // A locale date format whose code is longer than its text still compiles.
  std::string shortDate;
  for (int i = 0; i < 49; ++i) shortDate += "f ";
  useIntl("sShortDate=" + shortDate + "\r\n");
  const std::string expected = compiled(gfCompileDateTimeFormat, "[SHORTDATE]");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(driver("[SHORTDATE]", DATATYPE_DATE), expected);
}

}  // namespace
