// The records of the row store: a row (RowRecord) with its value slots and
// its status trailer (RowStatus), the per-view state every row keeps for each
// control that shows it (RowViewState), and the stored form of a value of
// each column type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records/foreign_types.h"
#include "model/records/table_record.h"
#include "platform/win_types.h"

struct GroupBandRecord;
struct GroupSortKey;
struct NestedRowBlock;
struct RowStatus;
struct ReportObject;
struct RowViewState;

// Buffer numbers wherever an interface takes one.
constexpr int ROWBUFFER_PRIMARY = 0;
constexpr int ROWBUFFER_DELETE = 1;
constexpr int ROWBUFFER_FILTER = 2;

// Bits of RowStatus::flags. The row flags live in the high byte of the word
// (0x80 new, 0x40 modified, 0x20 being removed, 0x10 key changed, 0x08 sent),
// which is how report files and change blobs carry the word.
constexpr uint16_t ROWFLAG_NEW = 0x8000;          // inserted, not loaded
constexpr uint16_t ROWFLAG_MODIFIED = 0x4000;
constexpr uint16_t ROWFLAG_BEING_REMOVED = 0x2000;  // in the delete buffer or on its way
constexpr uint16_t ROWFLAG_KEY_CHANGED = 0x1000;
constexpr uint16_t ROWFLAG_SENT = 0x0800;         // sent during the current update

// An original-values entry that holds nothing saved yet (all bytes 0xFF).
inline void* const ROW_ORIGINAL_NOT_SAVED = reinterpret_cast<void*>(~uintptr_t{0});

// A row: one value slot per column, then (in the same piece) its RowStatus.
// Slot 0 points to that RowStatus; slot c (1 .. slot count - 1) points to the
// value of column c, or is null for a NULL value. The row owns its values.
struct RowRecord {
  RowStatus* status;  // slot 0
  void* values[];     // slot c is values[c - 1]; use rowSlot()
};

// Packed to 4 bytes so that the record ends without the 4 bytes of tail
// padding an 8-byte alignment would add: with the pool's 4-byte piece header
// that keeps a row one 8-byte unit smaller. The status sits at a multiple of 8
// in its row, so the pointers stay naturally aligned there.
#pragma pack(push, 4)
struct RowStatus {
  // Null until the first edit of a row that is not new; then one entry per
  // slot: ROW_ORIGINAL_NOT_SAVED, null for a NULL original, or the original
  // value, owned by this array. Entry 0 is unused.
  void** originals;
  RowViewState** views;  // one per view of the rows (the table's view count)
  uint16_t flags;        // ROWFLAG_ bits
  int32_t rowId;         // unique within the table
  int32_t originRowId;   // id in the row set the row came from
  int32_t changeCount;   // raised by every store and edit
  int32_t rowSetIndex;   // entry of the control's RowSetList; 0 own rows
};
#pragma pack(pop)
static_assert(sizeof(RowStatus) == 36, "a row's status takes 36 bytes");

// Bits of RowViewState::viewFlags. The other bits belong to the row view.
constexpr uint8_t VIEWFLAG_SELECTED = 0x80;
constexpr uint8_t VIEWFLAG_OWN_HEIGHT = 0x40;  // ownHeight is valid

// The state of one row in one view (the control that owns the rows, or a
// control that shares them). A zero-filled piece sized by rowViewStateSize.
struct RowViewState {
  // The pointers come first and the narrow fields last, so that the record
  // holds no padding before groupValues: every shown row has one per view.
  union {
    int32_t page;               // the page the row was shown on, 0 none
    GroupSortKey* groupSortKey;  // while a group sort runs
  };
  GroupBandRecord* groupBands;  // group headers and trailers at this row
  // The view's control itself: group values are freed through it, never
  // through whatever control a window handle names by then.
  ReportObject* owningControl;
  NestedRowBlock* nestedRows;   // nested child lists of the row, or null
  int32_t top;     // pixels from the top of the detail area
  int32_t height;  // pixels: the detail band's height
  int32_t ownHeight;  // a height set for the row, while VIEWFLAG_OWN_HEIGHT
  int32_t sheet;  // the 1-based sheet the row is printed on, 0 none
  int32_t rowViewField;  // belongs to the row view and layout
  HWND owningWindow;            // window of the view's control
  uint8_t viewFlags;
  AggregateValues* groupValues[];  // one per group level of the view's control
};
static_assert(offsetof(RowViewState, groupValues) == 56, "a view state holds no padding");

// Bytes of a view state for a control with `groupCount` group levels.
constexpr std::size_t rowViewStateSize(int groupCount) {
  return offsetof(RowViewState, groupValues) + sizeof(AggregateValues*) * static_cast<std::size_t>(groupCount);
}

// Bytes of a row of a table with `slotCount` slots, RowStatus included.
constexpr std::size_t rowRecordSize(int slotCount) {
  return sizeof(void*) * static_cast<std::size_t>(slotCount) + sizeof(RowStatus);
}

// The value slot of column `column` (1 .. slot count - 1).
inline void*& rowSlot(RowRecord* row, int column) { return row->values[column - 1]; }
inline void* rowSlot(const RowRecord* row, int column) { return row->values[column - 1]; }

// Bytes a copy of `value`, stored in a column of type `type`, takes: the text
// with its NUL for char, the fixed size of the other copyable types, 0 for
// the types whose values are not copied (blob, OLE, and codes 9 and above 13).
uint32_t rowValueCopySize(uint8_t type, const void* value);

// The column type of an OLE object column; like a blob column (type 7) its
// values are OLE/blob items.
constexpr uint8_t DATATYPE_OLE_OBJECT = 8;

// The bytes a RowStatus takes in stored images: the length of the row-status
// pseudo-column of a table.
constexpr int32_t ROW_STATUS_STORED_SIZE = 26;

// True for the column types whose values are OLE or blob items.
constexpr bool rowTypeHoldsItem(uint8_t type) { return type == DATATYPE_BLOB || type == DATATYPE_OLE_OBJECT; }
