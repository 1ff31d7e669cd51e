// The directory tree of a library: nodes of entry records kept as a binary
// search tree by name, with the moves that make room in a full node and the
// re-linking that removes an emptied one. Nodes read from a file are checked
// field by field before use, and every descent is bounded by the number of
// nodes the file can hold.
#include <cstring>
#include <vector>

#include "files/library/library_file.h"
#include "runtime/text/regex.h"

namespace {

using Node = std::vector<uint8_t>;

// A stored name length counts the zero byte at the end, so "AB" is stored with length 3 and its
// record takes LM_ENTRY_FIXED + 3 bytes.
uint32_t entrySize(const uint8_t* node, uint32_t pos) { return LM_ENTRY_FIXED + lmGet16(node + pos + ENT_NAME_LENGTH); }
const char* nameAt(const uint8_t* node, uint32_t pos) { return reinterpret_cast<const char*>(node + pos + ENT_NAME); }
// Records lie packed from NODE_ENTRIES up to this offset and the free bytes follow them, so
// NODE_FREE alone tells where a scan must stop and where the next record goes.
uint32_t usedEnd(const LibraryFile* lib, const uint8_t* node) { return lib->nodeSize - lmGet16(node + NODE_FREE); }

// Most nodes a file of this size can hold: a bound on every descent.
uint32_t nodeLimit(const LibraryFile* lib) { return lib->endBlock / (lib->nodeSize / LM_BLOCK) + 1; }

}  // namespace

// Walks the records the way later scans do, so that those scans can follow the stored lengths
// without checks of their own. The free room, the record marks, the name lengths, the entry count
// and the two end offsets must all agree, else LM_ERR_INVALID.
int lmCheckNode(const LibraryFile* lib, const uint8_t* node) {
  if (std::memcmp(node, "NOD*", 4) != 0) return LM_ERR_INVALID;
  uint32_t room = lmGet16(node + NODE_FREE);
  if (room > lib->emptyRoom) return LM_ERR_INVALID;
  uint32_t end = lib->nodeSize - room;
  uint32_t count = 0;
  bool smallestSeen = false, greatestSeen = false;
  for (uint32_t pos = NODE_ENTRIES; pos < end; ++count) {
    // pos is below end here, so the subtraction cannot wrap. Asking for the fixed part and one
    // name byte first keeps the read of the name length inside the used area.
    if (end - pos < LM_ENTRY_FIXED + 1 || std::memcmp(node + pos, "ENT*", 4) != 0) return LM_ERR_INVALID;
    uint32_t nameLength = lmGet16(node + pos + ENT_NAME_LENGTH);
    if (nameLength == 0 || LM_ENTRY_FIXED + nameLength > end - pos) return LM_ERR_INVALID;
    // The last byte is tested before strlen runs, so strlen stops inside the record. Comparing the
    // lengths then refuses a zero byte within the name: the five bytes "AB", 0, "C", 0 give 3, not
    // 5.
    if (node[pos + ENT_NAME + nameLength - 1] != 0 || std::strlen(nameAt(node, pos)) + 1 != nameLength)
      return LM_ERR_INVALID;
    // NODE_SMALLEST and NODE_GREATEST hold the offset of a name, not of its record, hence the
    // added ENT_NAME. Each must hit the name of a record met on this walk.
    smallestSeen |= lmGet16(node + NODE_SMALLEST) == pos + ENT_NAME;
    greatestSeen |= lmGet16(node + NODE_GREATEST) == pos + ENT_NAME;
    pos += LM_ENTRY_FIXED + nameLength;
  }
  if (count != lmGet16(node + NODE_COUNT)) return LM_ERR_INVALID;
  // In a node without entries both offsets must be 0, since 0 is what the searches and moves take
  // as "no entry".
  if (count == 0 ? lmGet16(node + NODE_SMALLEST) != 0 || lmGet16(node + NODE_GREATEST) != 0
                 : !smallestSeen || !greatestSeen)
    return LM_ERR_INVALID;
  return 0;
}

namespace {

bool isRoot(const LibraryFile* lib, uint32_t offset) { return offset == lmRootOffset(lib); }

// Reads node `offset` into `node` (the root from memory): 0 or an error.
int readNode(LibraryFile* lib, uint32_t offset, Node& node) {
  node.assign(lib->nodeSize, 0);
  if (isRoot(lib, offset)) {
    std::memcpy(node.data(), lmRoot(lib), lib->nodeSize);
    return 0;
  }
  // lmLoadNode fills this buffer through readNode, and writeNode refreshes it, so it can stand in
  // for the disk copy.
  if (lib->nodeBufferOffset == offset) {
    std::memcpy(node.data(), lib->nodeBuffer, lib->nodeSize);
    return 0;
  }
  // The offset may be a link taken from the file, so the whole range of blocks the node would
  // cover is checked before anything is read there.
  if (int rc = lmCheckBlock(lib, offset, lib->nodeSize / LM_BLOCK); rc < 0) return rc;
  long got = lmReadAt(lib, offset, node.data(), lib->nodeSize);
  if (got < 0) return static_cast<int>(got);
  // A short read would leave the zero fill from above in the rest of the node, so it counts as an
  // invalid file.
  if (got != static_cast<long>(lib->nodeSize)) return LM_ERR_INVALID;
  return lmCheckNode(lib, node.data());
}

// Writes `node` as node `offset`, keeping the root and node buffers current.
int writeNode(LibraryFile* lib, uint32_t offset, const Node& node) {
  // lib->node points into one of these two copies, and readNode prefers them to the disk. Left
  // unchanged, they would bring back the old content on the next read.
  if (isRoot(lib, offset)) std::memcpy(lmRoot(lib), node.data(), lib->nodeSize);
  if (lib->nodeBufferOffset == offset) std::memcpy(lib->nodeBuffer, node.data(), lib->nodeSize);
  return lmWriteAt(lib, offset, node.data(), lib->nodeSize);
}

// Finds the smallest and greatest name by comparing every record, because records stand in the
// order they were added, not by name. Offset 0 can mean "none yet" as the node's own mark stands
// there.
void recomputeEnds(const LibraryFile* lib, uint8_t* node) {
  uint32_t smallest = 0, greatest = 0;
  for (uint32_t pos = NODE_ENTRIES; pos < usedEnd(lib, node); pos += entrySize(node, pos)) {
    uint32_t at = pos + ENT_NAME;
    if (smallest == 0 || std::strcmp(nameAt(node, pos), reinterpret_cast<const char*>(node + smallest)) < 0)
      smallest = at;
    if (greatest == 0 || std::strcmp(nameAt(node, pos), reinterpret_cast<const char*>(node + greatest)) > 0)
      greatest = at;
  }
  lmPut16(node + NODE_SMALLEST, smallest);
  lmPut16(node + NODE_GREATEST, greatest);
}

// Appends a record of `size` bytes; the caller has checked the room.
uint32_t appendRecord(const LibraryFile* lib, uint8_t* node, const uint8_t* record, uint32_t size) {
  // The end must be taken before NODE_FREE shrinks. In a node of 2048 bytes with 100 free, a
  // record of 40 bytes goes to offset 1948 and leaves 60 free.
  uint32_t pos = usedEnd(lib, node);
  std::memcpy(node + pos, record, size);
  lmPut16(node + NODE_COUNT, lmGet16(node + NODE_COUNT) + 1);
  lmPut16(node + NODE_FREE, lmGet16(node + NODE_FREE) - size);
  recomputeEnds(lib, node);
  return pos;
}

// Closes the gap by moving the later records down, so positions noted for them before the call no
// longer hold. With a used end of 90, removing 30 bytes at 40 moves 20 bytes from 70 to 40 and
// clears 60 to 89.
void removeRecord(const LibraryFile* lib, uint8_t* node, uint32_t pos) {
  uint32_t size = entrySize(node, pos);
  uint32_t end = usedEnd(lib, node);
  std::memmove(node + pos, node + pos + size, end - pos - size);
  std::memset(node + end - size, 0, size);
  lmPut16(node + NODE_COUNT, lmGet16(node + NODE_COUNT) - 1);
  lmPut16(node + NODE_FREE, lmGet16(node + NODE_FREE) + size);
  recomputeEnds(lib, node);
}

uint32_t posOfName(const uint8_t*, uint32_t nameOffset) { return nameOffset - ENT_NAME; }

// The zero fill already gives no children, no entries and no end offsets. Free room of emptyRoom
// puts the first record at nodeSize - emptyRoom, which has to equal NODE_ENTRIES, where the scans
// begin.
void emptyNode(const LibraryFile* lib, Node& node, uint32_t parent) {
  node.assign(lib->nodeSize, 0);
  std::memcpy(node.data(), "NOD*", 4);
  lmPut32(node.data() + NODE_PARENT, parent);
  lmPut16(node.data() + NODE_FREE, lib->emptyRoom);
}

// Makes a new empty child of `parent` on the left or right: its offset, 0
// on failure (`rc` set). The parent is written with the new link.
uint32_t createChild(LibraryFile* lib, uint32_t parentOffset, Node& parent, bool left, Node& child, int& rc) {
  std::vector<uint32_t> offsets(lib->nodeSize / LM_BLOCK);
  // Only the first offset is kept as the node's address, and the node is later written from there
  // in one piece, so the blocks have to follow one another.
  rc = lmAllocBlocks(lib, static_cast<uint32_t>(offsets.size()), true, offsets.data());
  if (rc < 0) return 0;
  lmPut32(parent.data() + (left ? NODE_LEFT : NODE_RIGHT), offsets[0]);
  rc = writeNode(lib, parentOffset, parent);
  if (rc < 0) return 0;
  // The child is filled in memory only, while the parent on disk already links to it. The caller
  // must write it, even if it stays empty.
  emptyNode(lib, child, parentOffset);
  return offsets[0];
}

// Moves the smallest (or greatest) entry of `from` to `to` when it fits and
// frees enough for `need`; both nodes are written. 1 moved, 0 not, or an error.
int moveOne(LibraryFile* lib, uint32_t fromOffset, Node& from, uint32_t toOffset, Node& to, bool smallest,
            uint32_t need) {
  uint32_t nameOffset = lmGet16(from.data() + (smallest ? NODE_SMALLEST : NODE_GREATEST));
  if (nameOffset == 0) return 0;
  uint32_t pos = posOfName(from.data(), nameOffset);
  uint32_t size = entrySize(from.data(), pos);
  // Two conditions: the record fits into the target, and taking it out leaves `need` bytes free in
  // the source. With 30 free and a record of 50, a need of 80 passes and 81 does not. A need of 0
  // asks only for the first.
  if (size > lmGet16(to.data() + NODE_FREE) || need > lmGet16(from.data() + NODE_FREE) + size) return 0;
  appendRecord(lib, to.data(), from.data() + pos, size);
  // The target is written before the record leaves the source, so a failure between the two writes
  // leaves the entry twice on disk rather than nowhere.
  if (int rc = writeNode(lib, toOffset, to); rc < 0) return rc;
  removeRecord(lib, from.data(), pos);
  if (int rc = writeNode(lib, fromOffset, from); rc < 0) return rc;
  return 1;
}

// Moves N's smallest (greatest) entries into `child` until `need` bytes are
// free; true when it stopped early because `name` lies beyond what is left.
int fillChild(LibraryFile* lib, uint32_t nOffset, Node& n, uint32_t childOffset, Node& child, bool smallest,
              const char* name, uint32_t need, bool& early) {
  early = false;
  while (lmGet16(n.data() + NODE_FREE) < need && lmGet16(n.data() + NODE_COUNT) > 0) {
    const char* edge = reinterpret_cast<const char*>(n.data() + lmGet16(n.data() + (smallest ? NODE_SMALLEST
                                                                                               : NODE_GREATEST)));
    // The names move in order, so once the next one lies past `name`, the new name belongs among
    // those already in the child. Moving on would leave it outside the range of the node it should
    // go to.
    if (smallest ? std::strcmp(name, edge) < 0 : std::strcmp(name, edge) > 0) {
      early = true;
      break;
    }
    int moved = moveOne(lib, nOffset, n, childOffset, child, smallest, 0);
    if (moved < 0) return moved;
    if (moved == 0) break;
  }
  // moveOne writes the child with every move, so a child that took no entry still has to be
  // written here.
  if (lmGet16(child.data() + NODE_COUNT) == 0) return writeNode(lib, childOffset, child);
  return 0;
}

// Makes room in full node N for a record of `need` bytes; the node that is
// to take the new name ends in `target`.
int makeRoom(LibraryFile* lib, uint32_t nOffset, Node& n, const char* name, uint32_t need, uint32_t& target) {
  // Cheap moves come first: one edge entry to the parent or to an existing child. A new node is
  // made only when none of these frees enough. The new name lies between N's ends, so after a
  // single move it still belongs in N.
  target = nOffset;
  uint32_t parentOffset = lmGet32(n.data() + NODE_PARENT);
  uint32_t left = lmGet32(n.data() + NODE_LEFT), right = lmGet32(n.data() + NODE_RIGHT);
  Node other;
  if (parentOffset != 0) {
    if (int rc = readNode(lib, parentOffset, other); rc < 0) return rc;
    int moved = 0;
    // With no right subtree, N's greatest name is the direct predecessor of the parent's smallest,
    // so it can move up without breaking the order. The other branch is the mirror image for a
    // right child.
    if (lmGet32(other.data() + NODE_LEFT) == nOffset && right == 0)
      moved = moveOne(lib, nOffset, n, parentOffset, other, false, need);
    else if (lmGet32(other.data() + NODE_RIGHT) == nOffset && left == 0)
      moved = moveOne(lib, nOffset, n, parentOffset, other, true, need);
    if (moved != 0) return moved < 0 ? moved : 0;
  }
  if (left != 0) {
    if (int rc = readNode(lib, left, other); rc < 0) return rc;
    // N's smallest name becomes the left child's greatest. If that child had a right subtree, the
    // names there would then lie inside the child's range, and lmFindEntry would no longer descend
    // to them.
    if (lmGet32(other.data() + NODE_RIGHT) == 0)
      if (int moved = moveOne(lib, nOffset, n, left, other, true, need); moved != 0) return moved < 0 ? moved : 0;
  }
  if (right != 0) {
    if (int rc = readNode(lib, right, other); rc < 0) return rc;
    if (lmGet32(other.data() + NODE_LEFT) == 0)
      if (int moved = moveOne(lib, nOffset, n, right, other, false, need); moved != 0) return moved < 0 ? moved : 0;
  }
  int rc = 0;
  bool early = false;
  if (left == 0 || right == 0) {
    // The side without a child is used, the left one when both are free. A left child takes N's
    // smallest entries and a right child its greatest.
    bool onLeft = left == 0;
    uint32_t child = createChild(lib, nOffset, n, onLeft, other, rc);
    if (child == 0) return rc;
    if (int filled = fillChild(lib, nOffset, n, child, other, onLeft, name, need, early); filled < 0) return filled;
    // When N gained enough room without an early stop, the new name still lies on N's side of the
    // moved entries and `target` stays N.
    if (early || lmGet16(n.data() + NODE_FREE) < need) target = child;
    return 0;
  }
  // Both children exist: a new node M goes between N and its left subtree.
  uint32_t m = createChild(lib, nOffset, n, true, other, rc);
  if (m == 0) return rc;
  // The entries M takes from N are greater than everything in the old left subtree, so that
  // subtree becomes M's left child and M's right stays empty.
  lmPut32(other.data() + NODE_LEFT, left);
  Node oldLeft;
  if (rc = readNode(lib, left, oldLeft); rc < 0) return rc;
  lmPut32(oldLeft.data() + NODE_PARENT, m);
  if (rc = writeNode(lib, left, oldLeft); rc < 0) return rc;
  if (rc = writeNode(lib, m, other); rc < 0) return rc;
  if (int filled = fillChild(lib, nOffset, n, m, other, true, name, need, early); filled < 0) return filled;
  if (early) target = m;
  return 0;
}

// Replaces `oldChild` by `newChild` in the parent's links.
int relinkParent(LibraryFile* lib, uint32_t parentOffset, uint32_t oldChild, uint32_t newChild) {
  Node parent;
  if (int rc = readNode(lib, parentOffset, parent); rc < 0) return rc;
  if (lmGet32(parent.data() + NODE_LEFT) == oldChild) lmPut32(parent.data() + NODE_LEFT, newChild);
  if (lmGet32(parent.data() + NODE_RIGHT) == oldChild) lmPut32(parent.data() + NODE_RIGHT, newChild);
  return writeNode(lib, parentOffset, parent);
}

// Offset 0 means there is no child, which lets callers pass a link without testing it.
int setParent(LibraryFile* lib, uint32_t childOffset, uint32_t parentOffset) {
  if (childOffset == 0) return 0;
  Node child;
  if (int rc = readNode(lib, childOffset, child); rc < 0) return rc;
  lmPut32(child.data() + NODE_PARENT, parentOffset);
  return writeNode(lib, childOffset, child);
}

// Puts node `replacement` (content `node`) in the place of emptied node
// `gone` below `parentOffset`; the root's place is taken by copying.
int takePlace(LibraryFile* lib, uint32_t gone, uint32_t parentOffset, uint32_t replacement, Node& node) {
  lmPut32(node.data() + NODE_PARENT, parentOffset);
  // The root has a fixed offset, so it cannot be replaced by changing a link. The replacement's
  // content is copied over it, the replacement's own blocks are freed, and its children get the
  // root as parent.
  if (isRoot(lib, gone)) {
    if (int rc = writeNode(lib, gone, node); rc < 0) return rc;
    if (int rc = lmFreeNodeBlocks(lib, replacement); rc < 0) return rc;
    if (int rc = setParent(lib, lmGet32(node.data() + NODE_LEFT), gone); rc < 0) return rc;
    return setParent(lib, lmGet32(node.data() + NODE_RIGHT), gone);
  }
  if (int rc = writeNode(lib, replacement, node); rc < 0) return rc;
  if (int rc = lmFreeNodeBlocks(lib, gone); rc < 0) return rc;
  if (int rc = relinkParent(lib, parentOffset, gone, replacement); rc < 0) return rc;
  if (int rc = setParent(lib, lmGet32(node.data() + NODE_LEFT), replacement); rc < 0) return rc;
  return setParent(lib, lmGet32(node.data() + NODE_RIGHT), replacement);
}

// Removes emptied node `offset` (content `n`) from the tree.
int removeEmptyNode(LibraryFile* lib, uint32_t offset, Node& n) {
  uint32_t parentOffset = lmGet32(n.data() + NODE_PARENT);
  uint32_t left = lmGet32(n.data() + NODE_LEFT), right = lmGet32(n.data() + NODE_RIGHT);
  if (left == 0 && right == 0) {
    // An empty root without children stays as the empty tree; other empty leaves are freed and
    // unlinked.
    if (isRoot(lib, offset)) return writeNode(lib, offset, n);
    if (int rc = lmFreeNodeBlocks(lib, offset); rc < 0) return rc;
    return relinkParent(lib, parentOffset, offset, 0);
  }
  Node other;
  if (left == 0 || right == 0) {
    uint32_t only = left != 0 ? left : right;
    if (int rc = readNode(lib, only, other); rc < 0) return rc;
    return takePlace(lib, offset, parentOffset, only, other);
  }
  // The rightmost node of the left subtree takes the emptied node's place.
  uint32_t x = left;
  // That node holds the greatest names of the left subtree, which are still below everything in
  // the right one, so both subtrees can hang from it in order.
  if (int rc = readNode(lib, x, other); rc < 0) return rc;
  for (uint32_t steps = 0; lmGet32(other.data() + NODE_RIGHT) != 0; ++steps) {
    if (steps > nodeLimit(lib)) return LM_ERR_INVALID;
    x = lmGet32(other.data() + NODE_RIGHT);
    if (int rc = readNode(lib, x, other); rc < 0) return rc;
  }
  if (x != left) {
    // X's left subtree takes X's place under X's parent.
    uint32_t xParent = lmGet32(other.data() + NODE_PARENT);
    uint32_t xLeft = lmGet32(other.data() + NODE_LEFT);
    Node up;
    if (int rc = readNode(lib, xParent, up); rc < 0) return rc;
    // X was reached through right links, so it is its parent's right child, and its left subtree
    // fits there. The parent may be `left` itself; takePlace reads that node again later and so
    // keeps this change.
    lmPut32(up.data() + NODE_RIGHT, xLeft);
    if (int rc = writeNode(lib, xParent, up); rc < 0) return rc;
    if (int rc = setParent(lib, xLeft, xParent); rc < 0) return rc;
    lmPut32(other.data() + NODE_LEFT, left);
  }
  lmPut32(other.data() + NODE_RIGHT, right);
  return takePlace(lib, offset, parentOffset, x, other);
}

}  // namespace

uint32_t lmRootOffset(const LibraryFile* lib) { return lib->base + LM_ROOT_AT; }
uint8_t* lmRoot(LibraryFile* lib) { return lib->header + LM_ROOT_AT; }

// Makes node `offset` the current one. lib->node points straight into the header for the root,
// else into the single node buffer, so loading a different non-root node overwrites what earlier
// pointers into that buffer showed.
int lmLoadNode(LibraryFile* lib, uint32_t offset) {
  if (isRoot(lib, offset)) {
    lib->node = lmRoot(lib);
    lib->nodeOffset = offset;
    return 0;
  }
  if (lib->nodeBufferOffset != offset) {
    // Reading into a separate node first leaves the buffer and its recorded offset matching when
    // the read fails.
    Node node;
    if (int rc = readNode(lib, offset, node); rc < 0) return rc;
    std::memcpy(lib->nodeBuffer, node.data(), lib->nodeSize);
    lib->nodeBufferOffset = offset;
  }
  lib->node = lib->nodeBuffer;
  lib->nodeOffset = offset;
  return 0;
}

// lib->node is itself the cached copy, so an edit made through it needs only the disk write.
int lmWriteNode(LibraryFile* lib) { return lmWriteAt(lib, lib->nodeOffset, lib->node, lib->nodeSize); }

// Descends by comparing with a node's two end names. With "B" and "D" in a node, "A" goes left,
// "E" goes right, and "C" can be nowhere but in this node. Gives 1 with entryNode and entryPos
// set, 0 for a miss, or an error. A miss leaves the last node loaded and lib->search saying where
// the name belongs, which lmAddEntry relies on.
int lmFindEntry(LibraryFile* lib, const char* name, uint32_t start) {
  uint32_t offset = start;
  for (uint32_t steps = 0; offset != 0; ++steps) {
    // A sound path never has more nodes than the file can hold, so a higher count means that the
    // links form a loop.
    if (steps > nodeLimit(lib)) return LM_ERR_INVALID;
    if (int rc = lmLoadNode(lib, offset); rc < 0) return rc;
    const uint8_t* node = lib->node;
    uint32_t smallest = lmGet16(node + NODE_SMALLEST);
    // An empty node has no end names to compare with, so the search ends here and a following
    // lmAddEntry puts its record into this node.
    if (smallest == 0) {
      lib->search = LmSearch::NotInNode;
      return 0;
    }
    int order = std::strcmp(name, reinterpret_cast<const char*>(node + smallest));
    uint32_t next = 0;
    if (order == 0) {
      lib->entryPos = posOfName(node, smallest);
    } else if (order < 0) {
      lib->search = LmSearch::GoLeft;
      next = lmGet32(node + NODE_LEFT);
    } else {
      uint32_t greatest = lmGet16(node + NODE_GREATEST);
      order = std::strcmp(name, reinterpret_cast<const char*>(node + greatest));
      if (order == 0) {
        lib->entryPos = posOfName(node, greatest);
      } else if (order > 0) {
        lib->search = LmSearch::GoRight;
        next = lmGet32(node + NODE_RIGHT);
      } else {
        lib->search = LmSearch::NotInNode;
        for (uint32_t pos = NODE_ENTRIES; pos < usedEnd(lib, node); pos += entrySize(node, pos))
          if (std::strcmp(nameAt(node, pos), name) == 0) {
            lib->entryPos = pos;
            lib->search = LmSearch::Found;
            lib->entryNode = offset;
            return 1;
          }
        return 0;
      }
    }
    if (order == 0) {
      lib->search = LmSearch::Found;
      lib->entryNode = offset;
      return 1;
    }
    // No child on that side: lib->search keeps GoLeft or GoRight, and lmAddEntry makes the missing
    // child there.
    if (next == 0) return 0;
    offset = next;
  }
  lib->search = LmSearch::NotInNode;
  return 0;
}

// Compares every entry below `start` without relying on name order. After a miss the loaded node
// is merely the last one visited, so lmAddEntry must not follow this search.
int lmFindEntryExhaustive(LibraryFile* lib, const char* name, uint32_t start) {
  // Depth first with a list of nodes still to visit, so that a deep tree
  // needs no deep stack; a cycle shows as more visits than nodes.
  std::vector<uint32_t> pending;
  if (start != 0) pending.push_back(start);
  for (uint32_t visited = 0; !pending.empty(); ++visited) {
    if (visited > nodeLimit(lib)) return LM_ERR_INVALID;
    const uint32_t offset = pending.back();
    pending.pop_back();
    if (int rc = lmLoadNode(lib, offset); rc < 0) return rc;
    const uint8_t* node = lib->node;
    for (uint32_t pos = NODE_ENTRIES; lmGet16(node + NODE_SMALLEST) != 0 && pos < usedEnd(lib, node);
         pos += entrySize(node, pos)) {
      if (std::strcmp(nameAt(node, pos), name) != 0) continue;
      lib->entryPos = pos;
      lib->entryNode = offset;
      lib->search = LmSearch::Found;
      return 1;
    }
    // The right child is pushed first so that the left one is taken first. Both links are read
    // before the next lmLoadNode can overwrite the buffer `node` points into.
    for (uint32_t child : {lmGet32(node + NODE_RIGHT), lmGet32(node + NODE_LEFT)})
      if (child != 0) pending.push_back(child);
  }
  lib->search = LmSearch::NotInNode;
  return 0;
}

// Must directly follow an lmFindEntry that missed `name`, since lib->nodeOffset and lib->search
// decide where the record goes. The new entry has no data, and it ends as the current one, ready
// for its first block and length to be filled in.
int lmAddEntry(LibraryFile* lib, const char* name) {
  std::size_t nameLength = std::strlen(name) + 1;
  uint32_t size = static_cast<uint32_t>(LM_ENTRY_FIXED + nameLength);
  // A record larger than an empty node's room could not be placed even in a new node.
  if (size > lib->emptyRoom) return LM_ERR_NO_NAME;
  std::vector<uint8_t> record(size, 0);
  std::memcpy(record.data(), "ENT*", 4);
  std::memcpy(record.data() + 4, "0600", 4);
  lmPut32(record.data() + ENT_TIME, lmNow());
  lmPut16(record.data() + ENT_NAME_LENGTH, static_cast<uint32_t>(nameLength));
  std::memcpy(record.data() + ENT_NAME, name, nameLength);

  uint32_t offset = lib->nodeOffset;
  Node n;
  if (int rc = readNode(lib, offset, n); rc < 0) return rc;
  Node child;
  uint32_t target = offset;
  Node* into = &n;
  bool toChild = false;
  int rc = 0;
  // A name outside the node's range gets a new child on that side, whatever room the node itself
  // has.
  if (lib->search == LmSearch::GoLeft || lib->search == LmSearch::GoRight) {
    target = createChild(lib, offset, n, lib->search == LmSearch::GoLeft, child, rc);
    if (target == 0) return rc;
    into = &child;
  } else if (lmGet16(n.data() + NODE_FREE) < size) {
    if (rc = makeRoom(lib, offset, n, name, size, target); rc < 0) return rc;
    if (target != offset) {
      if (rc = readNode(lib, target, child); rc < 0) return rc;
      into = &child;
      toChild = true;
    }
  }
  (void)toChild;
  // appendRecord does not test the room itself, so this keeps the record from running past the end
  // of the node.
  if (lmGet16(into->data() + NODE_FREE) < size) return LM_ERR_INVALID;
  uint32_t pos = appendRecord(lib, into->data(), record.data(), size);
  if (rc = writeNode(lib, target, *into); rc < 0) return rc;
  if (rc = lmLoadNode(lib, target); rc < 0) return rc;
  lib->entryNode = target;
  lib->entryPos = pos;
  return 0;
}

// Frees the entry's data, then either takes the record out or, with `remove` false, keeps the name
// with no data and no comment, as lmRenameEntry needs for a name it takes over.
int lmDeleteEntry(LibraryFile* lib, const char* name, bool remove) {
  int found = lmFindEntry(lib, name, lmRootOffset(lib));
  if (found < 0) return found;
  if (found == 0) return LM_ERR_NOT_FOUND;
  uint32_t offset = lib->nodeOffset;
  Node n;
  if (int rc = readNode(lib, offset, n); rc < 0) return rc;
  uint8_t* entry = n.data() + lib->entryPos;
  // A first block of 0 means that the entry has no data chain to free.
  if (uint32_t first = lmGet32(entry + ENT_FIRST); first != 0)
    if (int rc = lmFreeChain(lib, lmGet32(entry + ENT_LENGTH), first); rc < 0) return rc;
  if (!remove) {
    lmPut32(entry + ENT_FIRST, 0);
    lmPut32(entry + ENT_LENGTH, 0);
    lmPut16(entry + ENT_COMMENT, 0);
    return writeNode(lib, offset, n);
  }
  removeRecord(lib, n.data(), lib->entryPos);
  // A node that lost its last entry is taken out of the tree.
  int rc = lmGet16(n.data() + NODE_COUNT) > 0 ? writeNode(lib, offset, n) : removeEmptyNode(lib, offset, n);
  // The node found above may be gone by now, so the root becomes the current node.
  if (rc == 0) rc = lmLoadNode(lib, lmRootOffset(lib));
  return rc;
}

// Moves the data by rewriting records; no content is copied. An entry that already has the new
// name loses its data and its record is reused. The search comes before the comparison of names,
// so renaming a missing entry to itself still gives LM_ERR_NOT_FOUND.
int lmRenameEntry(LibraryFile* lib, const char* oldName, const char* newName) {
  int found = lmFindEntry(lib, oldName, lmRootOffset(lib));
  if (found < 0) return found;
  if (found == 0) return LM_ERR_NOT_FOUND;
  if (std::strcmp(oldName, newName) == 0) return 0;
  uint8_t* entry = lib->node + lib->entryPos;
  uint32_t first = lmGet32(entry + ENT_FIRST), length = lmGet32(entry + ENT_LENGTH);
  uint32_t comment = lmGet16(entry + ENT_COMMENT);
  // Removing the old record must free nothing: its data moves to the new name.
  lmPut32(entry + ENT_FIRST, 0);
  lmPut32(entry + ENT_LENGTH, 0);
  if (int rc = lmWriteNode(lib); rc < 0) return rc;
  if (int rc = lmDeleteEntry(lib, oldName, true); rc < 0) return rc;
  // The deletion may have moved or freed nodes, so the place for the new name is searched anew. On
  // a miss, this search also sets what lmAddEntry needs.
  found = lmFindEntry(lib, newName, lmRootOffset(lib));
  if (found < 0) return found;
  if (found == 1) {
    if (int rc = lmDeleteEntry(lib, newName, false); rc < 0) return rc;
    if (int rc = lmFindEntry(lib, newName, lmRootOffset(lib)); rc != 1) return rc < 0 ? rc : LM_ERR_INVALID;
  } else if (int rc = lmAddEntry(lib, newName); rc < 0) {
    return rc;
  }
  if (int rc = lmLoadNode(lib, lib->entryNode); rc < 0) return rc;
  // The earlier pointer refers to the old record's place, and the buffer has changed since.
  entry = lib->node + lib->entryPos;
  lmPut32(entry + ENT_FIRST, first);
  lmPut32(entry + ENT_LENGTH, length);
  lmPut16(entry + ENT_COMMENT, comment);
  return lmWriteNode(lib);
}

// Visits a node's entries in stored order, so the listing is not sorted by name. Name and comment
// in the record point into locals of this walk; a callback that keeps them must copy them. It must
// not add or remove entries either, because the offsets still to visit were read beforehand.
int lmWalkEntries(LibraryFile* lib, const BYTE* pattern, uint32_t node, LmListCallback callback, void* data,
                  bool withComments) {
  std::vector<uint32_t> pending{node};
  uint32_t visited = 0;
  while (!pending.empty()) {
    uint32_t offset = pending.back();
    pending.pop_back();
    if (offset == 0) continue;
    if (++visited > nodeLimit(lib)) return LM_ERR_INVALID;  // more nodes than the file holds: a cycle
    Node n;
    if (int rc = readNode(lib, offset, n); rc < 0) return rc;
    for (uint32_t pos = NODE_ENTRIES; pos < usedEnd(lib, n.data()); pos += entrySize(n.data(), pos)) {
      const char* name = nameAt(n.data(), pos);
      if (!shRegexSearch(name, pattern)) continue;
      const uint8_t* entry = n.data() + pos;
      uint32_t total = lmGet32(entry + ENT_LENGTH), commentLength = lmGet16(entry + ENT_COMMENT);
      // Both lengths come from the file. The test keeps the subtraction below from wrapping and
      // the comment within its buffer. A total of 500 with a comment of 40 is listed as 460
      // content bytes.
      if (commentLength > total || commentLength > LM_COMMENT_MAX) return LM_ERR_INVALID;
      LmListRecord record{nullptr, lmGet32(entry + ENT_TIME), total - commentLength, name, 'x'};
      char comment[LM_COMMENT_MAX + 1] = "";
      if (withComments) {
        if (commentLength > 0) {
          // The comment stands at the front of the entry's data, so reading its length from the
          // first block is enough. The zero-filled buffer has one byte more than LM_COMMENT_MAX,
          // which ends the text.
          lmStartRead(lib, lmGet32(entry + ENT_FIRST), total);
          if (long got = lmReadData(lib, comment, commentLength); got != static_cast<long>(commentLength))
            return got < 0 ? static_cast<int>(got) : LM_ERR_INVALID;
        }
        record.comment = comment;
        char text1[LM_BLOCK], text3[LM_BLOCK], code = 'x';
        int looked = lmLookupAttachedList(lib, name, text1, &code, text3);
        // The two "found" results are negative too, so they must be told apart from errors here. A
        // result of 0 means no attached record, and the code stays 'x'.
        if (looked < 0 && looked != LM_ATTACHED_FOUND && looked != LM_ATTACHED_FOUND_R) return looked;
        if (looked != 0) record.code = code;
      }
      callback(&record, data);
    }
    // Entries of a node, then its left subtree, then its right subtree.
    pending.push_back(lmGet32(n.data() + NODE_RIGHT));
    pending.push_back(lmGet32(n.data() + NODE_LEFT));
  }
  return 0;
}
