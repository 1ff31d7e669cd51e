// Writing a control's pool to a file for diagnosis, without its secrets.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/operations/api_operations.h"
#include "data/dbi/dbi_block.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The texts of a database block that may hold a log-on secret.
void addBlockTexts(const DbiBlock* block, std::vector<char*>* texts) {
  if (block == nullptr) return;
  for (char* text : {block->connection2, block->connection3, block->connection4, block->connection5,
                     block->connection7, block->logonName, block->connection9, block->parameters}) {
    texts->push_back(text);
  }
}

// While it lives, the table's connection texts, and those of its host's and
// its own database block, read as zero bytes in the pool; they come back as
// they were when it goes.
class BlankedConnectionTexts {
 public:
  explicit BlankedConnectionTexts(TableRecord* table) {
    if (table == nullptr) return;
    std::vector<char*> texts(std::begin(table->connection), std::end(table->connection));
    addBlockTexts(table->transaction, &texts);
    addBlockTexts(table->blockInUse, &texts);
    for (char* text : texts) {
      if (text == nullptr) continue;
      saved_.push_back({text, text});
      std::memset(text, 0, std::strlen(text));
    }
  }
  // Backwards, so that a text met twice (the host's block may be the one in
  // use) gets its first, unblanked copy back.
  ~BlankedConnectionTexts() {
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
      std::memcpy(saved->text, saved->original.data(), saved->original.size());
    }
  }
  BlankedConnectionTexts(const BlankedConnectionTexts&) = delete;
  BlankedConnectionTexts& operator=(const BlankedConnectionTexts&) = delete;

 private:
  struct Saved {
    char* text;
    std::string original;
  };
  std::vector<Saved> saved_;
};

}  // namespace

int32_t gfApiDumpPool(HWND window, const char* fileName) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr || !untrustedFileAllowed(fileName)) return GF_API_BAD_ARGUMENT;
  BlankedConnectionTexts blanked(report->table);
  return shPoolDumpTag(report->heap, 0, fileName) != 0 ? 0 : GF_API_BAD_ARGUMENT;
}
