// Libraries from outside: truncated files, links that loop and counts that
// lie are refused with -18 (or at open), never followed for ever or past
// the buffers.
#include <functional>

#include "files/library/tests/library_checker.h"
#include "files/library/tests/library_test_support.h"

namespace {

// Damages a sound library and checks that the manager refuses it or reports an error, and returns
// either way. The fixture builds the library through the manager, confirms it with the checker and
// hands back its bytes. The tests cut, patch or extend that string, write it to disk and run
// library calls on the result. The helpers patch and read little-endian fields and need offsets
// inside the string.
void put16(std::string& s, uint32_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
// put16 drops the bits above its two bytes, so v needs no mask: 0x7FFFFE00 is stored as 00 FE FF
// 7F.
void put32(std::string& s, uint32_t at, uint32_t v) {
  put16(s, at, v);
  put16(s, at + 2, v >> 16);
}
// The uint8_t casts matter where char is signed: a byte of 0xFE would otherwise widen to a
// negative int and set all the higher bits.
uint32_t get32(const std::string& s, uint32_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
                               static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint8_t>(s[at + 3]) << 24);
}

class HostileLibraryTest : public LibraryTest {
 protected:
  // A sound library: "m" in the root, "z" in its right child, "long" with a
  // three-block chain.
  std::string sound() {
    LibraryFile* lib = create("sound.lib");
    EXPECT_EQ(put(lib, "m", "middle"), 0);
    EXPECT_EQ(put(lib, "z", "last"), 0);
    EXPECT_EQ(put(lib, "long", std::string(1200, 'l')), 0);
    lmCloseLibrary(lib);
    std::string file = bytes("sound.lib");
    EXPECT_TRUE(checkLibrary(file).problems.empty());
    return file;
  }
  uint32_t rightChild(const std::string& file) { return get32(file, 1024 + 4 + 8); }
  uint32_t firstBlock(const std::string& file, const std::string& name) {
    return checkLibrary(file).entries.at(name).first;
  }

  // Opens the mutated file and uses it every way; true when every failure
  // was reported and nothing succeeded that should not.
  struct Outcome {
    bool opened = false;
    int found = 0, listed = 0, read = 0, written = 0;
  };
  Outcome use(const std::string& file) {
    directory.write("bad.lib", file);
    Outcome outcome;
    LibraryFile* lib = gfOpenLibrary(heap, path("bad.lib").c_str(), LM_READ_WRITE, 0, false);
    if (!lib) return outcome;
    outcome.opened = true;
    // "zz" sorts after the stored names, so tree order leads the search along right links, which
    // some cases alter.
    outcome.found = lmEntryExists(lib, "zz");
    outcome.listed = lmListEntriesWithComments(lib, ".", [](const LmListRecord*, void*) {}, nullptr);
    outcome.read = 0;
    for (const char* name : {"m", "z", "long"}) {
      std::string got = get(lib, name);
      // A failed get returns "<error " followed by the code, so the digits start at index 7. The
      // last failure wins, and 0 means that no read failed.
      if (got.rfind("<error", 0) == 0) outcome.read = std::stoi(got.substr(7));
    }
    // 2000 bytes need four blocks of at most 502, so this step has to allocate space.
    outcome.written = put(lib, "new", std::string(2000, 'n'));
    lmCloseLibrary(lib);
    return outcome;
  }
};

TEST_F(HostileLibraryTest, TruncatedLibrariesAreRefusedOrFailCleanly) {
  const std::string file = sound();
  // The header, first free-space block and root node take 1024 + 3072 = 4096 bytes, and each
  // length here falls short of that.
  for (std::size_t length : {0ul, 100ul, 600ul, 2047ul, 3000ul, 4095ul}) {
    directory.write("cut.lib", file.substr(0, length));
    EXPECT_EQ(gfOpenLibrary(heap, path("cut.lib").c_str(), LM_READ, 0, false), nullptr) << length;
  }
  // Cut inside the data: the entries that lost blocks fail, the file does not hang.
  for (std::size_t length = 4096; length < file.size(); length += 512) {
    directory.write("cut.lib", file.substr(0, length));
    LibraryFile* lib = gfOpenLibrary(heap, path("cut.lib").c_str(), LM_READ, 0, false);
    ASSERT_NE(lib, nullptr);
    for (const char* name : {"m", "z", "long"}) get(lib, name);
    // A cut may or may not remove a node, so both 0 and a negative code pass. The reads above are
    // not compared; they only have to return.
    EXPECT_EQ(lmListEntries(lib, ".", [](const LmListRecord*, void*) {}, nullptr) <= 0, true);
    lmCloseLibrary(lib);
  }
}

TEST_F(HostileLibraryTest, CyclesAndLyingCountsAreRefused) {
  const std::string file = sound();
  const uint32_t child = rightChild(file);
  ASSERT_NE(child, 0u);
  const uint32_t chain = firstBlock(file, "long");
  // In a node, offset 4 is the left link and 12 the right; in a data block, 4 is the next link.
  // Pointing the second block of "long" back at the first makes a loop, while 0 there leaves two
  // of its three blocks. refusedAtOpen marks damage that must stop the open itself; the other
  // cases must open and fail in a later call.
  struct Case {
    const char* what;
    std::function<void(std::string&)> mutate;
    bool refusedAtOpen;
  } cases[] = {
      {"a node that is its own right child", [&](std::string& f) { put32(f, child + 12, child); }, false},
      {"a node whose left child is the root", [&](std::string& f) { put32(f, child + 4, 1024); }, false},
      {"a child past the end", [&](std::string& f) { put32(f, child + 12, 0x7FFFFE00); }, false},
      {"a data chain that loops", [&](std::string& f) { put32(f, get32(f, chain + 4) + 4, chain); }, false},
      {"a chain that ends early", [&](std::string& f) { put32(f, get32(f, chain + 4) + 4, 0); }, false},
      {"an entry longer than the file", [&](std::string& f) { put32(f, 1024 + 32 + 12, 0x7FFFFFFF); }, false},
      {"a payload over 502", [&](std::string& f) { put16(f, chain + 8, 600); }, false},
      {"a free-space chain that loops", [&](std::string& f) { put32(f, 512 + 4, 512); }, false},
      {"a free-space link to a data block", [&](std::string& f) { put32(f, 512 + 4, chain); }, false},
      {"a root whose count lies", [&](std::string& f) { put16(f, 1024 + 20, 7); }, true},
      {"a root whose free bytes lie", [&](std::string& f) { put16(f, 1024 + 16, 100); }, true},
      {"a name length past the node", [&](std::string& f) { put16(f, 1024 + 32 + 22, 4000); }, true},
      {"a smallest offset into nowhere", [&](std::string& f) { put16(f, 1024 + 22, 3000); }, true},
      {"a wrong product name", [&](std::string& f) { f[4] = 'X'; }, true},
  };
  for (const Case& c : cases) {
    std::string bad = file;
    c.mutate(bad);
    Outcome outcome = use(bad);
    EXPECT_EQ(outcome.opened, !c.refusedAtOpen) << c.what;
    if (!outcome.opened) continue;
    // Which call meets the damage depends on the case, so one LM_ERR_INVALID among the four is
    // enough.
    bool failed = outcome.found == LM_ERR_INVALID || outcome.listed == LM_ERR_INVALID ||
                  outcome.read == LM_ERR_INVALID || outcome.written == LM_ERR_INVALID;
    EXPECT_TRUE(failed) << c.what << ": found " << outcome.found << " listed " << outcome.listed << " read "
                        << outcome.read << " written " << outcome.written;
  }
}

TEST_F(HostileLibraryTest, BlocksPastTheBitmapsAreNotAllocated) {
  // One bitmap block describes 4032 blocks, so 4100 extra ones carry the file past it while the
  // existing entries stay intact.
  std::string file = sound() + std::string(4100u * 512u, '\0');
  Outcome outcome = use(file);
  ASSERT_TRUE(outcome.opened);
  EXPECT_EQ(outcome.read, 0) << "reading is not affected";
  EXPECT_EQ(outcome.written, LM_ERR_FREE_CHAIN);
}

}  // namespace

