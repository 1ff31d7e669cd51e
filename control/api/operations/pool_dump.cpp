// Writing a control's pool to a file for diagnosis, without its secrets.
#include <cstring>
#include <string>
#include <vector>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/operations/api_operations.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"

namespace {

// While it lives, the table's connection texts read as zero bytes in the
// pool; they come back as they were when it goes.
class BlankedConnectionTexts {
 public:
  explicit BlankedConnectionTexts(TableRecord* table) {
    if (table == nullptr) return;
    for (char* text : table->connection) {
      if (text == nullptr) continue;
      saved_.push_back({text, text});
      std::memset(text, 0, std::strlen(text));
    }
  }
  ~BlankedConnectionTexts() {
    for (const Saved& saved : saved_) std::memcpy(saved.text, saved.original.data(), saved.original.size());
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
