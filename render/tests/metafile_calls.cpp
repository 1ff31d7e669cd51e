// Walking a closed metafile's records.
#include "render/tests/metafile_calls.h"

#include "platform/kernel/global_memory.h"

// Closes the metafile, takes its bits as a memory block and walks the records by their own
// lengths, copying the parameters out before the block is freed. The DC cannot be used afterwards.
std::vector<RecordedCall> readRecordedCalls(HDC dc) {
  std::vector<RecordedCall> calls;
  HGLOBAL block = GetMetaFileBits(CloseMetaFile(dc));
  const auto* words = static_cast<const uint16_t*>(GlobalLock(block));
  const std::size_t count = GlobalSize(block) / 2;
  std::size_t at = 9;  // past the header
  while (at + 3 <= count) {
    const uint32_t size = words[at] | (uint32_t{words[at + 1]} << 16);
    const uint16_t function = words[at + 2];
    // A record is at least three words: two of size, one of function. A shorter size would stall
    // the walk, and function 0 marks the end.
    if (size < 3 || at + size > count || function == 0) break;
    RecordedCall call{function, {}};
    for (uint32_t i = 3; i < size; ++i) call.words.push_back(static_cast<int16_t>(words[at + i]));
    calls.push_back(call);
    at += size;
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return calls;
}
