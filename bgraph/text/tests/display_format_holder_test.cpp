// Text parts as display-format holders: the defaults a new part starts
// from, setting formats for each data type, the compiled format made on
// demand with the [General]/[TIME] swap, checking formats, and the number
// texts of the axes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_number_text.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/tests/graph_text_fixture.h"
#include "bgraph/text/text_part.h"
#include "platform/kernel/windows_path.h"

namespace {

// Exercises text parts as holders of a display format, together with the library-wide defaults and
// the number conversions. The tests make parts on the fixture's heap, change them through the
// holder functions or directly through their fields, and then compare the stored text, the data
// type and the compiled format. The defaults are shared by the whole process, so tests that depend
// on their values force a fresh set-up first. Each part is deleted by the test that made it.
class DisplayFormatHolderTest : public GraphTextTest {
 protected:
  BgrTextPart* newPart() { return shObjectNew<BgrTextPart>(heap, tag); }

  // A part without a format text reads as "", so that comparing it never builds a string from
  // null.
  static std::string formatText(const BgrTextPart* part) {
    return part->displayFormat.text ? part->displayFormat.text : "";
  }
};

TEST_F(DisplayFormatHolderTest, ANewPartStartsFromTheGraphWideDefaults) {
  // Forced, because the defaults outlive a single test and an earlier one may have set another
  // face.
  bgrInitGraphFonts(1);
  BgrTextPart* part = newPart();
  EXPECT_EQ(part->partKind(), BGR_PART_KIND_TEXT);
  EXPECT_EQ(part->dataType, 1);
  EXPECT_EQ(formatText(part), "[General]");
  EXPECT_NE(part->compiledFormat, nullptr) << "compiled when set";
  EXPECT_EQ(part->alignment, 0);
  EXPECT_EQ(part->verticalAlignment, 1);
  EXPECT_EQ(part->autoSize, 1);
  EXPECT_STREQ(part->logFont.lfFaceName, "Arial");
  EXPECT_EQ(part->logFont.lfWeight, 400);
  // The plain numbers pin the stored values behind the GDI names: 3 is OUT_STROKE_PRECIS, and the
  // quality 2 below is PROOF_QUALITY.
  EXPECT_EQ(part->logFont.lfOutPrecision, 3);
  EXPECT_EQ(part->logFont.lfClipPrecision, 0x30);
  EXPECT_EQ(part->logFont.lfQuality, 2);
  EXPECT_EQ(part->logFont.lfPitchAndFamily, 0x26);
  // A default that failed to compile would be all zero, so a first element other than zero shows
  // that the compile worked.
  EXPECT_NE(bgrDefaultCompiledFormat()[0], 0) << "[General] compiles as a string format";

  BgrTextPart* copy = shObjectNew<BgrTextPart>(heap, tag, *part);
  EXPECT_EQ(formatText(copy), "[General]");
  // Compares the pointers, not the characters: each part needs its own text, since both are
  // deleted below.
  EXPECT_NE(copy->displayFormat.text, part->displayFormat.text) << "a copy of its own";
  EXPECT_EQ(copy->compiledFormat, nullptr) << "made again on demand";
  EXPECT_NE(bgrTextPartFormat(copy), nullptr);
  copy->shObjectDelete(SH_DELETE_FREE);
  part->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(DisplayFormatHolderTest, TheProductSettingsNameTheDefaultFace) {
  const std::string intl = "[intl]\r\niDate=0\r\n";
  settings.write("WIN.INI", "[Zanthor]\r\nInitPath60=" + windowsFullPath(settings.path()) + "\r\n" + intl);
  settings.write("zt.ini", "[Graph]\r\nFontName=Courier New\r\n");
  // The first call may do nothing, depending on whether an earlier test set the defaults up; the
  // forced one reads the new settings in either case.
  bgrInitGraphFonts(0);
  bgrInitGraphFonts(1);
  EXPECT_STREQ(bgrDefaultLogFont()->lfFaceName, "Courier New");
  BgrTextPart* part = newPart();
  EXPECT_STREQ(part->logFont.lfFaceName, "Courier New");
  part->shObjectDelete(SH_DELETE_FREE);

  // With the FontName entry gone, the unforced call must keep the cached face, and only the forced
  // one falls back to the string table. That also leaves Arial as the face for later tests.
  settings.write("zt.ini", "[Graph]\r\n");
  bgrInitGraphFonts(0);
  EXPECT_STREQ(bgrDefaultLogFont()->lfFaceName, "Courier New") << "set up once unless forced";
  bgrInitGraphFonts(1);
  EXPECT_STREQ(bgrDefaultLogFont()->lfFaceName, "Arial");
}

TEST_F(DisplayFormatHolderTest, SettingAFormatCompilesItForTheDataType) {
  BgrTextPart* part = newPart();
  EXPECT_EQ(bgrSetDisplayFormat(nullptr, 2, 1, part), -1);
  // A new part has type 1, so type 0 and type 1 both mean no change here and both take the early
  // return.
  EXPECT_EQ(bgrSetDisplayFormat(part->displayFormat.text, 0, 1, part), 1) << "its own text";
  EXPECT_EQ(bgrSetDisplayFormat(part->displayFormat.text, 1, 1, part), 1) << "its own text, its own type";

  // With `store` 0 the type and the compiled format change but the text does not, so the part then
  // formats as "#,##0.00" while its text still says "[General]".
  EXPECT_EQ(bgrSetDisplayFormat("#,##0.00", 2, 0, part), 0);
  EXPECT_EQ(part->dataType, 2);
  EXPECT_EQ(formatText(part), "[General]") << "not stored without the store flag";
  ASSERT_NE(part->compiledFormat, nullptr);

  EXPECT_EQ(bgrSetDisplayFormat("#,##0.00", 0, 1, part), 0);
  EXPECT_EQ(formatText(part), "#,##0.00");
  EXPECT_EQ(part->dataType, 2) << "type 0 keeps the part's";

  // The old compiled format is freed before the new text is compiled, so a failure leaves the part
  // with none, although the stored text is still the last good one.
  EXPECT_EQ(bgrSetDisplayFormat("[Nonsense]", 0, 1, part), -2);
  EXPECT_EQ(part->compiledFormat, nullptr);
  EXPECT_EQ(formatText(part), "#,##0.00") << "a format that does not compile is not stored";

  // The same text under another type must not take the early return, because a compiled number
  // format is of no use for dates. The text passed in is also the one being stored, so the copy
  // has to cope with its own source.
  EXPECT_EQ(bgrSetDisplayFormat(part->displayFormat.text, 4, 1, part), 0) << "its own text for a new type";
  EXPECT_EQ(part->dataType, 4);
  EXPECT_EQ(bgrSetDisplayFormat("dd/mm/yyyy", 9, 1, part), -2) << "no compiler for type 9";
  part->shObjectDelete(SH_DELETE_FREE);
}

// Each case puts a type and a text into a fresh part, drops its compiled format and lets
// bgrTextPartFormat make a new one. The text is checked afterwards because the swap is written
// back to the part: type 5 with "[General]" ends as "[TIME]".
TEST_F(DisplayFormatHolderTest, TheCompiledFormatSwapsGeneralAndTimeByDataType) {
  struct Case {
    int16_t dataType;
    const char* text;  // null: no format text
    const char* after;
  };
  const Case cases[] = {
      {5, "[General]", "[TIME]"},
      {5, "[general]", "[general]"},  // the swap compares exactly
      {5, "[TIME]", "[TIME]"},
      {3, "[TIME]", "[General]"},
      {4, "[TIME]", "[General]"},
      {2, "[TIME]", "[General]"},
      {4, "[General]", "[General]"},
      {3, nullptr, "[General]"},
      {5, nullptr, "[TIME]"},
  };
  for (const Case& c : cases) {
    BgrTextPart* part = newPart();
    part->dataType = c.dataType;
    // The fields are set directly because bgrSetDisplayFormat would compile at once and leave
    // nothing to be made on demand.
    shStringAssignText(c.text, &part->displayFormat);
    shPoolFree(heap, part->compiledFormat);
    // Cleared after the free, both to make bgrTextPartFormat compile again and to keep the
    // deletion from freeing the old pointer twice.
    part->compiledFormat = nullptr;
    EXPECT_NE(bgrTextPartFormat(part), nullptr) << c.dataType << " " << (c.text ? c.text : "(none)");
    EXPECT_EQ(formatText(part), c.after) << c.dataType << " " << (c.text ? c.text : "(none)");
    EXPECT_EQ(part->dataType, c.dataType);
    part->shObjectDelete(SH_DELETE_FREE);
  }

  // A text that is neither "[General]" nor "[TIME]" is not swapped, so the failed compile shows as
  // a null result.
  BgrTextPart* broken = newPart();
  broken->dataType = 2;
  shStringAssignText("[Nonsense]", &broken->displayFormat);
  shPoolFree(heap, broken->compiledFormat);
  broken->compiledFormat = nullptr;
  EXPECT_EQ(bgrTextPartFormat(broken), nullptr);
  broken->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(DisplayFormatHolderTest, CheckingAFormatLeavesThePartAsItWas) {
  BgrTextPart* part = newPart();
  EXPECT_EQ(bgrCheckDisplayFormat("0.00", 2, part), 1);
  EXPECT_EQ(bgrCheckDisplayFormat("[Nonsense]", 2, part), 0);
  EXPECT_EQ(bgrCheckDisplayFormat("hh:mm", 5, part), 1);
  EXPECT_EQ(bgrCheckDisplayFormat(nullptr, 2, part), 0);
  EXPECT_EQ(bgrCheckDisplayFormat("@@@", 0, part), 1) << "type 0 takes the part's: string";
  // No compiler serves type 7, so even a text that is a good number format is refused.
  EXPECT_EQ(bgrCheckDisplayFormat("0.00", 7, part), 0);
  EXPECT_EQ(part->dataType, 1);
  EXPECT_EQ(formatText(part), "[General]");
  part->shObjectDelete(SH_DELETE_FREE);
}

// The cases cover each result code. Blanks before a number are skipped, so " 7" is 7, but a blank
// after it counts as a following character, so "12 " gives -2.
TEST_F(DisplayFormatHolderTest, ParsingANumberTellsWhatWentWrong) {
  struct Case {
    const char* text;
    int result;
    double number;
  };
  const Case cases[] = {
      {"12.5", 0, 12.5}, {"-3e2", 0, -300}, {" 7", 0, 7},   {"", -1, 0},     {"abc", -1, 0},
      {"12x", -2, 0},    {"12 ", -2, 0},    {"1e999", -3, 0}, {"-1e999", -3, 0}, {nullptr, -1, 0},
  };
  for (const Case& c : cases) {
    // 99 is no expected result, so finding it again after a failure proves that the output was not
    // written.
    double number = 99;
    EXPECT_EQ(bgrParseNumber(c.text, &number), c.result) << (c.text ? c.text : "(null)");
    EXPECT_DOUBLE_EQ(number, c.result == 0 ? c.number : 99) << (c.text ? c.text : "(null)");
  }
}

TEST_F(DisplayFormatHolderTest, TheGeneralNumberTextFitsItsBuffer) {
  // The part serves only as the owner whose heap supplies the compiled format; its own format
  // plays no role.
  BgrTextPart* owner = newPart();
  char buffer[32];
  ASSERT_EQ(bgrFormatNumberGeneral(owner, buffer, sizeof buffer, 1234.5), buffer);
  EXPECT_STREQ(buffer, "1234.5");
  char small[4];
  // Four bytes hold three characters and the terminator, so "1234.5" is cut to "123" and not
  // rounded.
  ASSERT_EQ(bgrFormatNumberGeneral(owner, small, sizeof small, 1234.5), small);
  EXPECT_STREQ(small, "123");
  owner->shObjectDelete(SH_DELETE_FREE);
}

}  // namespace
