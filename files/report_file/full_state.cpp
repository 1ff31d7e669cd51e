// A control's report rebuilt from a report storage image.
#include "files/report_file/full_state.h"

#include "files/control_calls.h"
#include "files/report_file/report_file_open.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Date and datetime columns hold the same values.
uint8_t comparableType(uint8_t type) { return type == DATATYPE_DATE ? DATATYPE_DATETIME : type; }

// Two missing tables count as equal, a single missing one does not. Slot 0 is left out, and names
// and lengths play no part: a date column matches a datetime one, and a renamed column still
// matches.
bool sameColumns(const TableRecord* a, const TableRecord* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->slotCount != b->slotCount) return false;
  for (int16_t column = 1; column < a->slotCount; ++column) {
    if (comparableType(a->columns[column].type) != comparableType(b->columns[column].type)) return false;
  }
  return true;
}

// What a rebuilt report takes over from the control it replaces.
struct KeptFields {
  uint32_t windowStyle;
  uint32_t stateFlags;
  uint32_t modeFlags;
  uint32_t controlFlags;
  HWND editWindow;
  WNDPROC notifyCallback;
};

KeptFields keptFrom(const ReportObject* old) {
  // The values go in by position and the first four share one type, so a swapped pair would
  // compile unnoticed; keep to the field order of KeptFields.
  return {old->windowStyle, old->stateFlags,  old->modeFlags,
          old->controlFlags, old->editWindow, old->notifyCallback};
}

void takeOver(ReportObject* report, const KeptFields& kept) {
  report->windowStyle = kept.windowStyle;
  report->stateFlags = kept.stateFlags;
  report->modeFlags = kept.modeFlags;
  report->controlFlags = kept.controlFlags;
  report->editWindow = kept.editWindow;
  report->notifyCallback = kept.notifyCallback;
}

}  // namespace

int32_t setFullState(HWND window, const void* image, OwnerContext* ownerContext, uint32_t length, IStorage** storage,
                     ReportObject** newControl) {
  // Cleared before the checks, so an early -1 leaves no stale pointer in an output that was given.
  if (storage != nullptr) *storage = nullptr;
  if (newControl != nullptr) *newControl = nullptr;
  if (storage == nullptr || newControl == nullptr || !IsWindow(window) || image == nullptr) return -1;
  const ReportObject* old = filesControlCalls().reportOfWindow(window);
  const KeptFields kept = old != nullptr ? keptFrom(old) : KeptFields{};

  IStorage* opened = nullptr;
  if (stgOpenMemory(image, length, 0, 0, 0, 0, &opened) != S_OK || opened == nullptr) return -1;
  ReportObject* report = gfLoadObjectFromStorage(opened, ownerContext);
  if (report == nullptr) {
    // The storage has not been handed to the caller yet, so it is released here.
    opened->Release();
    return -1;
  }

  int32_t result = FULLSTATE_SAME_DEFINITION;
  if (old == nullptr) {
    result = FULLSTATE_NEW_CONTROL;
    report->notifyCallback = nullptr;
    report->rowSetList = nullptr;
  } else if (!sameColumns(old->table, report->table)) {
    result = FULLSTATE_NEW_DEFINITION;
    takeOver(report, kept);
  } else {
    // The report lives in its own heap and goes with it. The pointer is then cleared so that the
    // caller gets null, while the opened storage is still handed over.
    shPoolDestroy(report->heap);
    report = nullptr;
  }
  *storage = opened;
  *newControl = report;
  return result;
}
