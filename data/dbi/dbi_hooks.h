// The connection hooks between the engine and its connections: a block bound
// to a driver with its connection texts, logged on with the log-on texts,
// handed back, and cloned for a second connection; and the hooks through
// which a connection manager could keep driver answers, share a connection
// with a second block, or look at a block before its fetch columns are
// bound, which keep, share and look at nothing here.
#pragma once

#include "data/dbi/dbi_block.h"

// A block of `heap` bound to the driver of `dbmsName` with texts 2, 3, 4 and
// 8 set (copies in the heap; null texts stay null), or null when no driver
// can be bound (dbiCreateBlock).
DbiBlock* dbiCreateDriverBlock(PoolHeap* heap, const char* dbmsName, const char* text4, const char* text2,
                               const char* text3, const char* text8);

// Sets the log-on texts 5, 6 (the log-on name), 7 and 9 of the block and logs
// it on (DBI_CMD_LOGON); a failure is left in the block's error and message.
// The texts are never written anywhere else by the engine.
void dbiConnectBlock(DbiBlock* block, const char* text5, const char* text6, const char* text7, const char* text9);

// Hands back a block the hooks made: logs it off when the driver logged it on
// (driver handle set), then destroys it. A null block is fine.
void dbiReleaseBlock(DbiBlock* block);

// A second block created and logged on with the DBMS name and texts of
// `block`; null when the create hook gives none or logging on fails (the new
// block is then released).
DbiBlock* dbiCloneConnection(DbiBlock* block);

// The cache hooks, offered the answer of command 7, and of command 106 with
// its 32-bit value, when the block's cache flag is set. Nothing is kept: the
// first returns 0, the second does nothing.
int dbiCacheAnswer(DbiBlock* block, intptr_t answer);
void dbiCacheValueAnswer(DbiBlock* block, uint32_t value, intptr_t answer);

// The sharing hook: a block that shares the connection of `block` for a
// second statement. No connection is shared here: null.
DbiBlock* dbiSharedBlock(DbiBlock* block);

// The hook dbiBindAndExecute calls with the block before it builds the list
// of fetch bindings; it does nothing.
void dbiBeforeBinding(DbiBlock* block);
