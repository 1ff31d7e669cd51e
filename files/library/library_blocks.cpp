// Block I/O of library files: file access with the user's retry box, the
// free-space bitmaps and block allocation, the write cache that builds data
// chains, the read-ahead that follows them, and trimming. Chains are
// followed only as far as their stated lengths allow, so a lying or looping
// file stops with -18.
#include <algorithm>
#include <cstring>
#include <vector>

#include "files/library/library_file.h"
#include "files/library/library_strings.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/module_table.h"
#include "platform/user/dialogs/message_box.h"
#include "runtime/library_instance.h"

namespace {

// The Retry / Cancel box; true for Retry. Cancel is the default, so that a
// box nobody answers ends the operation instead of repeating it.
bool userRetries(UINT textId) {
  char title[64] = "";
  char text[128] = "";
  LoadString(shGetLibraryInstance(), LM_STR_TITLE, title, sizeof title);
  LoadString(shGetLibraryInstance(), textId, text, sizeof text);
  MessageBeep(0);
  return MessageBox(0, text, title, MB_TASKMODAL | MB_ICONHAND | MB_RETRYCANCEL | MB_DEFBUTTON2) == IDRETRY;
}

// Blocks are counted from lib->base, so the header is block 0 and the first free-space block is
// block 1. The offset must not lie below the base, as the subtraction is unsigned.
uint32_t blockNumber(const LibraryFile* lib, uint32_t offset) { return (offset - lib->base) / LM_BLOCK; }
uint32_t blockOffset(const LibraryFile* lib, uint32_t number) { return lib->base + number * LM_BLOCK; }

// Most free-space blocks a chain may have for the file's size.
uint32_t mapLimit(const LibraryFile* lib) { return lib->endBlock / LM_BITS_PER_MAP + 2; }

// Makes free-space block `index` of the chain current: 0, -11 when the
// chain ends before it, or -18.
int loadMap(LibraryFile* lib, uint32_t index) {
  // The first bitmap lives in memory right behind the header, so making it current needs no
  // reading.
  if (index == 0) {
    lib->map = lib->header + LM_BLOCK;
    lib->mapOffset = lib->base + LM_BLOCK;
    return 0;
  }
  if (index > mapLimit(lib)) return LM_ERR_INVALID;
  uint32_t offset = lib->base + LM_BLOCK;
  const uint8_t* at = lib->header + LM_BLOCK;
  uint8_t link[8];
  for (uint32_t i = 0; i < index; ++i) {
    if (lib->mapBufferOffset == offset) at = lib->mapBuffer;
    uint32_t next = lmGet32(at + 4);
    if (next == 0) return LM_ERR_FREE_CHAIN;
    // Links must lead forward in the file, so the free-space chain cannot loop.
    if (lmCheckBlock(lib, next) != 0 || next <= offset) return LM_ERR_INVALID;
    offset = next;
    // The buffered copy is used in place of the disk's, since it may hold changes not yet written.
    if (lib->mapBufferOffset == offset) {
      at = lib->mapBuffer;
      continue;
    }
    if (lmReadAt(lib, offset, link, 8) != 8 || std::memcmp(link, "FRE*", 4) != 0) return LM_ERR_INVALID;
    at = link;
  }
  if (lib->mapBufferOffset != offset) {
    // The buffer is about to be overwritten, so its pending changes go to disk first.
    if (int rc = lmWriteBitmap(lib); rc < 0) return rc;
    if (lmReadAt(lib, offset, lib->mapBuffer, LM_BLOCK) != LM_BLOCK || std::memcmp(lib->mapBuffer, "FRE*", 4) != 0)
      return LM_ERR_INVALID;
    lib->mapBufferOffset = offset;
  }
  lib->map = lib->mapBuffer;
  lib->mapOffset = offset;
  return 0;
}

void markDirty(LibraryFile* lib) {
  if (lib->map == lib->header + LM_BLOCK) lib->firstMapDirty = true;
  else lib->mapDirty = true;
}

// The bit of block `number`: 1, 0, or an error.
int bitOf(LibraryFile* lib, uint32_t number) {
  if (int rc = loadMap(lib, number / LM_BITS_PER_MAP); rc < 0) return rc;
  uint32_t k = number % LM_BITS_PER_MAP;
  // Bits run from the high end of each byte, after the block's 8-byte head, and 1 means used. For
  // k = 10 the byte is 8 + 1 = 9 and the shift is 5, which is mask 0x20 in setBit.
  return (lib->map[8 + k / 8] >> (7 - k % 8)) & 1;
}

// Changes the bit in memory only; it reaches the disk through lmWriteBitmap, which loadMap also
// calls before it loads another bitmap into the buffer.
int setBit(LibraryFile* lib, uint32_t number, bool used) {
  if (int rc = loadMap(lib, number / LM_BITS_PER_MAP); rc < 0) return rc;
  uint32_t k = number % LM_BITS_PER_MAP;
  uint8_t mask = static_cast<uint8_t>(0x80u >> (k % 8));
  if (used) lib->map[8 + k / 8] |= mask;
  else lib->map[8 + k / 8] &= static_cast<uint8_t>(~mask);
  markDirty(lib);
  return 0;
}

// Number of free-space blocks in the chain (each checked), or an error.
long mapCount(LibraryFile* lib) {
  // The header's bitmap always counts, so probing starts at index 1 and goes on until loadMap
  // reports the chain's end.
  long count = 1;
  for (;;) {
    int rc = loadMap(lib, static_cast<uint32_t>(count));
    if (rc == LM_ERR_FREE_CHAIN) return count;
    if (rc < 0) return rc;
    ++count;
  }
}

// Takes block `number` at the end of the file, first making a new
// free-space block when it lies past the last one's range.
int takeAtEnd(LibraryFile* lib, uint32_t& number, uint32_t& maps) {
  // `number` and `maps` are updated for the caller. With N bits per bitmap, maps 1 and number N,
  // the new free-space block takes block N itself, and the caller gets N + 1 with maps 2.
  if (number / LM_BITS_PER_MAP >= maps) {
    if (int rc = loadMap(lib, maps - 1); rc < 0) return rc;
    uint32_t fresh = blockOffset(lib, number);
    lmPut32(lib->map + 4, fresh);
    markDirty(lib);
    // The old last bitmap, now holding the link, must be saved before the shared buffer is cleared
    // for the new one.
    if (int rc = lmWriteBitmap(lib); rc < 0) return rc;
    if (lib->map == lib->header + LM_BLOCK) {
      if (int rc = lmWriteAt(lib, lib->base + LM_BLOCK, lib->header + LM_BLOCK, LM_BLOCK); rc < 0) return rc;
      lib->firstMapDirty = false;
    }
    std::memset(lib->mapBuffer, 0, LM_BLOCK);
    std::memcpy(lib->mapBuffer, "FRE*", 4);
    lib->mapBufferOffset = fresh;
    lib->map = lib->mapBuffer;
    lib->mapOffset = fresh;
    lib->mapDirty = true;
    ++maps;
    // endBlock has to grow before setBit: loadMap follows the new link, and lmCheckBlock rejects a
    // block at or past endBlock.
    lib->endBlock = std::max(lib->endBlock, number + 1);
    if (int rc = setBit(lib, number, true); rc < 0) return rc;
    ++number;
  }
  lib->endBlock = std::max(lib->endBlock, number + 1);
  return 0;
}

}  // namespace

uint16_t lmGet16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t lmGet32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}
void lmPut16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void lmPut32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Gives local time as seconds since 1 January 1970, or 0 for earlier dates. Years are counted from
// March so that the leap day falls last. For 1 January 1970, y is 1969, era 4, yoe 369, doy 306
// and doe 135080, and 584388 + 135080 - 719468 gives day 0.
uint32_t lmNow() {
  LocalTime now = clockLocalTime();
  // Days from the civil date, so that the stamp follows the platform clock.
  int y = now.year - (now.month <= 2 ? 1 : 0);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (now.month + (now.month > 2 ? -3 : 9)) + 2) / 5 + now.day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long days = static_cast<long>(era) * 146097 + doe - 719468;
  long seconds = days * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
  return seconds < 0 ? 0 : static_cast<uint32_t>(seconds);
}

// Returns the number of bytes read, which may be less than `count` at the end of the file, so
// callers compare it. Only a failed read brings up the retry box; a failed seek returns at once.
// Each retry seeks again.
long lmReadAt(LibraryFile* lib, uint32_t offset, void* buffer, uint32_t count) {
  for (;;) {
    if (_llseek(lib->file, static_cast<LONG>(offset), 0) == HFILE_ERROR) return LM_ERR_FILE;
    long got = _hread(lib->file, buffer, static_cast<long>(count));
    if (got != HFILE_ERROR) return got;
    if (!userRetries(LM_STR_DISK_ERROR)) return LM_ERR_FILE;
  }
}

int lmWriteAt(LibraryFile* lib, uint32_t offset, const void* buffer, uint32_t count) {
  for (;;) {
    if (_llseek(lib->file, static_cast<LONG>(offset), 0) == HFILE_ERROR) return LM_ERR_FILE;
    long put = _hwrite(lib->file, buffer, static_cast<long>(count));
    if (put == HFILE_ERROR) {
      if (!userRetries(LM_STR_DISK_ERROR)) return LM_ERR_FILE;
      continue;
    }
    if (static_cast<uint32_t>(put) == count) return 0;
    if (!userRetries(LM_STR_DISK_FULL)) return LM_ERR_DISK_FULL;
    // After a partial write the file is cut back to `offset`, so the next attempt starts from
    // there with the partial piece gone.
    if (put > 0 && lmCutFile(lib, offset) < 0) return LM_ERR_FILE;
  }
}

int lmCutFile(LibraryFile* lib, uint32_t offset) {
  long length = lmFileLength(lib);
  if (length < 0) return LM_ERR_FILE;
  // A zero-byte _lwrite sets the file's end at the current position and could also lengthen it, so
  // a file that already ends at or before `offset` is left alone.
  if (static_cast<uint32_t>(length) <= offset) return 0;
  if (_llseek(lib->file, static_cast<LONG>(offset), 0) == HFILE_ERROR) return LM_ERR_FILE;
  return _lwrite(lib->file, "", 0) == static_cast<UINT>(HFILE_ERROR) ? LM_ERR_FILE : 0;
}

// Moves the file position to the end; lmReadAt and lmWriteAt are unaffected because they seek
// first.
long lmFileLength(LibraryFile* lib) { return _llseek(lib->file, 0, 2); }

// Accepts only block boundaries from dataStart on, with all `blocks` blocks below endBlock. The
// sum is 64-bit so that it cannot wrap.
int lmCheckBlock(const LibraryFile* lib, uint32_t offset, uint32_t blocks) {
  if (offset == 0 || offset < lib->base + lib->dataStart || (offset - lib->base) % LM_BLOCK != 0)
    return LM_ERR_INVALID;
  uint64_t end = static_cast<uint64_t>(blockNumber(lib, offset)) + blocks;
  return end > lib->endBlock ? LM_ERR_INVALID : 0;
}

// Each flag is cleared only after its write succeeds, so a failed bitmap stays marked for the next
// call.
int lmWriteBitmap(LibraryFile* lib) {
  if (lib->firstMapDirty) {
    if (int rc = lmWriteAt(lib, lib->base + LM_BLOCK, lib->header + LM_BLOCK, LM_BLOCK); rc < 0) return rc;
    lib->firstMapDirty = false;
  }
  if (lib->mapDirty && lib->mapBufferOffset != 0) {
    if (int rc = lmWriteAt(lib, lib->mapBufferOffset, lib->mapBuffer, LM_BLOCK); rc < 0) return rc;
    lib->mapDirty = false;
  }
  return 0;
}

int lmMarkBlocks(LibraryFile* lib, uint32_t count, const uint32_t* offsets) {
  for (uint32_t i = 0; i < count; ++i)
    if (int rc = setBit(lib, blockNumber(lib, offsets[i]), true); rc < 0) return rc;
  return 0;
}

// `offsets` must have room for `count` entries. Free blocks are sought in the bitmaps first, then
// taken at the end of the file. The blocks' bits are set only in the last step, so a failed search
// claims none of them.
int lmAllocBlocks(LibraryFile* lib, uint32_t count, bool contiguous, uint32_t* offsets) {
  long maps = mapCount(lib);
  if (maps < 0) return static_cast<int>(maps);
  // Blocks past the bitmaps' range cannot be told free or used.
  if (lib->endBlock > static_cast<uint32_t>(maps) * LM_BITS_PER_MAP) return LM_ERR_FREE_CHAIN;
  uint32_t found = 0;
  if (!lib->allocAtEnd) {
    uint32_t first = lib->dataStart / LM_BLOCK;
    for (uint32_t b = first; b < lib->endBlock && found < count; ++b) {
      if (b / LM_BITS_PER_MAP >= static_cast<uint32_t>(maps)) break;
      int bit = bitOf(lib, b);
      if (bit < 0) return bit;
      // In a contiguous search a used block restarts the count. For free, used, free, free and
      // count 2, the first find is overwritten and the last two blocks are returned.
      if (bit == 0) offsets[found++] = blockOffset(lib, b);
      else if (contiguous) found = 0;
    }
    // Later calls skip the scan while this flag is set.
    if (found < count) lib->allocAtEnd = true;
  }
  if (found < count) {
    // The bitmaps within the file cannot supply them: all are taken at the end.
    uint32_t number = lib->endBlock;
    uint32_t chain = static_cast<uint32_t>(maps);
    // With N bits per bitmap, one bitmap, number N - 2 and count 4, the run would reach N + 1. The
    // new free-space block is therefore placed at N and the run becomes N + 1 to N + 4.
    if (contiguous && (number + count - 1) / LM_BITS_PER_MAP >= chain) {
      // A node may not straddle a new free-space block: that block comes first.
      number = std::max(number, chain * LM_BITS_PER_MAP);
      if (int rc = takeAtEnd(lib, number, chain); rc < 0) return rc;
    }
    for (found = 0; found < count; ++found) {
      if (int rc = takeAtEnd(lib, number, chain); rc < 0) return rc;
      // The offset is taken after takeAtEnd, which may have moved `number` past a new free-space
      // block.
      offsets[found] = blockOffset(lib, number);
      ++number;
    }
  }
  return lmMarkBlocks(lib, count, offsets);
}

// Clears the bits of as many blocks as `length` needs, rounded up, and leaves their contents on
// disk. A link of 0 ends the work early without an error. The caller still has to write the
// bitmap.
int lmFreeChain(LibraryFile* lib, uint32_t length, uint32_t first) {
  uint32_t blocks = (length + LM_PAYLOAD - 1) / LM_PAYLOAD;
  uint32_t offset = first;
  for (uint32_t i = 0; i < blocks && offset != 0; ++i) {
    if (int rc = lmCheckBlock(lib, offset); rc < 0) return rc;
    uint8_t head[8];
    if (lmReadAt(lib, offset, head, 8) != 8 || std::memcmp(head, "DAT*", 4) != 0) return LM_ERR_INVALID;
    int bit = bitOf(lib, blockNumber(lib, offset));
    if (bit < 0) return bit;
    if (bit == 0) return LM_ERR_INVALID;  // freed twice: the chain loops
    if (int rc = setBit(lib, blockNumber(lib, offset), false); rc < 0) return rc;
    lib->freedBlocks = true;
    offset = lmGet32(head + 4);
  }
  return 0;
}

int lmFreeNodeBlocks(LibraryFile* lib, uint32_t offset) {
  for (uint32_t i = 0; i < lib->nodeSize / LM_BLOCK; ++i)
    if (int rc = setBit(lib, blockNumber(lib, offset) + i, false); rc < 0) return rc;
  // The freed blocks may be given out again, so the node buffer must no longer stand for this
  // offset.
  if (lib->nodeBufferOffset == offset) lib->nodeBufferOffset = 0;
  lib->freedBlocks = true;
  return 0;
}

// Call before building each chain; blocks still cached and not flushed are dropped.
void lmStartChain(LibraryFile* lib) {
  lib->chainFirst = 0;
  lib->chainLength = 0;
  lib->cachedBlocks = 0;
  lib->lastRoom = 0;
  lib->lastFlushedOffset = 0;
}

int lmWriteData(LibraryFile* lib, const void* bytes, uint32_t count) {
  const uint8_t* from = static_cast<const uint8_t*>(bytes);
  uint32_t capacity = lib->cacheSize / LM_BLOCK;
  while (count > 0) {
    if (lib->lastRoom == 0) {
      // A full cache is flushed only when more data arrives, so the end of a chain stays in memory
      // until the caller runs lmFlushCache.
      if (lib->cachedBlocks == capacity)
        if (int rc = lmFlushCache(lib); rc < 0) return rc;
      uint8_t* block = lib->cache + lib->cachedBlocks * LM_BLOCK;
      std::memset(block, 0, LM_BLOCK);
      std::memcpy(block, "DAT*", 4);
      ++lib->cachedBlocks;
      lib->lastRoom = LM_PAYLOAD;
    }
    // A data block holds "DAT*", the next block's offset at 4, the used byte count at 8 and the
    // payload from 10. With lastRoom 5 and 8 bytes to write, 5 go here and 3 start a new block.
    uint8_t* block = lib->cache + (lib->cachedBlocks - 1) * LM_BLOCK;
    uint32_t used = lmGet16(block + 8);
    uint32_t part = std::min(count, lib->lastRoom);
    std::memcpy(block + 10 + used, from, part);
    lmPut16(block + 8, used + part);
    lib->lastRoom -= part;
    lib->chainLength += part;
    from += part;
    count -= part;
  }
  return 0;
}

int lmFlushCache(LibraryFile* lib) {
  uint32_t count = lib->cachedBlocks;
  if (count == 0) return 0;
  // The offset table lies directly behind the cache, so that memory must extend past cacheSize by
  // four bytes for each cached block.
  uint32_t* offsets = reinterpret_cast<uint32_t*>(lib->cache + lib->cacheSize);
  if (int rc = lmAllocBlocks(lib, count, false, offsets); rc < 0) return rc;
  for (uint32_t i = 0; i < count; ++i) lmPut32(lib->cache + i * LM_BLOCK + 4, i + 1 < count ? offsets[i + 1] : 0);
  for (uint32_t i = 0; i < count;) {
    // Neighbouring blocks go out in one write: for blocks 7, 8 and 12, the first write covers two
    // and the second one.
    uint32_t run = 1;
    while (i + run < count && offsets[i + run] == offsets[i] + run * LM_BLOCK) ++run;
    if (int rc = lmWriteAt(lib, offsets[i], lib->cache + i * LM_BLOCK, run * LM_BLOCK); rc < 0) return rc;
    i += run;
  }
  if (lib->chainFirst == 0) {
    lib->chainFirst = offsets[0];
  } else {
    // The previous flush ended its last block with link 0, as the next offset was not yet known.
    // The kept copy now gets that link and is rewritten, after the new blocks are on disk.
    lmPut32(lib->lastFlushed + 4, offsets[0]);
    if (int rc = lmWriteAt(lib, lib->lastFlushedOffset, lib->lastFlushed, LM_BLOCK); rc < 0) return rc;
  }
  std::memcpy(lib->lastFlushed, lib->cache + (count - 1) * LM_BLOCK, LM_BLOCK);
  lib->lastFlushedOffset = offsets[count - 1];
  lib->cachedBlocks = 0;
  // More data would start a new block even if the last one was part filled. Flushing in the middle
  // of a chain can thus use more blocks than lmFreeChain works out from the length.
  lib->lastRoom = 0;
  return 0;
}

// Finds the last block that holds data, drops the free-space blocks not needed to cover it, and
// cuts the file behind what remains.
int lmTrimFile(LibraryFile* lib) {
  long maps = mapCount(lib);
  if (maps < 0) return static_cast<int>(maps);
  std::vector<uint32_t> mapBlocks;  // block numbers of the free-space blocks
  for (uint32_t i = 0; i < static_cast<uint32_t>(maps); ++i) {
    if (int rc = loadMap(lib, i); rc < 0) return rc;
    mapBlocks.push_back(blockNumber(lib, lib->mapOffset));
  }
  // Starting at the last block before the data area keeps the fixed blocks even when no data is
  // left.
  uint32_t lastUsed = lib->dataStart / LM_BLOCK - 1;
  uint32_t covered = static_cast<uint32_t>(maps) * LM_BITS_PER_MAP;
  for (uint32_t b = lib->dataStart / LM_BLOCK; b < std::min(lib->endBlock, covered); ++b) {
    int bit = bitOf(lib, b);
    if (bit < 0) return bit;
    // Free-space blocks are marked used too, and would keep the file long if they counted as data.
    if (bit == 1 && std::find(mapBlocks.begin(), mapBlocks.end(), b) == mapBlocks.end()) lastUsed = b;
  }
  uint32_t keep = lastUsed / LM_BITS_PER_MAP + 1;  // free-space blocks that cover a block in use
  // The bits are cleared while the chain is still linked, because loadMap must reach the later
  // bitmaps. `keep` is at least 1, so the unsigned index cannot wrap.
  for (uint32_t i = static_cast<uint32_t>(maps) - 1; i >= keep; --i)
    if (int rc = setBit(lib, mapBlocks[i], false); rc < 0) return rc;
  if (keep < static_cast<uint32_t>(maps)) {
    if (int rc = loadMap(lib, keep - 1); rc < 0) return rc;
    lmPut32(lib->map + 4, 0);
    markDirty(lib);
  }
  if (int rc = lmWriteBitmap(lib); rc < 0) return rc;
  // A bitmap that is kept may lie behind the last data block and must survive the cut.
  for (uint32_t i = 1; i < keep; ++i) lastUsed = std::max(lastUsed, mapBlocks[i]);
  // A buffered bitmap beyond the new end is forgotten, so that loadMap does not take it for a
  // block of the file.
  if (lib->mapBufferOffset != 0 && blockNumber(lib, lib->mapBufferOffset) > lastUsed) lib->mapBufferOffset = 0;
  uint32_t end = blockOffset(lib, lastUsed + 1);
  long length = lmFileLength(lib);
  if (length < 0) return LM_ERR_FILE;
  if (static_cast<uint32_t>(length) > end)
    if (int rc = lmCutFile(lib, end); rc < 0) return rc;
  lib->endBlock = lastUsed + 1;
  lib->freedBlocks = false;
  return 0;
}

// Reads nothing yet; the empty window makes the first lmReadData fetch afresh. Reading uses the
// same cache as chain building, so flush a chain under construction first.
void lmStartRead(LibraryFile* lib, uint32_t first, uint32_t length) {
  lib->readNext = first;
  lib->readLeft = length;
  lib->readBlock = nullptr;
  lib->readAt = lib->readEnd = 0;
  lib->fetchStart = lib->fetchLength = 0;
}

// Continues where the previous call stopped and returns the bytes copied, fewer than `count` only
// when the chain's stated length is used up.
long lmReadData(LibraryFile* lib, void* buffer, uint32_t count) {
  uint8_t* to = static_cast<uint8_t*>(buffer);
  uint32_t copied = 0;
  while (copied < count && lib->readLeft > 0) {
    if (lib->readAt == lib->readEnd) {
      uint32_t offset = lib->readNext;
      if (offset == 0) return LM_ERR_INVALID;  // the chain ends before its length
      if (int rc = lmCheckBlock(lib, offset); rc < 0) return rc;
      // Fetches only when the block is not wholly in the window. With three blocks fetched, the
      // one at fetchStart + 2 * LM_BLOCK is served from the cache and the next one causes a read.
      if (offset < lib->fetchStart || offset - lib->fetchStart + LM_BLOCK > lib->fetchLength) {
        uint32_t want = std::min<uint32_t>(std::min<uint32_t>(lib->cacheSize, 65535u) / LM_BLOCK * LM_BLOCK,
                                           (lib->endBlock - blockNumber(lib, offset)) * LM_BLOCK);
        long got = lmReadAt(lib, offset, lib->cache, want);
        if (got < 0) return got;
        if (got < static_cast<long>(LM_BLOCK)) return LM_ERR_INVALID;
        lib->fetchStart = offset;
        lib->fetchLength = static_cast<uint32_t>(got) / LM_BLOCK * LM_BLOCK;
      }
      // This points into the cache, and stays valid because a new fetch happens only after the
      // block's payload is used up.
      const uint8_t* block = lib->cache + (offset - lib->fetchStart);
      uint32_t payload = lmGet16(block + 8);
      // Every block must carry at least one byte of what is left, so a looping
      // chain runs out of length.
      if (std::memcmp(block, "DAT*", 4) != 0 || payload == 0 || payload > LM_PAYLOAD || payload > lib->readLeft)
        return LM_ERR_INVALID;
      lib->readBlock = block;
      lib->readAt = 0;
      lib->readEnd = payload;
      lib->readNext = lmGet32(block + 4);
    }
    uint32_t part = std::min({count - copied, lib->readEnd - lib->readAt, lib->readLeft});
    std::memcpy(to + copied, lib->readBlock + 10 + lib->readAt, part);
    lib->readAt += part;
    lib->readLeft -= part;
    copied += part;
  }
  return copied;
}

int lmReadChain(LibraryFile* lib, uint32_t first, uint32_t length, uint8_t** bytes) {
  *bytes = nullptr;
  // A stated length larger than the whole file is refused before any memory is requested for it.
  if (length > static_cast<uint64_t>(lib->endBlock) * LM_BLOCK) return LM_ERR_INVALID;
  uint8_t* piece = static_cast<uint8_t*>(shPoolAlloc(lib->heap, length + 1, 0));
  if (!piece) return LM_ERR_FILE;
  lmStartRead(lib, first, length);
  long got = lmReadData(lib, piece, length);
  if (got != static_cast<long>(length)) {
    shPoolFree(lib->heap, piece);
    return got < 0 ? static_cast<int>(got) : LM_ERR_INVALID;
  }
  // The extra byte ends the data with a NUL. On success the caller owns the piece and frees it to
  // lib->heap; on failure `*bytes` stays null.
  piece[length] = 0;
  *bytes = piece;
  return 0;
}
