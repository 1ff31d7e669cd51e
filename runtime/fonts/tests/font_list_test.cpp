// The font-picker toolkit: the screen's faces listed with Arial current,
// combo and list boxes filled, point sizes of scalable and raster faces.
#include "runtime/fonts/font_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/tests/pool_fixture.h"

namespace {

class FontListTest : public PoolTest {
 protected:
  // Reads a box's items back in index order; `combo` picks the CB_ or LB_ messages, which are
  // numbered differently for the two window classes. The buffer has room for a face name, and so
  // for a point size too.
  std::vector<std::string> items(HWND box, bool combo) {
    std::vector<std::string> texts;
    int count = static_cast<int>(SendMessage(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[LF_FACESIZE] = {};
      SendMessage(box, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.push_back(text);
    }
    return texts;
  }
};

// Follows one list through its whole life: creation, lookup, filling both kinds of box, and
// release. The steps depend on each other, because each lookup moves the list's current face.
TEST_F(FontListTest, ScreenFacesFillBoxesAndSizes) {
  FontList* list = shFontListCreate(heap, tag, 7, 16, SH_FONTS_SCREEN);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->current, nullptr);
  EXPECT_STREQ(list->current->face, "Arial");
  EXPECT_EQ(list->current->kind, 't');
  EXPECT_TRUE(list->current->scalable);
  EXPECT_EQ(list->callerValue, 7);
  // The capitals check that the lookup ignores case. It also makes this face current, so Arial is
  // looked up again before the combo box is filled and its selection checked.
  FontNode* system = shFontListFind(list, "SYSTEM");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->kind, 0) << "a raster screen face";
  EXPECT_FALSE(system->scalable);

  HWND combo = CreateWindow("ComboBox", "", CBS_DROPDOWN, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND sizes = CreateWindow("ListBox", "", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
  shFontListFind(list, "Arial");
  shFontListFill(list, combo);
  ASSERT_NE(combo, 0);
  std::vector<std::string> faces = items(combo, true);
  ASSERT_EQ(faces.size(), list->count);
  EXPECT_EQ(faces[static_cast<std::size_t>(SendMessage(combo, CB_GETCURSEL, 0, 0))], "Arial");

  // The window text stands for the size chosen earlier. Filling should select it again: 12 follows
  // 8, 9, 10 and 11, so its index is 4.
  SetWindowText(sizes, "12");
  shFontSizeFill(list, "arial", sizes);
  EXPECT_EQ(items(sizes, false), (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20",
                                                          "22", "24", "26", "28", "36", "48", "72"}));
  EXPECT_EQ(SendMessage(sizes, LB_GETCURSEL, 0, 0), 4);

  shFontSizeFill(list, "MS Sans Serif", sizes);
  std::vector<std::string> raster = items(sizes, false);
  ASSERT_FALSE(raster.empty());
  // The raster sizes depend on the device, so only their order is checked; the strict comparison
  // also rules out duplicates.
  for (std::size_t i = 1; i < raster.size(); ++i) EXPECT_LT(std::stoi(raster[i - 1]), std::stoi(raster[i]));
  // Asking for the sizes of a named face has made that face current.
  EXPECT_STREQ(list->current->face, "MS Sans Serif");

  shComboSelectPrefix(combo, "Cour");
  char selected[LF_FACESIZE] = {};
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(SendMessage(combo, CB_GETCURSEL, 0, 0)),
              reinterpret_cast<LPARAM>(selected));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // leaves open which face beginning with "Cour" was selected.
  EXPECT_EQ(std::string(selected).rfind("Cour", 0), 0u);
  EXPECT_EQ(shComboFindExact(combo, "no such face"), CB_ERR);

  DestroyWindow(combo);
  DestroyWindow(sizes);
  shFontListFree(list);
  // Freeing the list must return its nodes as well as the list itself to the pool.
  EXPECT_EQ(livePieces(), 0u);
}

// Covers a negative value, zero and a duplicate, which must appear twice in the result.
TEST(SortShortsTest, Ascending) {
  int16_t values[] = {12, -3, 72, 8, 8, 0};
  shSortShorts(values, 6);
  EXPECT_EQ(std::vector<int16_t>(values, values + 6), (std::vector<int16_t>{-3, 0, 8, 8, 12, 72}));
}

}  // namespace
