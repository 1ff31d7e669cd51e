// The library's start-up and shutdown run their steps in their fixed order,
// the image-browser class living between them; and the not-supported box.
#include "runtime/objects/library_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/module_table.h"
#include "platform/responder.h"
#include "platform/user/user.h"
#include "runtime/library_instance.h"
#include "runtime/objects/objects_strings.h"

namespace {

// The steps' notes in the order they ran; SetUp empties the list for each test.
std::vector<std::string> gCalls;
// At namespace scope because the step lambdas capture nothing and note still has to reach it.
HINSTANCE gInstance = 0;

// Notes a step, and whether the image-browser class and the library's
// instance were there when it ran.
void note(const std::string& step) {
  WNDCLASS wndClass;
  bool registered = GetClassInfo(gInstance, SH_IMAGE_BROWSER_CLASS, &wndClass);
  gCalls.push_back(step + (registered ? " +class" : " -class") +
                   (shGetLibraryInstance() == gInstance ? " +instance" : " -instance"));
}

class LibraryStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleDefinition definition;
    definition.name = "SHLIBTST";
    definition.resources = {shObjectsStringTable, shObjectsStringTableCount};
    gInstance = registerModule(definition);
    ASSERT_NE(gInstance, 0);
    // Starts from 0 so that a "+instance" in the notes proves shLibInit stored the handle before
    // its first step ran.
    previousInstance = shSetLibraryInstance(0);
    // A copy, since the tests overwrite the shared step table in place; TearDown puts it back.
    savedSteps = shLibSteps();
    gCalls.clear();
  }
  void TearDown() override {
    shLibSteps() = savedSteps;
    // The previous instance is restored before the module goes, so the library is not left holding
    // the handle of an unregistered module.
    shSetLibraryInstance(previousInstance);
    unregisterModule(gInstance);
  }

  HINSTANCE previousInstance = 0;
  ShLibSteps savedSteps;
};

TEST_F(LibraryStartTest, StepsRunInTheirOrder) {
  shLibSteps().loadLocale = [] { note("locale"); };
  shLibSteps().registerEditMaskClasses = [] {
    note("edit-mask classes");
    // An arbitrary answer that shLibInit must hand back; it differs from the 1 returned when no
    // such step is installed.
    return 7;
  };
  shLibSteps().freeImageLibraries = [] { note("image libraries"); };
  shLibSteps().unregisterEditMaskClasses = [](int arg) { note("edit-mask classes gone " + std::to_string(arg)); };

  EXPECT_EQ(shLibInit(gInstance), 7);
  WNDCLASS wndClass;
  ASSERT_TRUE(GetClassInfo(gInstance, SH_IMAGE_BROWSER_CLASS, &wndClass));
  EXPECT_EQ(wndClass.style, CS_GLOBALCLASS);
  EXPECT_EQ(wndClass.hbrBackground, 16);
  EXPECT_EQ(wndClass.hCursor, LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(wndClass.cbClsExtra, 0);
  EXPECT_EQ(wndClass.cbWndExtra, 0);

  // The 3 has to arrive as the argument of the last step, which notes it as "gone 3".
  shLibTerm(3);
  // The class is there for both start-up steps and while the image libraries are freed, but gone
  // before the edit-mask classes are. The instance remains set through the last step.
  EXPECT_EQ(gCalls, (std::vector<std::string>{
                        "locale +class +instance",
                        "edit-mask classes +class +instance",
                        "image libraries +class +instance",
                        "edit-mask classes gone 3 -class +instance",
                    }));
}

TEST_F(LibraryStartTest, StepsNotInstalledAreSkipped) {
  // Value-initialising the table removes every step, so start-up and shutdown have to manage with
  // none.
  shLibSteps() = ShLibSteps{};
  EXPECT_EQ(shLibInit(gInstance), 1);
  EXPECT_EQ(shGetLibraryInstance(), gInstance);
  shLibTerm(0);
  WNDCLASS wndClass;
  EXPECT_FALSE(GetClassInfo(gInstance, SH_IMAGE_BROWSER_CLASS, &wndClass));
}

// Beeps and boxes go into one list, so the test checks their order as well as their contents.
class RecordingUser : public Responder {
 public:
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
    events.push_back("box " + std::to_string(owner) + " [" + text + "] [" + caption + "] " + std::to_string(style));
    return IDOK;
  }
  void beep(UINT type) override { events.push_back("beep " + std::to_string(type)); }
  std::vector<std::string> events;
};

TEST_F(LibraryStartTest, NotSupportedBoxBeepsThenShowsTheReleaseMessage) {
  RecordingUser user;
  // Declared after the recorder, so it is destroyed before the object it was given.
  ScopedResponder scoped(user);
  // SetUp left the instance at 0 and this test does not call shLibInit, so the handle is set
  // directly.
  shSetLibraryInstance(gInstance);
  EXPECT_EQ(shNotSupportedBox(0), IDOK);
  EXPECT_EQ(user.events, (std::vector<std::string>{
                             "beep 0",
                             "box 0 [This function is not supported in this release.] [Release 6.0] " +
                                 std::to_string(MB_OK | MB_ICONHAND),
                         }));
}

}  // namespace
