// The directory tree, bitmap and data chains under many insertions,
// deletions and renames, checked from the raw file after every phase.
#include <algorithm>
#include <map>
#include <random>

#include "files/library/tests/library_checker.h"
#include "files/library/tests/library_test_support.h"

namespace {

// Puts a library file through inserts, deletes, renames and reopening, and compares it with a
// std::map that receives the same changes. Two generators supply repeatable names and contents,
// and expectConsistent parses the raw bytes of the file and holds them against the map. The
// parameterized test runs that cycle for four insertion orders. The remaining tests read or patch
// bytes at fixed offsets to pin down child links, lookups, data chains and trimming. The map must
// follow every library call, because later checks take it as the expected state.
std::string nameFor(int i) {
  // Names of different lengths, so that nodes fill unevenly.
  return "entry" + std::to_string(i * 7919 % 1000) + std::string(static_cast<std::size_t>(i % 23), 'x') + ".gfo";
}

// Lengths run from 0 to 1299 bytes, so contents need between no block and three blocks of 502
// bytes. For i = 3 this gives 111 bytes of 'd'.
std::string dataFor(int i) { return std::string(static_cast<std::size_t>(i * 37 % 1300), static_cast<char>('a' + i % 26)); }

void expectConsistent(const std::string& file, const std::map<std::string, std::string>& expected,
                      const char* phase, uint32_t nodeSize = 3072) {
  CheckedLibrary checked = checkLibrary(file, 0, nodeSize);
  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(checked.problems.empty()) << phase << ": " << checked.problems.front();
  std::vector<std::string> names;
  for (const auto& [name, data] : expected) names.push_back(name);
  // The map iterates in ascending name order, so this one comparison catches lost, leftover and
  // misplaced names alike.
  EXPECT_EQ(checked.inOrder, names) << phase;
  // A name absent from the file has already failed above; the count test keeps at() from throwing
  // for it.
  for (const auto& [name, data] : expected)
    if (checked.entries.count(name)) {
      EXPECT_EQ(checked.entries.at(name).data, data) << phase << " " << name;
    }
}

// The int parameter selects the order in which the names are inserted.
class LibraryTreeTest : public LibraryTest, public ::testing::WithParamInterface<int> {};

// Each phase works on the file the previous one left, so the library calls use ASSERT: going on
// after a failed call would let map and file drift apart.
TEST_P(LibraryTreeTest, HundredsOfNamesInsertedDeletedRenamedAndReopened) {
  std::vector<int> order(600);
  for (int i = 0; i < 600; ++i) order[static_cast<std::size_t>(i)] = i;
  std::vector<std::string> names;
  for (int i : order) names.push_back(nameFor(i));
  switch (GetParam()) {
    case 0: std::sort(names.begin(), names.end()); break;
    // Sorting through reverse iterators leaves the names in descending order.
    case 1: std::sort(names.rbegin(), names.rend()); break;
    case 2: std::shuffle(names.begin(), names.end(), std::mt19937(7)); break;
    case 3: {  // from both ends towards the middle
      std::sort(names.begin(), names.end());
      std::vector<std::string> zig;
      // Four sorted names 0 1 2 3 come out as 0 3 1 2. The inner test keeps the middle name of an
      // odd count from being added twice.
      for (std::size_t a = 0, b = names.size(); a < b;) {
        zig.push_back(names[a++]);
        if (a < b) zig.push_back(names[--b]);
      }
      names = zig;
      break;
    }
  }
  LibraryFile* lib = create("tree.lib");
  ASSERT_NE(lib, nullptr);
  std::map<std::string, std::string> expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Here i is the position in the insertion order, so a name's data depends on the parameter.
    // Two of three entries stay empty, and put makes no write call for them.
    std::string data = i % 3 == 0 ? dataFor(static_cast<int>(i)) : "";
    ASSERT_EQ(put(lib, names[i], data), 0) << names[i];
    expected[names[i]] = data;
  }
  expectConsistent(bytes("tree.lib"), expected, "after inserting");
  // Guards the test itself: with only a few nodes the later phases would hardly exercise the tree.
  EXPECT_GT(checkLibrary(bytes("tree.lib")).nodeCount, 8u);

  std::vector<std::string> doomed(names.begin(), names.end());
  std::shuffle(doomed.begin(), doomed.end(), std::mt19937(GetParam() + 11));
  doomed.resize(400);
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    ASSERT_EQ(lmDeleteLibraryEntry(lib, doomed[i].c_str()), 0) << doomed[i];
    expected.erase(doomed[i]);
    // Checks after 100, 200, 300 and 400 deletions, so the last check covers the final state with
    // 200 names left.
    if (i % 100 == 99) expectConsistent(bytes("tree.lib"), expected, "while deleting");
  }
  EXPECT_EQ(lmDeleteLibraryEntry(lib, doomed[0].c_str()), LM_ERR_NOT_FOUND);

  int renamed = 0;
  // The iterator moves on before the erase, which would invalidate it. New names start with
  // "renamed" and sort behind every "entry" name, so the 60 steps do not meet them again.
  for (auto it = expected.begin(); it != expected.end() && renamed < 60; ++renamed) {
    std::string from = it->first, data = it->second, to = "renamed" + std::to_string(renamed) + from;
    ++it;
    ASSERT_EQ(lmRenameLibraryEntry(lib, from.c_str(), to.c_str()), 0) << from;
    expected.erase(from);
    expected[to] = data;
  }
  // Renaming onto an existing name replaces that entry's data.
  auto a = expected.begin(), b = std::next(expected.begin(), 5);
  // Copies are taken because erasing from the map ends the life of what a points to.
  std::string aName = a->first, aData = a->second, bName = b->first;
  ASSERT_EQ(lmRenameLibraryEntry(lib, aName.c_str(), bName.c_str()), 0);
  expected.erase(aName);
  expected[bName] = aData;
  expectConsistent(bytes("tree.lib"), expected, "after renaming");
  ASSERT_EQ(lmCloseLibrary(lib), 0);

  // Reopening makes the following reads depend on what was stored in the file, not on state held
  // by the earlier handle.
  lib = gfOpenLibrary(heap, path("tree.lib").c_str(), LM_READ, 0, false);
  ASSERT_NE(lib, nullptr);
  for (const auto& [name, data] : expected) ASSERT_EQ(get(lib, name), data) << name;
  for (const std::string& name : doomed)
    if (!expected.count(name)) {
      EXPECT_EQ(lmEntryExists(lib, name.c_str()), LM_ERR_NOT_FOUND);
    }
  EXPECT_EQ(lmCloseLibrary(lib), 0);

  // Deleting everything leaves the file as a new library is.
  lib = gfOpenLibrary(heap, path("tree.lib").c_str(), LM_READ_WRITE, 0, false);
  for (const auto& [name, data] : expected) ASSERT_EQ(lmDeleteLibraryEntry(lib, name.c_str()), 0) << name;
  ASSERT_EQ(lmCloseLibrary(lib), 0);
  expectConsistent(bytes("tree.lib"), {}, "emptied");
  // The root node starts at 1024 and takes 3072 bytes, which together make 4096.
  EXPECT_EQ(bytes("tree.lib").size(), 4096u);
}

// These values must match the cases of the switch; a value without a case would insert in the
// order nameFor produces.
INSTANTIATE_TEST_SUITE_P(Orders, LibraryTreeTest, ::testing::Values(0, 1, 2, 3));

TEST_F(LibraryTest, SmallerNameGoesToANewLeftChildAndAnEmptiedChildIsUnlinked) {
  LibraryFile* lib = create("left.lib");
  ASSERT_EQ(put(lib, "m", "1"), 0);
  ASSERT_EQ(put(lib, "n", "2"), 0);
  std::string before = bytes("left.lib");
  ASSERT_EQ(put(lib, "a", "3"), 0);
  std::string after = bytes("left.lib");
  const uint32_t root = 1024;
  // Assembles a little-endian number; the casts to uint8_t keep bytes above 127 from being
  // sign-extended.
  auto u32 = [](const std::string& s, uint32_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
                                 static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint8_t>(s[at + 3]) << 24);
  };
  EXPECT_EQ(after.compare(root + 22, 2, before, root + 22, 2), 0) << "the root's smallest offset stays";
  uint32_t left = u32(after, root + 4);
  ASSERT_NE(left, 0u);
  // The first entry starts 32 bytes into the node and its name 24 bytes into the entry. The
  // explicit length 2 makes the terminating zero part of the comparison.
  EXPECT_EQ(after.compare(left + 32 + 24, 2, std::string("a\0", 2)), 0);
  ASSERT_EQ(lmDeleteLibraryEntry(lib, "a"), 0);
  EXPECT_EQ(u32(bytes("left.lib"), root + 4), 0u);
  EXPECT_TRUE(checkLibrary(bytes("left.lib")).problems.empty());
  lmCloseLibrary(lib);
}

// A name out of the tree's order is found only by the exhaustive lookup,
// which also stops at a child link that loops back.
TEST_F(LibraryTest, TheExhaustiveLookupFindsANameOutOfOrder) {
  LibraryFile* lib = create("order.lib");
  for (const char* name : {"m", "n", "a"}) ASSERT_EQ(put(lib, name, "x"), 0);
  ASSERT_EQ(lmCloseLibrary(lib), 0);
  std::string file = bytes("order.lib");
  const uint32_t root = 1024;
  auto u32 = [&](uint32_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8 |
                                 static_cast<uint8_t>(file[at + 2]) << 16 | static_cast<uint8_t>(file[at + 3]) << 24);
  };
  const uint32_t left = u32(root + 4);
  ASSERT_NE(left, 0u);
  ASSERT_EQ(file[left + 32 + 24], 'a');
  file[left + 32 + 24] = 'z';  // "z" now sits left of "m"
  directory.write("order.lib", file);
  lib = gfOpenLibrary(heap, path("order.lib").c_str(), LM_READ, 0, false);
  ASSERT_NE(lib, nullptr);
  // The ordered lookup follows the comparison with "m" and "n" away from the left child, so it
  // misses the patched name.
  EXPECT_EQ(lmFindEntry(lib, "z", root), 0);
  EXPECT_EQ(lmFindEntryExhaustive(lib, "z", root), 1);
  EXPECT_EQ(lib->entryNode, left);
  for (const char* name : {"m", "n"}) {
    EXPECT_EQ(lmFindEntryExhaustive(lib, name, root), 1) << name;
    EXPECT_EQ(lmFindEntry(lib, name, root), 1) << name;
  }
  EXPECT_EQ(lmFindEntryExhaustive(lib, "q", root), 0);
  EXPECT_EQ(lmFindEntryExhaustive(lib, "m", 0), 0);
  lmCloseLibrary(lib);

  // The four bytes are 0x00000400 in little-endian order, which is 1024, the root. Their length is
  // given because the literal contains zeros.
  const std::string loop = file.substr(0, left + 12) + std::string("\x00\x04\x00\x00", 4) + file.substr(left + 16);
  directory.write("loop.lib", loop);  // the left child's right link is the root
  lib = gfOpenLibrary(heap, path("loop.lib").c_str(), LM_READ, 0, false);
  ASSERT_NE(lib, nullptr);
  // An absent name forces the search through every link, so it must meet the loop and report an
  // error instead of running on.
  EXPECT_LT(lmFindEntryExhaustive(lib, "q", root), 0);
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, DataBlockBoundaryAt502Bytes) {
  LibraryFile* lib = create("chain.lib");
  ASSERT_EQ(put(lib, "full", std::string(502, 'f')), 0);
  ASSERT_EQ(put(lib, "over", std::string(503, 'o')), 0);
  CheckedLibrary checked = checkLibrary(bytes("chain.lib"));
  ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
  std::string file = bytes("chain.lib");
  auto payload = [&](uint32_t block) { return static_cast<uint8_t>(file[block + 8]) | static_cast<uint8_t>(file[block + 9]) << 8; };
  // Two bytes of the link are enough, since this file is still far shorter than 64 KB.
  auto next = [&](uint32_t block) {
    return static_cast<uint32_t>(static_cast<uint8_t>(file[block + 4]) | static_cast<uint8_t>(file[block + 5]) << 8);
  };
  uint32_t full = checked.entries["full"].first, over = checked.entries["over"].first;
  EXPECT_EQ(payload(full), 502);
  EXPECT_EQ(next(full), 0u);
  EXPECT_EQ(payload(over), 502);
  ASSERT_NE(next(over), 0u);
  // 503 bytes fill one block with 502 and leave a single byte for the second.
  EXPECT_EQ(payload(next(over)), 1);
  // A name above every name of the root goes into a new right child.
  EXPECT_EQ(file.size(), 4096u + 3 * 512 + 3072);
  // Large entries go through several cache flushes and read back whole.
  std::string big;
  for (int i = 0; i < 100000; ++i) big += static_cast<char>(i * 31 % 251);
  ASSERT_EQ(put(lib, "big", big), 0);
  EXPECT_EQ(get(lib, "big"), big);
  EXPECT_TRUE(checkLibrary(bytes("chain.lib")).problems.empty());
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, ManyBlocksGrowASecondFreeSpaceBlockAndTrimmingReleasesIt) {
  LibraryFile* lib = create("wide.lib");
  std::string huge(4100u * 502u, 'h');
  ASSERT_EQ(put(lib, "huge", huge), 0);
  CheckedLibrary checked = checkLibrary(bytes("wide.lib"));
  ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
  EXPECT_EQ(get(lib, "huge"), huge);
  ASSERT_EQ(lmDeleteLibraryEntry(lib, "huge"), 0);
  lmCloseLibrary(lib);
  checked = checkLibrary(bytes("wide.lib"));
  EXPECT_TRUE(checked.problems.empty()) << checked.problems.front();
  // Closing after the deletion must give back all the space the 4100 blocks took.
  EXPECT_EQ(bytes("wide.lib").size(), 4096u);
}

}  // namespace
