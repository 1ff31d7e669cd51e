// Monochrome cursors load with their hotspot and both masks turned top row
// first; colour, damaged and lying cursor files are refused, with the
// message the caller asked for.
#include "runtime/images/cursor_file.h"

#include <string>
#include <vector>

#include "platform/kernel/module_table.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "runtime/images/images_strings.h"
#include "runtime/images/tests/image_fixture.h"
#include "runtime/library_instance.h"

namespace {

// Checks cursor loading through the messages and masks it produces. NotedBoxes answers each
// message box with IDOK and keeps its text, while the CursorFileTest fixture registers a module
// holding the image strings and makes it the library instance, where message texts are looked up.
// Tests load a fixture or an altered copy of it and compare the cursor or the noted text. The
// byte-order test works on plain arrays and needs neither.
struct NotedBoxes : Responder {
  int messageBox(HWND, const std::string& text, const std::string&, UINT style) override {
    boxes.push_back(text);
    styles.push_back(style);
    return IDOK;
  }
  std::vector<std::string> boxes;
  std::vector<UINT> styles;
};

class CursorFileTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    ModuleDefinition definition;
    definition.name = "SHCURTST";
    definition.resources = {shImagesStringTable, shImagesStringTableCount};
    module = registerModule(definition);
    previousInstance = shSetLibraryInstance(module);
  }
  void TearDown() override {
    // The earlier instance goes back first, so the library instance does not name a module that is
    // already unregistered.
    shSetLibraryInstance(previousInstance);
    unregisterModule(module);
    ImageTest::TearDown();
  }
  HCURSOR load(const std::string& path) {
    // TRUE asks for a message box on failure.
    return shLoadCursorFile(heap, 0, 0, path.c_str(), TRUE, nullptr);
  }

  HINSTANCE module = 0;
  HINSTANCE previousInstance = 0;
  // Must stay declared before `responder`, which refers to it: members are built in this order and
  // destroyed in reverse.
  NotedBoxes noted;
  ScopedResponder responder{noted};
};

TEST_F(CursorFileTest, MasksComeTopRowFirstWithTheHotspot) {
  HCURSOR cursor = load(imageFixture("arrow.cur"));
  ASSERT_NE(cursor, 0);
  const CursorImage* image = cursorImage(cursor);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->hotX, 5);
  EXPECT_EQ(image->hotY, 7);
  ASSERT_EQ(image->width, 32);
  // 32 pixels at one bit each are 4 bytes a row, and there are 32 rows.
  ASSERT_EQ(image->xorMask.size(), 4u * 32);
  for (int row = 0; row < 32; ++row) {
    // Only the top eight rows are set, so the picture is not symmetric: masks left in the file's
    // bottom-up order would show 0xFF in rows 24 to 31 instead.
    EXPECT_EQ(image->xorMask[static_cast<std::size_t>(row * 4)], row < 8 ? 0xFF : 0x00) << row;
    EXPECT_EQ(image->andMask[static_cast<std::size_t>(row * 4 + 1)], 0xFF) << row;
    EXPECT_EQ(image->andMask[static_cast<std::size_t>(row * 4 + 2)], 0x00) << row;
  }
  EXPECT_TRUE(noted.boxes.empty());
  DestroyCursor(cursor);
}

TEST_F(CursorFileTest, ColourAndDamagedCursorsAreRefusedWithTheirMessage) {
  const std::vector<uint8_t> arrow = fixtureBytes("arrow.cur");
  // Writes `value` low byte first into a copy of the good cursor, so with(4, 40, 2) puts 40 and 0
  // into bytes 4 and 5.
  auto with = [&](std::size_t at, uint32_t value, int width) {
    std::vector<uint8_t> bytes = arrow;
    for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
  };
  // A cursor file starts with a 6-byte header, type at 2 and entry count at 4, followed by 16-byte
  // entries whose image offset lies 12 bytes in. Hence 6 + 12 for the offset of the first image.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    UINT message;
  } cases[] = {
      {"a colour cursor", fixtureBytes("colour.cur"), SH_STR_CURSOR_COLOUR},
      {"an icon file", with(2, 1, 2), SH_STR_CURSOR_NOT_VALID},
      {"more entries than the file holds", with(4, 40, 2), SH_STR_CURSOR_NOT_VALID},
      {"an entry of another size", with(6, 16, 1), SH_STR_CURSOR_NOT_VALID},
      {"an image offset past the end", with(6 + 12, 100000, 4), SH_STR_CURSOR_NOT_VALID},
      {"an image offset near the end", with(6 + 12, static_cast<uint32_t>(arrow.size() - 10), 4),
       SH_STR_CURSOR_NOT_VALID},
      {"masks cut short", std::vector<uint8_t>(arrow.begin(), arrow.end() - 1), SH_STR_CURSOR_NOT_VALID},
      {"no entries", with(4, 0, 2), SH_STR_CURSOR_NOT_VALID},
      {"only the head", std::vector<uint8_t>(arrow.begin(), arrow.begin() + 6), SH_STR_CURSOR_NOT_VALID},
  };
  for (const Case& c : cases) {
    noted.boxes.clear();
    std::string path = scratchCopy("bad.cur", c.bytes);
    EXPECT_EQ(load(path), 0) << c.what;
    char expected[200];
    LoadString(module, c.message, expected, sizeof expected);
    // The expected text is built from the same string table, with the path put in place of %s.
    std::string text(expected);
    text.replace(text.find("%s"), 2, path);
    ASSERT_EQ(noted.boxes.size(), 1u) << c.what;
    EXPECT_EQ(noted.boxes[0], text) << c.what;
  }
  noted.boxes.clear();
  // A missing file inside the allowed folder gets the "cannot open" message, not the "not valid"
  // one.
  EXPECT_EQ(load(scratch.file("missing.cur")), 0);
  ASSERT_EQ(noted.boxes.size(), 1u);
  EXPECT_NE(noted.boxes[0].find("Cannot open cursor file"), std::string::npos);
  noted.boxes.clear();
  EXPECT_EQ(shLoadCursorFile(heap, 0, 0, scratch.file("missing.cur").c_str(), FALSE, nullptr), 0);
  EXPECT_TRUE(noted.boxes.empty()) << "no message unless asked";
}

TEST_F(CursorFileTest, ByteOrderSwapsStepPastWhatTheyTurn) {
  uint8_t head[6] = {0, 0, 2, 0, 1, 0};
  // The result points just past the header, where the first entry would begin. Its 16-bit fields
  // are turned, so {2, 0} becomes {0, 2}.
  EXPECT_EQ(shSwapCursorHeader(head), head + 6);
  EXPECT_EQ(head[3], 2);
  uint8_t entry[16] = {32, 32, 0, 0, 5, 0, 7, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  // The first four fields are single bytes and stay. The two words are turned, moving the 5 to
  // index 5, then the two DWORDs are reversed: 1 2 3 4 becomes 4 3 2 1, and 5 6 7 8 ends with 5 at
  // index 15.
  EXPECT_EQ(shSwapCursorEntry(entry), entry + 16);
  EXPECT_EQ(entry[0], 32);
  EXPECT_EQ(entry[5], 5);
  EXPECT_EQ(entry[8], 4);
  EXPECT_EQ(entry[15], 5);
}

}  // namespace
