// The dialogs' support: the data block in a window, the preview redraw and
// its message to the parent, centring, help without its library, the
// invalid-entry message with a long entry, hints, and the child-window
// callback that leaves static children alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgraph/model/dialogs/dialog_support.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/legend/legend.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"

namespace {

// Runs the dialog support functions on real windows and a real graph, with message boxes caught
// instead of shown. Boxes records the owner, text and caption of each box and answers OK, so a
// test can go on without a user and then compare what was said. The DialogSupport fixture adds a
// parent window and a child dialog of its own window class to the graph and heap it gets from
// GraphTest.
struct Boxes : Responder {
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT) override {
    shown.push_back({owner, text, caption});
    return IDOK;
  }
  struct Shown {
    HWND owner;
    std::string text, caption;
  };
  std::vector<Shown> shown;
};

class DialogSupport : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    WNDCLASS kind{};
    kind.lpfnWndProc = DefWindowProc;
    // The block's pointer is kept at offset 8, so 16 extra bytes leave 8 for it; a class with
    // fewer could not hold a 64-bit pointer there.
    kind.cbWndExtra = 16;
    kind.lpszClassName = "GraphTestDialog";
    RegisterClass(&kind);
    parent = CreateWindow("static", "parent", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr);
    dialog = CreateWindow("GraphTestDialog", "dialog", WS_CHILD, 0, 0, 200, 100, parent, 0, 0, nullptr);
  }
  void TearDown() override {
    // Destroying the parent takes the child dialog with it, and the class can be unregistered only
    // once no window of it is left.
    DestroyWindow(parent);
    UnregisterClass("GraphTestDialog", 0);
    GraphTest::TearDown();
  }
  HWND parent = 0, dialog = 0;
};

TEST_F(DialogSupport, TheDataBlockLivesInTheWindowAndTheOwnersHeap) {
  EXPECT_EQ(bgrDialogPreviewChanged(dialog, 1), -1) << "no block yet";
  EXPECT_EQ(bgrDialogRedrawPreview(dialog), -1);
  // Counted before the block is made, so that the equal count at the end proves the block went
  // back to the heap and the legend that owns it was not deleted along with it.
  const uint32_t pieces = heap->livePieces;
  BgrDialogData* data = bgrDialogDataCreate(dialog, graph->legend);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(bgrDialogData(dialog), data);
  EXPECT_EQ(data->owner, static_cast<ShObject*>(graph->legend));
  // The new block is zero-filled, so its graph is null until the test sets it.
  EXPECT_EQ(bgrDialogPreviewChanged(dialog, 1), -2) << "no graph";
  data->graph = graph;
  // Construction leaves the flag at 1; clearing it makes sure the 1 seen below comes from the
  // call.
  graph->changed = 0;
  EXPECT_EQ(bgrDialogPreviewChanged(dialog, 1), 0);
  EXPECT_EQ(graph->changed, 1);
  EXPECT_EQ(bgrDialogRedrawPreview(dialog), 0);
  EXPECT_EQ(bgrDialogDataFree(dialog), 0);
  EXPECT_EQ(bgrDialogData(dialog), nullptr);
  EXPECT_EQ(heap->livePieces, pieces);
}

TEST_F(DialogSupport, CentringKeepsTheSize) {
  HWND top = CreateWindow("static", "top", WS_POPUP, 3, 4, 100, 60, 0, 0, 0, nullptr);
  bgrCentreWindow(top);
  RECT frame{};
  GetWindowRect(top, &frame);
  EXPECT_EQ(frame.right - frame.left, 100);
  // Half of what the window leaves free goes on each side: on a screen 1920 wide, a width of 100
  // gives a left edge of 910.
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - 100) / 2);
  EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - 60) / 2);
  DestroyWindow(top);
}

TEST_F(DialogSupport, MessagesForHelpAndInvalidEntriesReachTheUser) {
  Boxes boxes;
  ScopedResponder scope(boxes);
  // Relies on the help library not being in the test program's directory; the load then fails, one
  // box reports it and the result is 0.
  EXPECT_EQ(bgrDialogHelp(7, 12), 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error loading ZTSYS.DLL");
  EXPECT_EQ(boxes.shown[0].caption, "Library Load");

  // An entry this long would be cut by a fixed buffer of ordinary size, so it shows that the
  // message takes the control's full text.
  const std::string longEntry(3000, 'x');
  // For a child window the menu argument is the control's id, by which bgrEntryNotValid finds the
  // edit.
  HWND edit = CreateWindow("edit", longEntry.c_str(), WS_CHILD, 0, 0, 50, 20, dialog, static_cast<HMENU>(1527), 0,
                           nullptr);
  EXPECT_EQ(bgrEntryNotValid(dialog, 1527), 0);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "Entry '" + longEntry + "' not valid!") << "the whole entry, no hint string";
  EXPECT_EQ(boxes.shown[1].caption, "Graph");
  EXPECT_EQ(boxes.shown[1].owner, dialog);
  DestroyWindow(edit);

  char hint[16];
  // Control 1527 has a hint assigned but its string cannot be loaded, giving -2; control 42 has
  // none assigned, giving 1. Neither is reached when the size is 0.
  EXPECT_EQ(bgrEntryHint(1527, hint, sizeof hint), -2) << "the hint strings are absent";
  EXPECT_EQ(bgrEntryHint(42, hint, sizeof hint), 1);
  EXPECT_EQ(bgrEntryHint(1527, hint, 0), -1);
  EXPECT_EQ(bgrSaveFileDialog(dialog, nullptr, 1, 2), 0);
}

TEST_F(DialogSupport, TheChildCallbackLeavesStaticChildrenAlone) {
  // The capital S checks that the class comparison ignores case.
  HWND label = CreateWindow("Static", "label", WS_CHILD, 0, 0, 10, 10, dialog, 0, 0, nullptr);
  HWND button = CreateWindow("button", "ok", WS_CHILD, 0, 0, 10, 10, dialog, 0, 0, nullptr);
  // The callback is called directly, one window at a time; its result of 1 is what keeps a
  // child-window enumeration going.
  EXPECT_EQ(BGR_ENABLECHILDWINDOWPROC(label, 0), 1);
  EXPECT_EQ(BGR_ENABLECHILDWINDOWPROC(button, 0), 1);
  EXPECT_TRUE(IsWindowEnabled(label));
  EXPECT_FALSE(IsWindowEnabled(button));
  BGR_ENABLECHILDWINDOWPROC(button, 1);
  EXPECT_TRUE(IsWindowEnabled(button));
}

}  // namespace
