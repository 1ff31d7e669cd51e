// The connection hooks over dbiCreateBlock and the driver's log-on commands,
// and the cache, sharing and binding hooks, which have nothing to do here.
#include "data/dbi/dbi_hooks.h"

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_driver.h"
#include "runtime/text/text_helpers.h"

namespace {

// Builds connection blocks, logs them on, releases them and clones them. Creation copies the
// caller's texts into the given heap, connecting adds the log-on texts and then sends the log-on
// command, and release reads the driver handle to decide whether a log-off goes first. Cloning
// runs creation and connecting in that order from the fields of an existing block. The remaining
// hooks answer zero, null or nothing.
char* copyText(PoolHeap* heap, const char* text) { return text != nullptr ? shStrDup(heap, text, 0) : nullptr; }

}  // namespace

DbiBlock* dbiCreateDriverBlock(PoolHeap* heap, const char* dbmsName, const char* text4, const char* text2,
                               const char* text3, const char* text8) {
  DbiBlock* block = dbiCreateBlock(heap, 0, dbmsName, nullptr);
  if (block == nullptr) return nullptr;
  block->connection2 = copyText(heap, text2);
  block->connection3 = copyText(heap, text3);
  block->connection4 = copyText(heap, text4);
  block->parameters = copyText(heap, text8);
  return block;
}

void dbiConnectBlock(DbiBlock* block, const char* text5, const char* text6, const char* text7, const char* text9) {
  block->connection5 = copyText(block->heap, text5);
  block->logonName = copyText(block->heap, text6);
  block->connection7 = copyText(block->heap, text7);
  block->connection9 = copyText(block->heap, text9);
  dbiSendCommand(block, DBI_CMD_LOGON);
}

void dbiReleaseBlock(DbiBlock* block) {
  if (block == nullptr) return;
  if (block->driverHandle != 0) dbiSendCommand(block, DBI_CMD_LOGOFF);
  dbiDestroyBlock(block);
}

DbiBlock* dbiCloneConnection(DbiBlock* block) {
  DbiBlock* clone = dbiCreateDriverBlock(block->heap, block->dbmsName, block->connection4, block->connection2,
                                         block->connection3, block->parameters);
  if (clone == nullptr) return nullptr;
  // dbiCreateDriverBlock takes no data source name, so it is copied here, ahead of the log-on
  // command that dbiConnectBlock sends.
  clone->dataSourceName = copyText(block->heap, block->dataSourceName);
  dbiConnectBlock(clone, block->connection5, block->logonName, block->connection7, block->connection9);
  // dbiConnectBlock returns nothing; the error field is the only sign of a failed log-on.
  if (clone->error == 0) return clone;
  dbiReleaseBlock(clone);
  return nullptr;
}

int dbiCacheAnswer(DbiBlock*, intptr_t) { return 0; }

void dbiCacheValueAnswer(DbiBlock*, uint32_t, intptr_t) {}

DbiBlock* dbiSharedBlock(DbiBlock*) { return nullptr; }

void dbiBeforeBinding(DbiBlock*) {}
