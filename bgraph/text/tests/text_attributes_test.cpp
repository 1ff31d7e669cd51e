// A text part as a graph part and as the property interface sees it: its
// attribute set shared with its owner, its attributes read and written,
// its label expression; and the default printer's device context.
#include "bgraph/text/text_attributes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/text/default_printer.h"
#include "bgraph/text/tests/text_part_fixture.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

using TextAttributesTest = TextPartTest;

// A part made under an owner points at the owner's attribute set until its first change, which
// gives it a set of its own. The test follows the pointer through that change and then through a
// copy of the part.
TEST_F(TextAttributesTest, ATextPartSharesItsOwnersSetUntilItChangesIt) {
  TestPart owner(heap, tag, 1);
  owner.context = context;
  owner.attributes = bgrAllocLike<BgrAttributes>(context, context, RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), 0);
  // The set belongs to the owner alone; the part made from it must show 0 here, or two parts would
  // claim the same set.
  owner.ownsAttributes = 1;
  auto* part = shObjectNew<BgrTextPart>(heap, tag, &owner);
  parts.push_back(part);
  EXPECT_EQ(part->partKind(), BGR_PART_KIND_TEXT);
  EXPECT_EQ(part->attributes, owner.attributes);
  EXPECT_EQ(part->context, context);
  EXPECT_EQ(part->ownsAttributes, 0);

  BgrTextAttributes attributes;
  // All attributes are read first because the setter takes the whole structure: only the
  // foreground differs when it is written back.
  bgrGetTextAttributes(&attributes, part);
  attributes.foreColor = RGB(9, 9, 9);
  bgrSetTextAttributes(&attributes, 0, part);
  EXPECT_NE(part->attributes, owner.attributes) << "made private before the change";
  // The owner keeps its old colour, which a change made in the shared set would have altered too.
  EXPECT_EQ(bgrBrushColor(owner.attributes->fore), RGB(1, 1, 1));
  EXPECT_EQ(bgrBrushColor(part->attributes->fore), RGB(9, 9, 9));

  // The copy gets the owner as well, yet must take the colours of the part it is copied from, not
  // those of the owner.
  auto* copy = shObjectNew<BgrTextPart>(heap, tag, *part, &owner);
  parts.push_back(copy);
  EXPECT_NE(copy->attributes, part->attributes) << "a private set is copied";
  EXPECT_EQ(bgrBrushColor(copy->attributes->fore), RGB(9, 9, 9));
}

TEST_F(TextAttributesTest, ReadingAndWritingTheAttributes) {
  // Height 24 and an escapement of 450, which GDI counts in tenths of a degree, so the text is
  // turned by 45 degrees.
  BgrTextPart* part = testPart(24, 450);
  giveColors(part, context, RGB(10, 20, 30), RGB(40, 50, 60));
  bgrPartSetPattern(3, part);
  shStringAssignText("label text", &part->labelExpression);

  BgrTextAttributes attributes;
  // A marker value: the getter must leave this field as the caller set it.
  attributes.reserved = 77;
  EXPECT_EQ(bgrGetTextAttributes(&attributes, part), 0);
  EXPECT_EQ(attributes.reserved, 77u);
  EXPECT_EQ(attributes.foreColor, RGB(10, 20, 30));
  EXPECT_EQ(attributes.backColor, RGB(40, 50, 60));
  EXPECT_EQ(attributes.pattern, 3);
  EXPECT_EQ(attributes.font.lfHeight, 24);
  EXPECT_EQ(attributes.font.lfEscapement, 450);
  EXPECT_STREQ(attributes.formatText, "[General]");
  EXPECT_STREQ(attributes.labelExpression, "label text");

  // The height of an auto-sized font is computed to fit, so the getter reports 0 while the part
  // keeps its 24.
  part->autoSize = 1;
  bgrGetTextAttributes(&attributes, part);
  EXPECT_EQ(attributes.font.lfHeight, 0) << "an auto-sized font's height is the graph's";
  EXPECT_EQ(part->logFont.lfHeight, 24);

  struct AlignmentCase {
    int16_t given, kept;
  };
  // Only 0, 1 and 2 are alignments; a value on either side of that range, such as 3 or -1, is
  // stored as 0.
  for (const AlignmentCase& c : {AlignmentCase{1, 1}, AlignmentCase{2, 2}, AlignmentCase{3, 0},
                                 AlignmentCase{-1, 0}}) {
    attributes.alignment = c.given;
    bgrSetTextAttributes(&attributes, 0, part);
    EXPECT_EQ(part->alignment, c.kept) << c.given;
  }

  attributes.formatText = "0.00";
  attributes.labelExpression = "other";
  attributes.backColor = RGB(7, 7, 7);
  attributes.pattern = 2;
  // The type goes in together with the text, so "0.00" is compiled as a number format and the part
  // changes from string to number.
  EXPECT_EQ(bgrSetTextAttributes(&attributes, 2, part), 0);
  EXPECT_EQ(part->dataType, 2);
  EXPECT_STREQ(part->displayFormat.text, "0.00");
  EXPECT_STREQ(part->labelExpression.text, "other");
  EXPECT_EQ(bgrPartBackColor(part), RGB(7, 7, 7));
  EXPECT_EQ(bgrPartPattern(part), 2);
}

TEST_F(TextAttributesTest, TheLabelExpression) {
  BgrTextPart* part = testPart();
  EXPECT_EQ(bgrSetLabelExpression(nullptr, part), -1);
  EXPECT_EQ(bgrSetLabelExpression("a + b", part), 0);
  EXPECT_STREQ(part->labelExpression.text, "a + b");
  // Passing the part its own text is reported as 1, apart from the 0 of a real change, as
  // bgrSetDisplayFormat does.
  EXPECT_EQ(bgrSetLabelExpression(part->labelExpression.text, part), 1) << "its own text";
}

TEST_F(TextAttributesTest, TheDefaultPrinterIsOpenedFromTheSettings) {
  // Has to run before the printer is installed, while the settings still lack a device entry.
  EXPECT_EQ(bgrDefaultPrinterDC(), static_cast<HDC>(0)) << "no device entry";
  ASSERT_TRUE(installDefaultPrinter("LPT1:"));
  HDC printer = bgrDefaultPrinterDC();
  ASSERT_NE(printer, static_cast<HDC>(0));
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  // The caller owns the device context it is given and must delete it.
  DeleteDC(printer);

  // A device entry reads name, driver, port; with only two of the three there is nowhere to print
  // to.
  WriteProfileString("windows", "device", "Printer,Driver");
  EXPECT_EQ(bgrDefaultPrinterDC(), static_cast<HDC>(0)) << "an entry short of its port";
}

// A port longer than a fixed buffer is where the document lands, not a
// folder named by its first part.
TEST_F(TextAttributesTest, TheDefaultPrinterWritesToALongPortWhole) {
  TemporaryDirectory scratch;
  // The folder name alone has 120 characters, so a port cut to a short buffer would name a
  // different place.
  const std::filesystem::path deep = std::filesystem::path(scratch.path()) / std::string(120, 'p');
  std::filesystem::create_directories(deep);
  // The closing slash makes the port a folder, in which the document gets a file named after its
  // title.
  ASSERT_TRUE(installDefaultPrinter((deep.string() + "/").c_str()));
  HDC printer = bgrDefaultPrinterDC();
  ASSERT_NE(printer, static_cast<HDC>(0));
  // The 5 is the length of "Graph". The escapes must come in this order: start the document, end
  // its page, end the document.
  ASSERT_GT(Escape(printer, STARTDOC, 5, "Graph", nullptr), 0);
  EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  // Checked only after the document has ended and the context is gone, when the file must be
  // complete.
  EXPECT_TRUE(std::filesystem::exists(deep / "Graph.pdf"));
}

}  // namespace
