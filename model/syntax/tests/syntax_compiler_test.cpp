// The compiler's entry and statement loop: release statements, empty and
// broken sources with the position of their error, message boxes only when
// the caller gave no buffer, and nothing left behind by a failed compile.
#include <gtest/gtest.h>

#include "expr/compile/symbol_table.h"
#include "files/owner_context.h"
#include "model/records/band_record.h"
#include "model/syntax/syntax_compiler.h"
#include "model/tests/compile_fixture.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dialogs/message_box.h"
#include "runtime/memory/pool_heap.h"

namespace {

using SyntaxCompilerTest = CompileTest;

// A rejected release number gives this bare text; it carries no line or column, unlike the errors
// of the statements after it.
constexpr const char* BAD_RELEASE = "Gridform syntax has incorrect release number.";

// The source is the release line alone, so the values checked on the first report are what the
// compile sets up by itself, before a statement changes them.
TEST_F(SyntaxCompilerTest, SmallestReportHasItsDefaults) {
  ReportObject* report = compiled(release6(""));
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(gfModelIsReport(report));
  EXPECT_EQ(report->color, 0x40000000u);
  EXPECT_EQ(report->rowsPerDetail, 1);
  EXPECT_EQ(report->lastComputeNumber, 1000);
  EXPECT_EQ(report->currentEditSlot, -1);
  EXPECT_EQ(report->objectNames, nullptr) << "the name table goes with the compile's mark";
  // A second source with a table is compiled because the first report has none. Both reports can
  // be read side by side, since the fixture destroys their heaps only in its destructor.
  ReportObject* withTable = compiled(release6("table(column=(type=long dbname=\"a\"))"));
  ASSERT_NE(withTable, nullptr);
  EXPECT_EQ(withTable->symbols->objectNames, nullptr) << "nor does the expression context keep it";
  EXPECT_EQ(report->table, nullptr);
  ASSERT_NE(report->detail, nullptr);
  EXPECT_EQ(report->detail->scrollsVertically, 1);
  EXPECT_EQ(report->summary->scrollsVertically, 1);
  EXPECT_EQ(report->header->scrollsVertically, 0);
  EXPECT_EQ(report->footer->scrollsVertically, 0);
  for (const BandRecord* band : {report->detail, report->summary, report->header, report->footer}) {
    EXPECT_EQ(band->scrollsHorizontally, 1);
    EXPECT_EQ(band->height, 0);
    EXPECT_EQ(band->color, nullptr);
  }
  EXPECT_EQ(report->background, nullptr);
  EXPECT_EQ(report->foreground, nullptr);
  EXPECT_GT(report->charWidth, 0);
  EXPECT_GT(report->charHeight, 0);
  EXPECT_GT(report->screenDpiX, 0);
  EXPECT_EQ(report->printerDpiY, report->screenDpiY);
}

// Releases 2, 4 and 6 pass, in either letter case and also in parentheses. A missing semicolon, a
// minus sign or another statement in first place all give the same error as a wrong number.
TEST_F(SyntaxCompilerTest, ReleaseStatement) {
  struct Case {
    const char* source;
    bool compiles;
  };
  // 4294967302 is 2^32 + 6 and 65542 is 2^16 + 6: cut to 32 and 16 bits respectively, each would
  // become an accepted 6, so the range has to be checked on the full number.
  const Case cases[] = {
      {"release 2;", true},         {"release 6;", true},         {"RELEASE 4;", true},
      {"release 7;", false},        {"release 1;", false},        {"release 6", false},
      {"gridform(units=1)", false}, {"release -6;", false},       {"release(6);", true},
      {"release 4294967302;", false}, {"release 65542;", false},  // numbers that would wrap to 6
  };
  for (const Case& c : cases) {
    ReportObject* report = compile(c.source);
    EXPECT_EQ(report != nullptr, c.compiles) << c.source;
    if (!c.compiles) {
      EXPECT_EQ(error, BAD_RELEASE) << c.source;
    }
  }
  EXPECT_TRUE(responder.boxes.empty());
}

// gfCompile is called directly because the fixture's compile takes a std::string, which cannot be
// null, and passes a buffer that would keep an error out of the boxes. The unchanged block count
// shows that the early return allocates nothing that stays.
TEST_F(SyntaxCompilerTest, EmptySourceGivesNothingAndSaysNothing) {
  const std::size_t blocks = globalLiveBlockCount();
  EXPECT_EQ(gfCompile(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(gfCompile("", nullptr, nullptr), nullptr);
  EXPECT_TRUE(responder.boxes.empty());
  EXPECT_EQ(globalLiveBlockCount(), blocks);
}

// The expected column is the one after the last token read, not the start of the faulty word. In
// foo(x=1) the tokens "foo" and "(" fill columns 1 to 4, which gives 5; in gridform(units=4) the 4
// stands in column 16, which gives 17. At the end of the source the column stays on the last
// character: detail(height=10 is 16 characters long and gives 16, not 17.
TEST_F(SyntaxCompilerTest, BrokenSourcesFailAtTheirPosition) {
  struct Case {
    const char* statements;  // after "release 6;" and CR LF: line 2 is their first line
    int line;
    int column;
  };
  const Case cases[] = {
      {"foo(x=1)", 2, 5},                                   // no such statement
      {"tablecolumn()", 2, 13},                             // a statement without a parser
      {"detail[2](height=10)", 2, 11},                      // only HEADER takes a level
      {"header[2 (height=1)", 2, 11},                       // "]" missing
      {"gridform(units=4)", 2, 17},                         // out of range
      {"detail(height=10", 2, 16},                          // ")" missing at the end
      {"detail(colour=\"1\")", 2, 14},                      // not a DETAIL attribute
      {"detail(height 10)", 2, 17},                         // "=" missing
      {"gridform(units=1)\r\n\r\n  summary(height=x)", 4, 19},
      {"group(level=1 by=(1))", 2, 7},                       // GROUP before TABLE
      {"data(1)", 2, 6},                                    // DATA before TABLE
      {"text(band=detail text=\"x\")", 2, 26},              // an object without its geometry
      {"detail(height=1) (", 2, 18},                        // a statement without a word
      {"detail(text=\"x\")", 2, 13},                        // TEXT outside rich text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compile(release6(c.statements)), nullptr) << c.statements;
    EXPECT_EQ(error, "Line " + std::to_string(c.line) + "  Column " + std::to_string(c.column) + ": incorrect syntax.")
        << c.statements;
  }
  EXPECT_TRUE(responder.boxes.empty());
}

// Columns past 16 bits, signed and unsigned, on one long line.
TEST_F(SyntaxCompilerTest, ErrorsOnLongLinesGiveTheirTrueColumn) {
  // "detail(height=10" takes 16 columns and "colour" 6 more after the blanks, so the column after
  // the unknown word is blanks + 23. Held in 16 bits, 40023 would turn negative when signed and
  // 70023 would wrap to 4487.
  for (std::size_t blanks : {40000u, 70000u}) {
    const std::string statements = "detail(height=10" + std::string(blanks, ' ') + "colour=1)";
    EXPECT_EQ(compile(release6(statements.c_str())), nullptr);
    EXPECT_EQ(error, "Line 2  Column " + std::to_string(blanks + 23) + ": incorrect syntax.") << blanks;
  }
}

// The detail statement after it must still take effect, which shows that combine() consumes
// exactly its own tokens. Its parentheses have to be empty.
TEST_F(SyntaxCompilerTest, CombineIsAcceptedAndChangesNothing) {
  ReportObject* report = compiled(release6("combine()\r\ndetail(height=5)"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->detail->height, 5);
  EXPECT_EQ(compile(release6("combine(x=1)")), nullptr);
}

// With neither a buffer nor an owner, both kinds of error, with and without a position, go to the
// responder that the fixture installed.
TEST_F(SyntaxCompilerTest, WithoutABufferTheErrorIsShownInABox) {
  ReportObject* report = gfCompile("release 6;\r\nfoo()", nullptr, nullptr);
  EXPECT_EQ(report, nullptr);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "Line 2  Column 5: incorrect syntax.");
  EXPECT_EQ(responder.boxes[0].caption, "Gridform Error");
  // Only the modality and icon bits are compared; the mask drops the button bits.
  EXPECT_EQ(responder.boxes[0].style & (MB_TASKMODAL | MB_ICONMASK), MB_TASKMODAL | MB_ICONEXCLAMATION);

  gfCompile("release 9;", nullptr, nullptr);
  ASSERT_EQ(responder.boxes.size(), 2u);
  EXPECT_EQ(responder.boxes[1].text, BAD_RELEASE);
}

// The null buffer is the same as in the previous test, so the owner alone decides that the two
// errors stay silent. A successful compile keeps the owner's pointer and carries the choice on in
// the report's mode flags.
TEST_F(SyntaxCompilerTest, AnOwnerThatWantsNoBoxesGetsNone) {
  OwnerContext quiet{1};
  EXPECT_EQ(gfCompile("release 6;\r\nfoo()", nullptr, &quiet), nullptr);
  EXPECT_EQ(gfCompile("release 8;", nullptr, &quiet), nullptr);
  EXPECT_TRUE(responder.boxes.empty());

  ReportObject* report = gfCompile("release 6;", nullptr, &quiet);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->ownerContext, &quiet);
  EXPECT_NE(report->modeFlags & MODE_NO_MESSAGE_BOXES, 0u);
  // This report did not come through the fixture's compile, so the destructor does not know it and
  // its heap has to be destroyed here.
  shPoolDestroy(report->heap);
}

// Two measures are taken: the count of live global blocks after each failure, and the statistics
// of an unrelated pool, which a compile must not touch. The pool is created before the count is
// read, so its own blocks are part of the baseline.
TEST_F(SyntaxCompilerTest, AFailedCompileLeavesNothingBehind) {
  PoolHeap* caller = shPoolCreate(0);
  shPoolAlloc(caller, 100, 0);
  PoolStats before{};
  shPoolGetStats(caller, &before);
  const std::size_t blocks = globalLiveBlockCount();
  // The first 11 characters are cut because release6 puts its own release statement in front. The
  // unknown statement comes last, so the whole sample has been compiled by the time the failure
  // has to undo it.
  const std::string broken = release6(reportSource("sample.grf").substr(11) + "\r\nfoo()");
  // The failures come at different depths: after a full report, at the release number, and inside
  // a table whose column has no dbname.
  for (const std::string& source : {broken, std::string("release 9;"), release6("table(column=(type=long))")}) {
    EXPECT_EQ(compile(source), nullptr);
    EXPECT_EQ(globalLiveBlockCount(), blocks) << source.substr(0, 40);
  }
  PoolStats after{};
  shPoolGetStats(caller, &after);
  EXPECT_EQ(after.livePieces, before.livePieces);
  EXPECT_EQ(after.bytesInUse, before.bytesInUse);
  shPoolDestroy(caller);
}

// Each report has its own heap and both stay alive, so the two counts are independent. A scratch
// piece left by one compile but not by the other would make them differ.
TEST_F(SyntaxCompilerTest, ASuccessfulCompileKeepsNoScratchPieces) {
  ReportObject* report = compiled(reportSource("sample.grf"));
  ASSERT_NE(report, nullptr);
  PoolStats compiledStats{};
  shPoolGetStats(report->heap, &compiledStats);
  ReportObject* again = compiled(reportSource("sample.grf"));
  ASSERT_NE(again, nullptr);
  PoolStats againStats{};
  shPoolGetStats(again->heap, &againStats);
  EXPECT_EQ(againStats.livePieces, compiledStats.livePieces) << "compiles of one source leave the same pieces";
}

}  // namespace
