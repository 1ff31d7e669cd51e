// The engine module's joined string table: each folder adds its own table,
// so a number two folders both claim would make one of their messages
// unreachable.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/engine_module.h"

namespace {

TEST(EngineModuleTest, NoStringNumberIsClaimedTwice) {
  const ModuleResources& resources = gfEngineResources();
  ASSERT_GT(resources.stringCount, 0u);
  std::map<unsigned, std::string> seen;
  for (unsigned long i = 0; i < resources.stringCount; ++i) {
    const StringResource& entry = resources.strings[i];
    auto [place, added] = seen.emplace(entry.id, entry.text);
    EXPECT_TRUE(added) << "string " << entry.id << " is both \"" << place->second << "\" and \"" << entry.text << "\"";
  }
}

}  // namespace
