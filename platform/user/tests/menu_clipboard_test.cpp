// Menus built and tracked (the responder picks; the owner gets the command
// posted), the clipboard's ownership of its data (freed and deleted when it
// is emptied), and the recorded help requests.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/responder.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs/help.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Drives menus, the clipboard and help requests without a user or a display. A scripted responder
// stands in for the user's choice from a menu, and a MessageRecorder compares the messages a
// window receives with an expected list. For the clipboard, the tests keep handles they have given
// away and query them afterwards to learn whether the data were freed. Clipboard contents and help
// requests outlast a single test, so the tests that depend on a fresh start clear them first.
constexpr MessageKind Sent = MessageKind::Sent;
constexpr MessageKind Posted = MessageKind::Posted;

// Answers the menu with a preset command; 0 stands for choosing nothing. It also notes the item
// count, which proves that the tracked pop-up reached it.
struct MenuPicker : Responder {
  UINT pick = 0;
  int itemsSeen = 0;
  UINT popupMenu(HWND, HMENU menu, POINT) override {
    itemsSeen = GetMenuItemCount(menu);
    return pick;
  }
};

// The bar's only entry is the pop-up, so GetSubMenu finds it at position 0. The separator counts
// as an item, which makes three.
const MenuTemplate contextMenu = {
    {MF_POPUP, 0, "Context", {
        {MF_STRING, 20, "Save Rows As...", {}},
        {MF_SEPARATOR, 0, "", {}},
        {MF_STRING, 21, "Print...", {}},
    }},
};

TEST(MenuTest, TrackPopupMenuPostsTheChosenCommand) {
  HWND owner = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // Clears out messages left from creating the window, before a recorder starts.
  pumpPendingMessages();
  registerMenuResource(0x61, MAKEINTRESOURCE(28), contextMenu);
  HMENU bar = LoadMenu(0x61, MAKEINTRESOURCE(28));
  ASSERT_NE(bar, 0);
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_NE(popup, 0);
  EXPECT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(GetMenuItemID(popup, 1), 0u) << "a separator";
  char text[32];
  // The length returned leaves out the terminating zero: "Print..." has 8 characters.
  EXPECT_EQ(GetMenuString(popup, 21, text, sizeof text, MF_BYCOMMAND), 8);
  EXPECT_STREQ(text, "Print...");

  struct Case {
    UINT pick;
    UINT enableState;
    bool posted;
  };
  // Only an enabled item of the menu leads to a command: a grayed 21, no choice (0) and an id the
  // menu lacks (99) post nothing.
  const Case cases[] = {{21, MF_ENABLED, true}, {21, MF_GRAYED, false}, {0, MF_ENABLED, false}, {99, MF_ENABLED, false}};
  for (const Case& c : cases) {
    MenuPicker responder;
    responder.pick = c.pick;
    ScopedResponder scope(responder);
    // Called on the bar although item 21 is in its pop-up: a search by command goes down into the
    // pop-ups.
    EnableMenuItem(bar, 21, MF_BYCOMMAND | c.enableState);
    MessageRecorder recorder;
    recorder.name(owner, "owner");
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 40, 50, 0, owner, nullptr));
    // The command is posted, not sent, so it arrives only once the queue is pumped.
    pumpPendingMessages();
    // These are sent whatever is picked. The last one, with 0xFFFF and no menu, is the notice that
    // the menu has closed.
    std::vector<ExpectedMessage> expected = {
        {"owner", WM_INITMENU, Sent, popup},
        {"owner", WM_INITMENUPOPUP, Sent, popup},
        {"owner", WM_MENUSELECT, Sent, 0, MAKELPARAM(0xFFFF, 0)},
    };
    if (c.posted) expected.push_back({"owner", WM_COMMAND, Posted, 21, 0});
    EXPECT_EQ(recorder.compare(expected), "") << c.pick << " " << c.enableState;
    EXPECT_EQ(responder.itemsSeen, 3);
  }
  // EnableMenuItem returns the state before the call. The last case left item 21 enabled, so the
  // two calls return enabled, then grayed; an unknown id gives 0xFFFFFFFF.
  EXPECT_EQ(EnableMenuItem(bar, 21, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(bar, 21, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(bar, 77, MF_BYCOMMAND), 0xFFFFFFFF);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(popup)) << "a menu takes its pop-ups with it";
  // With FALSE the window's own system menu is returned, the same handle on each call, and it
  // lives as long as the window.
  HMENU system = GetSystemMenu(owner, FALSE);
  EXPECT_EQ(EnableMenuItem(system, 0xF060, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetSystemMenu(owner, FALSE), system);
  DestroyWindow(owner);
  EXPECT_FALSE(IsMenu(system));
}

// Copies the text while the block is locked, since the pointer counts only until the unlock. The
// block must hold zero-terminated text.
std::string readText(HGLOBAL block) {
  std::string text = static_cast<const char*>(GlobalLock(block));
  GlobalUnlock(block);
  return text;
}

// Makes a movable block, as the clipboard requires, with one byte more for the terminating zero.
// Once SetClipboardData accepts the block, it belongs to the clipboard.
HGLOBAL textBlock(const char* text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(std::strlen(text) + 1));
  std::strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  return block;
}

TEST(ClipboardTest, OwnershipOpeningAndFormats) {
  HWND first = CreateWindow(plainWindowClass(), "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  HWND second = CreateWindow(plainWindowClass(), "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, textBlock("x")), 0) << "only an open clipboard takes data";
  ASSERT_TRUE(OpenClipboard(first));
  EXPECT_FALSE(OpenClipboard(second)) << "one window at a time";
  // Emptying makes the window that opened the clipboard its owner, which is why `first` is told
  // later when its data go.
  EXPECT_TRUE(EmptyClipboard());
  HGLOBAL old = textBlock("old");
  SetClipboardData(CF_TEXT, old);
  HGLOBAL text = textBlock("rows");
  SetClipboardData(CF_TEXT, text);
  // A size of 0 shows that the handle no longer names a block.
  EXPECT_EQ(GlobalSize(old), 0u) << "replaced data are freed";
  UINT format = RegisterClipboardFormat("Embed Source");
  EXPECT_GE(format, 0xC000u);
  // Names are compared without regard to case, while the spelling registered first is the one read
  // back below.
  EXPECT_EQ(RegisterClipboardFormat("embed source"), format);
  SetClipboardData(format, textBlock("object"));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << "reading needs the clipboard open";
  char name[32];
  EXPECT_EQ(GetClipboardFormatName(format, name, sizeof name), 12);
  EXPECT_STREQ(name, "Embed Source");

  MessageRecorder recorder;
  recorder.name(first, "first");
  ASSERT_TRUE(OpenClipboard(second));
  EXPECT_EQ(readText(GetClipboardData(CF_TEXT)), "rows");
  // Enumeration starts from 0, follows the order in which the formats were set, and ends with 0.
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), format);
  EXPECT_EQ(EnumClipboardFormats(format), 0u);
  EmptyClipboard();
  EXPECT_EQ(recorder.compare({{"first", WM_DESTROYCLIPBOARD}}), "") << "the old owner hears it lost its data";
  EXPECT_EQ(GetClipboardOwner(), second);
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(GlobalSize(text), 0u);
  CloseClipboard();
  DestroyWindow(first);
  DestroyWindow(second);
}

// Gives the clipboard a bitmap, a palette and a metafile picture, which need their own delete
// calls, not just the freeing of a block.
TEST(ClipboardTest, EmptyingDeletesBitmapsPalettesAndMetafiles) {
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  LOGPALETTE logPalette{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE palette = CreatePalette(&logPalette);
  HDC recorder = CreateMetaFile(nullptr);
  Rectangle(recorder, 0, 0, 10, 10);
  HMETAFILE metafile = CloseMetaFile(recorder);
  HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
  // The block holds only the metafile's handle, so freeing the block alone would leave the
  // metafile behind.
  METAFILEPICT described{MM_ANISOTROPIC, 1000, 1000, metafile};
  std::memcpy(GlobalLock(picture), &described, sizeof described);
  GlobalUnlock(picture);
  ASSERT_TRUE(OpenClipboard(0));
  // Drops what an earlier test may have left on the clipboard.
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, bitmap);
  SetClipboardData(CF_PALETTE, palette);
  SetClipboardData(CF_METAFILEPICT, picture);
  EmptyClipboard();
  CloseClipboard();
  // Without a buffer GetObject returns the size needed for a live object, so 0 means the handle is
  // gone.
  EXPECT_EQ(GetObject(bitmap, 0, nullptr), 0) << "the bitmap is deleted";
  EXPECT_EQ(GetObject(palette, 0, nullptr), 0) << "the palette is deleted";
  EXPECT_FALSE(DeleteMetaFile(metafile)) << "the picture's metafile is deleted";
  EXPECT_EQ(GlobalSize(picture), 0u) << "and its block freed";
}

TEST(HelpTest, RequestsAreRecordedAndNothingOpens) {
  // The list of requests is shared, so it is cleared to make the count of 2 below hold.
  clearHelpRequests();
  EXPECT_TRUE(WinHelp(0, "report.hlp", HELP_CONTEXT, 4711));
  // For HELP_KEY the data argument carries a pointer to the keyword, and the record gives the text
  // back as `key`.
  EXPECT_TRUE(WinHelp(0, "report.hlp", HELP_KEY, reinterpret_cast<uintptr_t>("Save As")));
  ASSERT_EQ(helpRequests().size(), 2u);
  EXPECT_EQ(helpRequests()[0].data, 4711u);
  EXPECT_EQ(helpRequests()[1].key, "Save As");
  EXPECT_EQ(helpRequests()[1].file, "report.hlp");
}

}  // namespace
