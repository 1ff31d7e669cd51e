// A report with a table of chosen column types in a pool of its own, for the
// row store's tests, with value makers and a count of the pool's live pieces.
// The pool is destroyed with the test, which then checks that no global
// block is left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/global_memory.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

class RowStoreTest : public ::testing::Test {
 public:
  static constexpr int32_t kDetailHeight = 20;  // pixels

  void SetUp() override {
    blocksBefore = globalLiveBlockCount();
    heap = shPoolCreate(0);
  }

  void TearDown() override {
    shPoolDestroy(heap);
    EXPECT_EQ(globalLiveBlockCount(), blocksBefore);
  }

  template <typename Record>
  Record* zeroed(std::size_t size = sizeof(Record)) {
    void* piece = shPoolAlloc(heap, static_cast<uint32_t>(size), kDefinitionTag);
    std::memset(piece, 0, size);
    return static_cast<Record*>(piece);
  }

  // A report whose columns 1..n have the given types, measuring in pixels,
  // with its definition under a tag of its own and its rows under the
  // report's allocation tag.
  ReportObject* newReport(std::initializer_list<uint8_t> types) {
    auto* report = zeroed<ReportObject>();
    std::memcpy(report->tag, REPORT_TAG, sizeof(REPORT_TAG));
    report->heap = heap;
    report->allocTag = kRowTag;
    report->units = UNITS_PIXELS;
    report->detail = zeroed<BandRecord>();
    report->detail->height = kDetailHeight;
    int slots = static_cast<int>(types.size()) + 1;
    auto* table = zeroed<TableRecord>(tableRecordSize(slots));
    table->slotCount = static_cast<int16_t>(slots);
    table->viewCount = 1;
    table->columns[0].type = DATATYPE_ROW_STATUS;
    int16_t column = 1;
    for (uint8_t type : types) {
      table->columns[column].type = type;
      if (rowTypeHoldsItem(type)) ++table->blobColumnCount;
      ++column;
    }
    report->table = table;
    return report;
  }

  void* longValue(int32_t value) { return copyOf(&value, sizeof(value)); }
  void* numberValue(double value) { return copyOf(&value, sizeof(value)); }
  void* textValue(const std::string& text) { return copyOf(text.c_str(), text.size() + 1); }
  void* copyOf(const void* bytes, std::size_t size) {
    void* piece = shPoolAlloc(heap, static_cast<uint32_t>(size), kRowTag);
    std::memcpy(piece, bytes, size);
    return piece;
  }

  static int32_t longAt(const void* value) {
    int32_t result;
    std::memcpy(&result, value, sizeof(result));
    return result;
  }

  uint32_t livePieces() {
    PoolStats stats{};
    shPoolGetStats(heap, &stats);
    return stats.livePieces;
  }

  static constexpr uint32_t kDefinitionTag = 7;
  static constexpr uint32_t kRowTag = 8;

  PoolHeap* heap = nullptr;
  std::size_t blocksBefore = 0;
};
