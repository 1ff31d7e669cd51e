// Keeping the selection text in the report's pool.
#include "control/cell_ranges.h"

#include <cstring>

#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

// Owns the report's single selection string: setting it frees the old copy first and leaves null
// for empty text or a failed allocation, which reading turns into the empty text.
void gfSelSetRanges(ReportObject* report, const char* text) {
  if (report->selectedText != nullptr) shPoolFree(report->heap, report->selectedText);
  // Cleared before the early returns so that none leaves a freed pointer behind.
  report->selectedText = nullptr;
  if (text == nullptr || *text == '\0') return;
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (copy == nullptr) return;
  std::memcpy(copy, text, size);
  report->selectedText = copy;
}

const char* gfSelSelectedText(const ReportObject* report) {
  return report->selectedText != nullptr ? report->selectedText : "";
}
