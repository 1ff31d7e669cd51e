// What a pool dump of a control holds, for the tests that look for secrets
// in it: the dump is allowed for the call alone, into a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/api/operations/api_operations.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"

// The bytes gfApiDumpPool writes for `window`; empty when it fails.
inline std::string dumpedPool(HWND window) {
  TemporaryDirectory directory;
  untrustedAllowDirectory(directory.path());
  const bool allowed = shPoolAllowDumps(true);
  const int32_t result = gfApiDumpPool(window, directory.file("pool.bin").c_str());
  shPoolAllowDumps(allowed);
  untrustedClearDirectories();
  EXPECT_EQ(result, 0);
  return result == 0 ? directory.read("pool.bin") : std::string();
}
