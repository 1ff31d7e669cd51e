// Tearing the control down: its windows destroyed in order, its icon and
// temporary file deleted, its record untagged and the window left without one, so
// that every later message goes to DefWindowProc. The records are the
// test's own memory, so that they can be looked at after their pool heaps
// are gone.
#include "control/events/window_destroy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "control/events/tests/handler_window_fixture.h"
#include "control/window/control_style.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/icon.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

class WindowDestroyTest : public HandlerWindowTest {
 protected:
  ~WindowDestroyTest() override { setMessageSpy({}); }

  // A zeroed record with the tag and a pool heap of its own, in a window of
  // the test control class under `owner`.
  std::unique_ptr<ReportObject> control(HWND owner) {
    auto record = std::make_unique<ReportObject>();
    std::memcpy(record->tag, REPORT_TAG, sizeof record->tag);
    record->heap = shPoolCreate(0);
    record->window = CreateWindow(kTestControlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, owner, 0, 0, nullptr);
    SetWindowLong(record->window, 0, reinterpret_cast<LONG_PTR>(record.get()));
    return record;
  }

  static HWND child(HWND owner) {
    return CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 12, owner, 0, 0, nullptr);
  }
};

TEST_F(WindowDestroyTest, TheControlsWindowsGoInOrderAndTheRecordIsLeftUntagged) {
  std::unique_ptr<ReportObject> report = control(parent);
  std::unique_ptr<ReportObject> inner = control(report->window);
  HWND window = report->window;
  report->crosstabReport = inner.get();
  report->queryEdit = child(window);
  report->queryField = child(window);
  report->listWindow = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 40, 40, window, 0, 0, nullptr);
  report->windowStyle = GFCS_DROPDOWN_CHILD;
  SetProp(window, "gfprop", static_cast<HANDLE>(1));

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "gf_destroy_test.tmp";
  std::ofstream(file) << "rows";
  const std::string name = file.string();
  report->temporaryFile = static_cast<char*>(shPoolAlloc(report->heap, name.size() + 1, 0));
  std::memcpy(report->temporaryFile, name.c_str(), name.size() + 1);

  std::vector<HWND> destroyed;
  setMessageSpy([&](const MessageEvent& event) {
    if (event.message == WM_DESTROY) destroyed.push_back(event.hwnd);
  });
  const std::vector<HWND> expected{window, report->queryEdit, report->queryField, report->listWindow, inner->window};
  DestroyWindow(window);
  setMessageSpy({});

  ASSERT_GE(destroyed.size(), expected.size());
  EXPECT_EQ(std::vector<HWND>(destroyed.begin(), destroyed.begin() + 5), expected);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the temporary file is deleted";
  EXPECT_EQ(report->tag[0], 'x');
  EXPECT_EQ(inner->tag[0], 'x') << "the crosstab's inner control went through its own tear-down";
  EXPECT_FALSE(IsWindow(window));
  // WM_NCDESTROY comes after WM_DESTROY: both controls have no record by
  // then, so it goes to DefWindowProc.
  EXPECT_EQ(std::count(withoutRecord.begin(), withoutRecord.end(), WM_NCDESTROY), 2);
  EXPECT_EQ(std::count(withoutRecord.begin(), withoutRecord.end(), WM_DESTROY), 0);
}

TEST_F(WindowDestroyTest, ChildWindowsAlreadyGoneAreLeftAlone) {
  std::unique_ptr<ReportObject> report = control(parent);
  HWND window = report->window;
  report->queryEdit = child(window);
  report->listWindow = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 40, 40, window, 0, 0, nullptr);
  DestroyWindow(report->queryEdit);
  DestroyWindow(report->listWindow);
  DestroyWindow(window);
  EXPECT_EQ(report->tag[0], 'x');
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowDestroyTest, TheIconOfTheRecordIsDestroyed) {
  static const std::string line(32, 'R');
  static std::array<const char*, 32> picture;
  picture.fill(line.c_str());
  const auto module = static_cast<HINSTANCE>(0x5A5A);
  registerIconResource(module, MAKEINTRESOURCE(1), picture.data());
  std::unique_ptr<ReportObject> report = control(parent);
  HICON icon = LoadIcon(module, MAKEINTRESOURCE(1));
  ASSERT_NE(icon, 0);
  report->icon = icon;
  DestroyWindow(report->window);
  EXPECT_EQ(report->icon, 0);
  EXPECT_FALSE(DestroyIcon(icon)) << "already destroyed";
}

}  // namespace
