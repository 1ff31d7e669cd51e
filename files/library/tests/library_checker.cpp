// The test-only library consistency checker.
#include "files/library/tests/library_checker.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Walks a library's raw bytes and gathers broken rules as text, so one run can report several.
// checkLibrary tests the header, then follows the free-space blocks, the node tree with its
// entries' data chains, and the attached list. Blocks reached on the way are marked in the shared
// used vector, which exposes a block claimed twice. The bitmaps are compared with that vector
// last, because it is complete only once the walks have ended. Offsets count from the start of the
// string, block numbers from base.
struct Reader {
  const std::string& bytes;
  uint32_t base;
  uint32_t nodeSize;
  CheckedLibrary& out;
  std::vector<uint8_t> used;  // expected bits, by block number

  // Little-endian, like u16. A read past the end gives 0, which the walks take as "no link", so a
  // cut file ends a walk.
  uint32_t u32(uint32_t at) const {
    if (at + 4 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  uint16_t u16(uint32_t at) const {
    if (at + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  bool sig(uint32_t at, const char* text) const { return at + 4 <= bytes.size() && bytes.compare(at, 4, text) == 0; }
  void problem(const std::string& text) { out.problems.push_back(text); }
  void use(uint32_t offset, uint32_t blocks, const std::string& what) {
    uint32_t first = (offset - base) / 512;
    for (uint32_t b = first; b < first + blocks; ++b) {
      // The vector grows only to the highest marked block, so its final size is also the block
      // count expected of a trimmed file.
      if (b >= used.size()) used.resize(b + 1, 0);
      if (used[b]) problem(what + ": block " + std::to_string(b) + " used twice");
      used[b] = 1;
    }
  }

  std::string chain(uint32_t first, uint32_t length, const std::string& what) {
    std::string data;
    uint32_t offset = first;
    // Rounds up to 502-byte payloads: length 1200 gives (1200 + 501) / 502 = 3 blocks, length 0
    // gives none. Counting blocks also bounds the walk when the links loop.
    uint32_t blocks = (length + 501) / 502;
    for (uint32_t i = 0; i < blocks; ++i) {
      if (offset == 0 || offset + 512 > bytes.size() || !sig(offset, "DAT*")) {
        problem(what + ": chain breaks");
        return data;
      }
      uint16_t payload = u16(offset + 8);
      if (payload == 0 || payload > 502) problem(what + ": payload length " + std::to_string(payload));
      // The clamp keeps the copy inside the 512-byte block checked above: 10 + 502.
      data.append(bytes, offset + 10, std::min<uint32_t>(payload, 502));
      for (uint32_t k = 10u + payload; k < 512; ++k)
        if (bytes[offset + k] != 0) {
          problem(what + ": padding not zero");
          break;
        }
      use(offset, 1, what);
      offset = u32(offset + 4);
    }
    // After the counted blocks the link must be 0; this also reports a nonzero first block with
    // length 0.
    if (offset != 0) problem(what + ": chain longer than its length");
    if (data.size() != length) problem(what + ": chain carries " + std::to_string(data.size()) + " bytes");
    return data;
  }

  // Checks the subtree at `offset` whose names lie strictly between lo and hi.
  void node(uint32_t offset, uint32_t parent, const std::string* lo, const std::string* hi, int depth) {
    if (depth > 5000) {
      problem("tree too deep");
      return;
    }
    if (offset + nodeSize > bytes.size() || !sig(offset, "NOD*")) {
      problem("node " + std::to_string(offset) + " missing");
      return;
    }
    ++out.nodeCount;
    use(offset, nodeSize / 512, "node");
    if (u32(offset + 8) != parent) problem("node " + std::to_string(offset) + ": wrong parent");
    uint32_t pos = 32, count = 0, sum = 0;
    std::vector<std::string> names;
    std::string smallest, greatest;
    uint32_t smallestAt = 0, greatestAt = 0;
    // Entries fill the space between the 32-byte node header and the free bytes. A 3072-byte node
    // with 3040 free ends at 32, so the loop does not run.
    uint32_t end = nodeSize - u16(offset + 16);
    while (pos < end) {
      if (!sig(offset + pos, "ENT*") || bytes.compare(offset + pos + 4, 4, "0600") != 0) {
        problem("bad entry record");
        return;
      }
      uint16_t nameLength = u16(offset + pos + 22);
      std::string name(bytes.data() + offset + pos + 24);
      if (name.size() + 1 != nameLength) problem("name length field wrong");
      if (name != [&] { std::string l = name; for (char& c : l) c = static_cast<char>(std::tolower(c)); return l; }())
        problem("name not lower case");
      if (lo && !(name > *lo)) problem("order: " + name + " not above " + *lo);
      if (hi && !(name < *hi)) problem("order: " + name + " not below " + *hi);
      // Offset 0 can mean "none yet" because the first name starts at 32 + 24 = 56. An empty node
      // must therefore hold 0 in both offset fields.
      if (smallestAt == 0 || name < smallest) smallest = name, smallestAt = pos + 24;
      if (greatestAt == 0 || name > greatest) greatest = name, greatestAt = pos + 24;
      CheckedEntry entry;
      entry.first = u32(offset + pos + 8);
      entry.length = u32(offset + pos + 12);
      entry.commentLength = u16(offset + pos + 20);
      if (entry.first != 0) entry.data = chain(entry.first, entry.length, "entry " + name);
      else if (entry.length != 0) problem("entry " + name + ": length without data");
      if (out.entries.count(name)) problem("name twice: " + name);
      out.entries[name] = entry;
      names.push_back(name);
      sum += 24 + nameLength;
      pos += 24 + nameLength;
      ++count;
    }
    if (u16(offset + 20) != count) problem("node count field wrong");
    if (32 + sum + u16(offset + 16) != nodeSize) problem("node free bytes wrong");
    if (u16(offset + 22) != smallestAt || u16(offset + 18) != greatestAt) problem("smallest/greatest offsets wrong");
    for (uint32_t k = end; k < nodeSize; ++k)
      if (bytes[offset + k] != 0) {
        problem("node tail not cleared");
        break;
      }
    if (count == 0 && offset != base + 1024) problem("empty node kept in the tree");
    std::sort(names.begin(), names.end());
    uint32_t left = u32(offset + 4), right = u32(offset + 12);
    // The sorted names no longer change, so pointers to them stay valid during the recursion. The
    // smallest name caps the left subtree and the greatest is the floor of the right one; an empty
    // node passes on its own bounds. Adding the names between the two calls keeps inOrder in tree
    // order.
    if (left) node(left, offset, lo, count ? &names.front() : hi, depth + 1);
    out.inOrder.insert(out.inOrder.end(), names.begin(), names.end());
    if (right) node(right, offset, count ? &names.back() : lo, hi, depth + 1);
  }
};

}  // namespace

CheckedLibrary checkLibrary(const std::string& bytes, uint32_t base, uint32_t nodeSize, bool expectTrimmed) {
  CheckedLibrary out;
  Reader r{bytes, base, nodeSize, out, {}};
  if (bytes.size() < base + 1024 + nodeSize || !r.sig(base, "HDR*") || bytes.compare(base + 4, 8, std::string("Zanthor\0", 8)) != 0) {
    r.problem("no header");
    return out;
  }
  r.use(base, 1, "header");
  // The free-space chain.
  std::vector<uint32_t> maps;
  // The limit of 100 maps ends a chain that loops.
  for (uint32_t at = base + 512; at != 0 && maps.size() < 100; at = r.u32(at + 4)) {
    if (!r.sig(at, "FRE*")) {
      r.problem("free-space chain breaks");
      break;
    }
    maps.push_back(at);
    r.use(at, 1, "free-space block");
  }
  r.node(base + 1024, 0, nullptr, nullptr, 0);
  if (uint32_t length = r.u32(base + 288); length != 0) out.attached = r.chain(r.u32(base + 284), length, "attached list");
  uint32_t fileBlocks = static_cast<uint32_t>((bytes.size() - base + 511) / 512);
  // A map block has 8 header bytes and 504 * 8 = 4032 bits, highest bit first. Block 4033 falls in
  // the second map with k = 1: byte 8, shifted right by 6.
  for (uint32_t b = 0; b < maps.size() * 4032; ++b) {
    const uint32_t map = maps[b / 4032];
    uint32_t k = b % 4032;
    int bit = (static_cast<uint8_t>(bytes[map + 8 + k / 8]) >> (7 - k % 8)) & 1;
    int expected = b < r.used.size() ? r.used[b] : 0;
    if (bit != expected) {
      r.problem("bitmap bit " + std::to_string(b) + " is " + std::to_string(bit));
      if (out.problems.size() > 20) break;
    }
  }
  if (r.used.size() > maps.size() * 4032) r.problem("blocks beyond the bitmaps");
  if (expectTrimmed && fileBlocks != r.used.size())
    r.problem("file has " + std::to_string(fileBlocks) + " blocks, " + std::to_string(r.used.size()) + " in use");
  return out;
}
