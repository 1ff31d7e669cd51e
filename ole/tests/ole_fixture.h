// The fixture of the OLE container's tests: a settings directory of its own
// (an empty registry), a module carrying the layer's strings, the layer
// started for it with a task the test can change, and at the end the
// check that the layer's exit left nothing behind: no OLE initialisation,
// no object of the runtime and no global block.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "ole/ole_library.h"
#include "ole/ole_session.h"
#include "ole/ole_strings.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/ole/object_runtime.h"
#include "platform/shell/registry.h"

class OleLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registryReload();
    globalBlocks_ = globalLiveBlockCount();
    ModuleDefinition definition;
    definition.name = "OLETEST";
    definition.resources = ModuleResources{oleStringTable, oleStringTableCount};
    module_ = registerModule(definition);
    ASSERT_NE(module_, 0);
    ASSERT_EQ(ztoleLibInit(module_), 1);
    task() = 1;
    previousQuery_ = ztoleSetTaskQuery([] { return task(); });
  }
  void TearDown() override {
    ztoleLibExit(module_);
    ztoleSetTaskQuery(previousQuery_);
    unregisterModule(module_);
    EXPECT_EQ(oleInitializeCount(), 0);
    EXPECT_EQ(oleLiveObjects(), 0);
    EXPECT_EQ(globalLiveBlockCount(), globalBlocks_);
    registryReload();
  }

  // The task the layer sees as current.
  static HTASK& task() {
    static HTASK current = 1;
    return current;
  }

  TemporarySettingsDirectory settings_;
  HMODULE module_ = 0;

 private:
  OleTaskQuery previousQuery_ = nullptr;
  std::size_t globalBlocks_ = 0;
};
