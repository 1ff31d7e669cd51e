// From a DBMS name to a block bound to its driver: the driver's file name,
// the dispatcher each driver file exports, and the creation and destruction
// of blocks whose driver library the engine loads itself.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"
#include "platform/win_types.h"

// Bytes a driver file name needs with its NUL.
constexpr int kDbiDriverFileNameSize = 13;

// Writes the driver file name of `dbmsName` into `out` (at least
// kDbiDriverFileNameSize bytes): "zt", the first three characters as given,
// "60w.dll" ("ODBC" gives "ztODB60w.dll"). Because the name comes from
// report texts and becomes a library file name, only letters and digits are
// accepted: any other character among those three, or an empty name, gives
// false with `out` emptied.
bool dbiDriverFileName(const char* dbmsName, char* out);

// The dispatcher `module` exports for the driver file `fileName`, or null
// when the library lacks it. The file name is lower-cased in place (and
// upper-cased in place for a name outside the table of known drivers, whose
// export is "ZT_" + its three letters + "_Rout").
DbiDispatcher dbiLookupDispatcher(HMODULE module, char* fileName);

// A new zero-filled block in `heap` with the driver of `dbmsName` loaded
// from the driver directory and its dispatcher bound, the creation flags and
// the first 127 characters of the name set; null when the name is refused,
// begins with "sql" in any case, the library cannot be loaded or lacks the
// dispatcher, or (with DBI_CREATE_CHECK_VERSION flags) the driver does not
// answer command 119 with kDbiDriverVersion. `unused` is not read.
DbiBlock* dbiCreateBlock(PoolHeap* heap, uint32_t flags, const char* dbmsName, void* unused);

// Sends command 219 when the block has a module, frees the driver library
// (unless it is the engine's own module), the connection texts (the log-on
// texts cleared first), the data source name, the three driver tables, the
// quoted text, the extra text and the string list, then the block.
void dbiDestroyBlock(DbiBlock* block);

// Frees a text of the block's heap after overwriting it, for texts that may
// hold a log-on secret; null is fine.
void dbiFreeSecretText(DbiBlock* block, char* text);
