// A test-only reader of library files that checks, from the raw bytes and
// independently of the manager, everything a library promises: header and
// node fields, tree order and parent links, data chains that carry exactly
// their lengths, and a free-space bitmap that marks exactly the blocks in
// use, in a file that ends at its last used block.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CheckedEntry {
  uint32_t length = 0;         // total: comment and content
  uint16_t commentLength = 0;
  std::string data;            // comment then content
  uint32_t first = 0;
};

struct CheckedLibrary {
  std::vector<std::string> problems;
  std::vector<std::string> inOrder;  // names by tree order
  std::map<std::string, CheckedEntry> entries;
  uint32_t nodeCount = 0;
  std::string attached;
};

// Checks `bytes` as a library at `base` with nodes of `nodeSize` bytes.
CheckedLibrary checkLibrary(const std::string& bytes, uint32_t base = 0, uint32_t nodeSize = 3072,
                            bool expectTrimmed = true);
