// TaskFindHandle describes the one task by its module name and instance.
#include <gtest/gtest.h>

#include "platform/kernel/task.h"
#include "platform/toolhelp/toolhelp.h"

namespace {

// Registers a module name and two handles for the current task, then checks that a lookup by task
// handle returns them and that a wrong handle or entry size is refused.
TEST(ToolhelpTest, TheCurrentTaskIsFoundByItsHandle) {
  setCurrentTaskModule("msaccess2", 0x1D, 0x1E);
  TASKENTRY entry{};
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(TaskFindHandle(&entry, GetCurrentTask()));
  EXPECT_STREQ(entry.szModule, "MSACCESS") << "module names are upper case, eight characters at most";
  EXPECT_EQ(entry.hInst, 0x1D);
  EXPECT_EQ(entry.hModule, 0x1E);
  EXPECT_EQ(entry.hTask, GetCurrentTask());
  EXPECT_FALSE(TaskFindHandle(&entry, static_cast<HTASK>(GetCurrentTask() + 1)));
  // Too small for a TASKENTRY, so even the right handle fails.
  entry.dwSize = 4;
  EXPECT_FALSE(TaskFindHandle(&entry, GetCurrentTask()));
}

}  // namespace
