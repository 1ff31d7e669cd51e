// Fuzz target for the graphic select converter and the SQL text scanners:
// the input's first byte chooses how a fake driver answers (plain, ANSI
// outer joins, join conditions, OUTER keyword, quoting), the rest is the
// text converted and scanned. Every piece the routines leave must be freed:
// the pool's live piece count returns to where it was.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/dbi/dbi_block.h"
#include "data/dbi/dbi_results.h"
#include "data/sql/select_converter.h"
#include "data/sql/sql_lexical.h"
#include "data/sql/sql_scan.h"
#include "data/sql/sql_scan_lists.h"
#include "fuzz/support/fuzz_support.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Both word lists end with a null pointer and are static, so the driver can hand out their
// addresses without allocating anything for the caller to free.
const char* const kEndWords[] = {"limit", nullptr};
const char* const kHintWords[] = {"holdlock", nullptr};
// Bit mask taken from each input's first byte; it sits at file scope because the dispatcher
// receives only the block. A value of 9, for example, turns on ANSI joins (1) and identifier
// quoting (8).
uint8_t driverMode = 0;

// Stands in for a database driver: the command selects the question, and the answer goes back
// through result, error or the buffer at pointer. The return value is 0 for every command, known
// or not.
int32_t fakeDriver(DbiBlock* block) {
  switch (block->command) {
    case kSqlAskAnsiJoins: block->result = (driverMode & 1) != 0; break;
    case kSqlAskOuterKeyword: block->result = (driverMode & 2) != 0; break;
    case kSqlAskOwnerMode: block->result = (driverMode & 4) != 0; break;
    case DBI_CMD_QUOTE_IDENTIFIER:
      // The 3 extra bytes are two quotes and the terminator, so a name like id needs 5. A name
      // that does not fit leaves the caller's buffer untouched.
      if ((driverMode & 8) != 0 && std::strlen(block->text) + 3 <= kDbiQuotedNameSize) {
        std::string quoted = "\"" + std::string(block->text) + "\"";
        std::strcpy(static_cast<char*>(block->pointer), quoted.c_str());
      }
      break;
    case DBI_CMD_IS_SPECIAL_NAME:
      if (std::strchr(static_cast<const char*>(block->pointer), '#') != nullptr) block->error = 1;
      break;
    case DBI_CMD_OUTER_JOIN:
      if ((driverMode & 1) != 0) {
        // This text is a live piece of the block's heap, so it counts in the final balance unless
        // the converter frees it.
        block->result = reinterpret_cast<intptr_t>(shStrDup(block->heap, "a LEFT JOIN b ON a.x = b.x", 0));
      } else {
        // For this command the text field carries a join record rather than a string. The
        // condition becomes a copy of the left side, at most conditionSize - 1 bytes long.
        auto* record = reinterpret_cast<SelectJoinRecord*>(block->text);
        std::strncpy(record->condition, record->left, record->conditionSize - 1);
      }
      break;
    case kSqlWordsEndingFromList: block->result = reinterpret_cast<intptr_t>(kEndWords); break;
    case kSqlTableHintWords: block->result = reinterpret_cast<intptr_t>(kHintWords); break;
    default: break;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzStartEngine();
  driverMode = data[0];
  std::string text = fuzzText(data + 1, size - 1);
  const ResourceLedger ledger;

  PoolHeap* heap = shPoolCreate(0);
  DbiBlock* block = static_cast<DbiBlock*>(shPoolAlloc(heap, sizeof(DbiBlock), 0));
  std::memset(block, 0, sizeof *block);
  block->heap = heap;
  block->dispatcher = &fakeDriver;
  block->logonName = shStrDup(heap, "owner", 0);
  PoolStats stats{};
  shPoolGetStats(heap, &stats);
  // The baseline is read after the block and logon name are allocated, so these two may stay live
  // without upsetting the final count.
  uint32_t before = stats.livePieces;

  char* converted = gfSqlFromGraphicSelect(text.c_str(), heap, 0, block);
  fuzzCheck(converted != nullptr, "a conversion always answers a text");
  if (block->error == kSqlConversionFailed) {
    fuzzCheck(std::strcmp(converted, text.c_str()) == 0, "a failed conversion answers a copy of its input");
  }

  // The scanners work on a copy outside the pool, which lets the converted text be freed at once.
  // block->text points into this string, so it must not be resized or destroyed while scans run.
  std::string scanned = converted;
  shPoolFree(heap, converted);
  block->text = scanned.data();
  // Conversion or a driver answer may have left an error behind, and the scans should start
  // without it.
  block->error = 0;
  gfSqlScanFromList(block);
  // Each routine reports through the same result field, so the table list is saved here before the
  // next scan overwrites it. That scan then receives it through pointer.
  auto* tables = reinterpret_cast<ShList*>(block->result);
  block->pointer = tables;
  block->number = 1;
  gfSqlScanSelectList(block);
  auto* columns = reinterpret_cast<ShList*>(block->result);
  sqlFreeColumnEntries(block, columns);
  block->pointer = tables;
  dbiFreeScanTables(block);
  // Items 1 to 3 are requested however many the select has, and a result of 0 means there is
  // nothing to free.
  for (int16_t n = 1; n <= 3; ++n) {
    block->number = n;
    gfSqlSelectItem(block);
    if (block->result != 0) shPoolFree(heap, reinterpret_cast<char*>(block->result));
  }
  gfSqlCriteriaPoint(block);
  for (intptr_t mode : {kSqlClauseWhere, kSqlClauseHaving}) {
    // The size field carries the clause to scan, not a length.
    block->size = mode;
    gfSqlScanPredicates(block);
    sqlFreePredicates(block, reinterpret_cast<ShList*>(block->result));
  }
  for (intptr_t mode : {kSqlClauseGroupBy, kSqlClauseOrderBy}) {
    // The table list was freed above, so pointer is cleared to keep a stale address from the scan.
    block->pointer = nullptr;
    block->size = mode;
    gfSqlScanGroupOrder(block);
    sqlFreeColumnEntries(block, reinterpret_cast<ShList*>(block->result));
  }
  gfSqlIsAggregateSelect(block);

  // Arguments are looked for in the original input, not in the converted text.
  SelectArgumentList* arguments = gfSqlSelectArguments(text.data(), heap, 0);
  if (arguments != nullptr) shPoolFree(heap, arguments);

  shPoolGetStats(heap, &stats);
  // Live pieces are compared before the pool is destroyed, since destroying it would release
  // leaked pieces too and hide them from the ledger.
  fuzzCheck(stats.livePieces == before, "converting and scanning give back their pool pieces");
  shPoolDestroy(heap);
  ledger.expectUnchanged("select conversion");
  return 0;
}
