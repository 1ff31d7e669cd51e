// File blocks over the kernel's file functions.
#include "model/util/file_blocks.h"

#include "model/records/report_object.h"
#include "platform/kernel/file_io.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/system_helpers.h"
#include "runtime/text/text_helpers.h"

namespace {

// The size of an open file, or -1; the position is left at the start.
long fileSize(HFILE file) {
  // Seeking to the end (origin 2) returns the new position, which is the size in bytes.
  const LONG size = _llseek(file, 0, 2);
  // Without the seek back, the following read would start at the end and get nothing.
  if (size == HFILE_ERROR || _llseek(file, 0, 0) == HFILE_ERROR) return -1;
  return size;
}

}  // namespace

FileBlock* gfModelReadFileBlock(const ReportObject* report, const char* path) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return nullptr;
  const long size = fileSize(file);
  FileBlock* block = nullptr;
  // Both an empty file and a failed size query (-1) end here without a block.
  if (size > 0) {
    // The header is added to the data: a file of 100 bytes takes 104.
    block = static_cast<FileBlock*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size) + sizeof(FileBlock), report->allocTag));
    if (block != nullptr) {
      block->length = static_cast<uint32_t>(size);
      // A short read frees the block, so the caller never gets a partly filled one.
      if (_hread(file, block->bytes, size) != size) {
        shPoolFree(report->heap, block);
        block = nullptr;
      }
    }
  }
  _lclose(file);
  return block;
}

int gfModelWriteFileBlock(const ReportObject*, const char* path, const void* bytes, uint32_t length) {
  const HFILE file = _lcreat(path, 0);
  if (file == HFILE_ERROR) return 0;
  // With no bytes to write, 0 equals the length and the empty file counts as success.
  const long written = length == 0 ? 0 : _hwrite(file, bytes, static_cast<long>(length));
  _lclose(file);
  return written == static_cast<long>(length) ? 1 : 0;
}

char* gfModelTempFileName(const ReportObject* report) {
  char name[kTempFileNameSize];
  // The unique number 0 lets the system choose the name and create the file.
  if (GetTempFileName(0, "ZTGF", 0, name) == 0) return nullptr;
  return shStrDup(report->heap, name, report->allocTag);
}

int gfModelRemoveFile(const ReportObject*, const char* path) { return shRemoveFile(path) == 0 ? 0 : -1; }
