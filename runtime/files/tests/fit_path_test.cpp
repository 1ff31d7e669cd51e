// Shortening paths with "...": a table of texts and widths in characters, and
// the fitting to a control measured with the fixed-metric test font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/files/fit_path.h"

namespace {

// Checks the shortening of texts first by a count of characters and then by the width of a real
// window. The table test calls shAbbreviatePath directly. The window test sets a font of fixed
// width, so that pixels convert to characters by a plain division and the same expected texts
// apply.
TEST(AbbreviatePathTest, PathsKeepTheirEndsAndOtherTextsBothHalves) {
  struct Case {
    const char* text;
    int count;
    const char* shortened;
  };
  // For 16 characters "c:\...\file.dll" takes 15; with 20 there is room for "\lib" too, which
  // makes 19. When both halves are kept, each gets (count - 3) / 2 characters: count 12 gives 4 +
  // 3 + 4 = 11.
  const Case cases[] = {
      {"c:\\program files\\app\\lib\\file.dll", 16, "c:\\...\\file.dll"},
      {"c:\\program files\\app\\lib\\file.dll", 20, "c:\\...\\lib\\file.dll"},
      {"c:\\program files\\app\\lib\\file.dll", 12, "...\\file.dll"},
      {"c:\\program files\\app\\lib\\file.dll", 34, "c:\\program files\\app\\lib\\file.dll"},  // fits already
      {"c:\\a\\averyveryverylongname.dll", 12, "c:\\a....dll"},  // not even the file fits: both halves
      {"\\\\server\\share\\dir\\report.gfr", 22, "\\\\...\\dir\\report.gfr"},
      {"a plain text that is far too long", 15, "a plai...o long"},
      {"c:\\one\\two", 3, "c:\\one\\two"},  // no room even for "..."
  };
  for (const Case& c : cases) {
    char text[300];
    std::strcpy(text, c.text);
    shAbbreviatePath(text, c.count);
    EXPECT_STREQ(text, c.shortened) << c.text << " in " << c.count;
    // The longer of the two limits is used because a count of 3 leaves the 10-character text
    // whole.
    EXPECT_LE(std::strlen(text), std::max<std::size_t>(static_cast<std::size_t>(c.count), std::strlen(c.shortened)));
  }
  std::string huge(400, 'x');
  char text[500];
  std::strcpy(text, huge.c_str());
  shAbbreviatePath(text, 1000);
  // The count of 1000 is held to 258, so each half gets (258 - 3) / 2 = 127 characters.
  EXPECT_EQ(std::string(text), std::string(127, 'x') + "..." + std::string(127, 'x')) << "never past 258 characters";
}

TEST(FitPathToWindowTest, TheWindowFontAndWidthDecide) {
  HWND window = CreateWindow("static", "", WS_POPUP, 0, 0, 8 * 16, 20, 0, 0, 0, nullptr);
  ASSERT_NE(window, 0);
  HFONT font = CreateFont(16, 8, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
  SendMessage(window, WM_SETFONT, static_cast<WPARAM>(font), 0);
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_EQ(client.right, 128) << "room for 16 characters of 8 pixels";

  // 33 characters need 264 pixels against 128, so the path is shortened to 15 characters, or 120
  // pixels.
  char path[] = "c:\\program files\\app\\lib\\file.dll";
  shFitPathToWindow(window, path);
  EXPECT_STREQ(path, "c:\\...\\file.dll");
  char fits[] = "c:\\app\\file.dll";
  shFitPathToWindow(window, fits);
  EXPECT_STREQ(fits, "c:\\app\\file.dll");
  char exact[] = "c:\\apps\\file.dll";  // 16 characters, exactly the width
  shFitPathToWindow(window, exact);
  EXPECT_STREQ(exact, "c:\\apps\\file.dll");
  // The window goes first, since it still refers to the font.
  DestroyWindow(window);
  DeleteObject(font);
}

}  // namespace
