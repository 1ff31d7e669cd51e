// The steps every item getter and the status reader share: the control
// found and a nested member entered, query mode left for the call, the
// buffer, row and column checked and the value picked (or its saved
// original), passed through the share value hooks; all undone in reverse
// order when the read ends.
#pragma once

#include <cstdint>
#include <optional>

#include "control/api/api_lookup.h"
#include "data/query/query_mode_aside.h"
#include "platform/win_types.h"

struct RowBuffer;
struct RowRecord;

// Which column types a reader accepts.
enum class ItemKind { Text, Number, DateTime, AnyButBlob };

// True when items of column type `type` can be read as `kind`.
bool gfApiItemTypeFits(ItemKind kind, uint8_t type);

class ItemRead {
 public:
  // Runs the checks in order: window (and `outputGiven`) GF_API_BAD_ARGUMENT,
  // buffer number GF_API_BAD_ARGUMENT, row GF_API_BAD_ROW, then a computed
  // field (computed() true, the rest is the caller's), column
  // GF_API_BAD_COLUMN, type GF_API_WRONG_TYPE (a blob column
  // GF_API_BAD_COLUMN when `blobIsColumnError`); then picks the value.
  ItemRead(HWND window, int32_t row, int16_t column, int16_t bufferNumber, int16_t original, bool outputGiven,
           ItemKind kind, bool blobIsColumnError = false);
  ~ItemRead();
  ItemRead(const ItemRead&) = delete;
  ItemRead& operator=(const ItemRead&) = delete;

  // 0 when the checks passed (the value may still be null).
  int16_t status() const { return status_; }
  bool computed() const { return computed_; }
  ReportObject* report() const { return call_.report(); }
  int32_t row() const { return row_; }  // 0-based
  int16_t column() const { return column_; }
  uint8_t type() const { return type_; }
  const void* value() const { return value_; }

 private:
  ApiCall call_;
  std::optional<QueryModeAside> query_;
  int16_t status_ = 0;
  bool computed_ = false;
  int32_t row_ = 0;
  int16_t column_ = 0;
  uint8_t type_ = 0;
  uint16_t hook_ = 0;
  void* value_ = nullptr;
};
