// The fixture of the object runtime's tests: a settings directory of its own
// (so the registry starts empty), the libraries initialised for the test,
// and, when it ends, the check that nothing leaked: no object of the
// runtime, no task-allocator block, no global block and no server library.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/task_allocator.h"
#include "platform/policy/untrusted_content.h"
#include "platform/shell/registry.h"

class ObjectRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registryReload();
    globalBlocks_ = globalLiveBlockCount();
    allocatorBlocks_ = taskAllocatorLiveBlocks();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
  }
  void TearDown() override {
    OleUninitialize();
    untrustedAllowOleObjects(false);
    EXPECT_EQ(oleInitializeCount(), 0);
    EXPECT_EQ(oleLiveObjects(), 0);
    EXPECT_EQ(oleLoadedServers(), 0);
    EXPECT_EQ(compoundLiveDocuments(), 0);
    EXPECT_EQ(taskAllocatorLiveBlocks(), allocatorBlocks_);
    EXPECT_EQ(globalLiveBlockCount(), globalBlocks_);
    registryReload();
  }

  // Sets HKEY_CLASSES_ROOT\`key` to `value`.
  static void setKey(const std::string& key, const std::string& value) {
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0), ERROR_SUCCESS);
  }

  TemporarySettingsDirectory settings_;
  TemporaryDirectory files_;

 private:
  std::size_t globalBlocks_ = 0;
  std::size_t allocatorBlocks_ = 0;
};

// A text handed out in task-allocator memory, taken and freed.
inline std::string takeText(char* text) {
  std::string copy = text != nullptr ? text : "<null>";
  taskAllocatorFree(text);
  return copy;
}
