// An edit-mask record whose window text is a plain string, in a WIN.INI of
// the test's own, with the engine's string table registered: the ground on
// which the mask rules run without a window.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_module.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_record.h"
#include "format/edit_mask/mask_set.h"
#include "format/locale.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfEngineRegister();
    pool = shPoolCreate(0);
    record.pool = pool;
    record.ownerTag = shPoolNewTag(pool);
    record.windowText = &window;
    useIntl("");
  }

  void TearDown() override { shPoolDestroy(pool); }

  // Replaces WIN.INI with an [intl] section of the given lines and reads
  // both locale copies again.
  void useIntl(const std::string& lines) {
    settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\n" + lines);
    fmtLoadLocale();
    emReadLocale();
  }

  int setMask(const char* mask, uint16_t type) { return emSetMask(&record, mask, type); }

  std::string mask() const { return record.maskText != nullptr ? record.maskText : "<none>"; }
  std::string shown() const { return window.text(); }
  void show(const std::string& text) { window.setText(text.c_str()); }

  // A text the em functions returned, freed into the pool; "<null>" for none.
  std::string taken(void* text) {
    if (text == nullptr) return "<null>";
    std::string copy = static_cast<char*>(text);
    shPoolFree(pool, text);
    return copy;
  }

  TemporarySettingsDirectory settings;
  PoolHeap* pool = nullptr;
  PlainMaskText window;
  EditMaskRecord record;
};

// A date-time value from a full year and a month 1-12.
inline DateTimeValue dateTime(int year, int month, int day, int hour = kNoTimePart, int minute = 0, int second = 0,
                              uint32_t microseconds = 0) {
  DateTimeValue value{};
  value.year = static_cast<int16_t>(year - 1900);
  value.month = static_cast<uint8_t>(month - 1);
  value.day = static_cast<uint8_t>(day);
  value.hour = static_cast<uint8_t>(hour);
  value.minute = static_cast<uint8_t>(minute);
  value.second = static_cast<uint8_t>(second);
  value.microseconds = microseconds;
  return value;
}

inline DateTimeValue timeOnly(int hour, int minute, int second = 0, uint32_t microseconds = 0) {
  DateTimeValue value = dateTime(1900, 1, 1, hour, minute, second, microseconds);
  value.year = kNoDatePart;
  value.month = 0;
  value.day = 0;
  return value;
}
