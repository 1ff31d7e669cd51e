// The record an edit-mask control keeps: its active mask and what setting
// the mask found in it (value type, field positions, number bits), the state
// of the value shown, and the text the control shows, reached through
// MaskWindowText so that the mask rules run on a window's edit text or on a
// plain string alike.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

struct PoolHeap;
struct MaskCodeTable;

// Value types of a mask.
constexpr uint16_t EM_TYPE_STRING = 1;
constexpr uint16_t EM_TYPE_NUMBER = 2;    // a double
constexpr uint16_t EM_TYPE_DATE = 3;      // a DateTimeValue, time part null
constexpr uint16_t EM_TYPE_TIME = 4;      // a DateTimeValue, date part null
constexpr uint16_t EM_TYPE_DATETIME = 5;  // a DateTimeValue
constexpr uint16_t EM_TYPE_DECIMAL = 6;   // a DEC
constexpr uint16_t EM_TYPE_ALL = 7;       // mask-character table kind: every type

// EditMaskRecord::flags.
constexpr uint16_t EM_FLAG_FIXED_WIDTH = 0x0001;
constexpr uint16_t EM_FLAG_AUTO_SKIP = 0x0002;
constexpr uint16_t EM_FLAG_SPIN = 0x0004;
constexpr uint16_t EM_FLAG_TWO_CHAR_INSERT = 0x0008;
constexpr uint16_t EM_FLAG_SPIN_UP = 0x0010;
constexpr uint16_t EM_FLAG_SPIN_DOWN = 0x0020;
constexpr uint16_t EM_FLAG_SPIN_TRACKING = 0x0040;
constexpr uint16_t EM_FLAG_SPIN_UP_REMEMBERED = 0x0080;
constexpr uint16_t EM_FLAG_SPIN_DOWN_REMEMBERED = 0x0100;
constexpr uint16_t EM_FLAG_CODE_TABLE_EDITABLE = 0x0400;
constexpr uint16_t EM_FLAG_CODE_TABLE_MODE = 0x0800;
constexpr uint16_t EM_FLAG_SHOWING_CODE_TEXT = 0x1000;
constexpr uint16_t EM_FLAG_BACKSPACE_PENDING = 0x2000;
constexpr uint16_t EM_FLAG_INSERT_AFTER_DELETE = 0x4000;

// EditMaskRecord::modeFlags.
constexpr uint8_t EM_MODE_TEXT_NOT_FROM_MASK = 0x01;
constexpr uint8_t EM_MODE_JULIAN_PENDING = 0x02;
constexpr uint8_t EM_MODE_TWELVE_HOUR = 0x04;
constexpr uint8_t EM_MODE_PERCENT = 0x08;
constexpr uint8_t EM_MODE_CURRENCY = 0x10;

// Display flags (MaskDisplay::flags, EditMaskRecord::displayFlags).
constexpr uint32_t EM_DISPLAY_SET = 0x0001;
constexpr uint32_t EM_DISPLAY_HAS_LITERALS = 0x4000;
constexpr uint32_t EM_DISPLAY_LITERAL_AFTER_PLACEHOLDER = 0x8000;

// A field position of a mask that lacks the field.
constexpr int16_t EM_NO_POSITION = -1;

// The longest mask text, and the room of the texts built from masks.
constexpr int EM_MASK_LIMIT = 255;

// The text an edit-mask control shows: its edit's text, caret and selection.
class MaskWindowText {
 public:
  virtual ~MaskWindowText() = default;
  virtual std::string text() const = 0;
  virtual void setText(const char* text) = 0;
  // Collapses the selection to `position`.
  virtual void setCaret(int position) = 0;
};

// Window text that is a plain string, for masks used without a window.
class PlainMaskText : public MaskWindowText {
 public:
  std::string text() const override { return text_; }
  void setText(const char* text) override { text_ = text != nullptr ? text : ""; }
  void setCaret(int position) override { caret_ = position; }
  int caret() const { return caret_; }

 private:
  std::string text_;
  int caret_ = 0;
};

struct EditMaskRecord {
  char* maskText = nullptr;  // pool text; null before a mask is set
  uint32_t displayFlags = 0;
  uint16_t displayLength = 0;
  PoolHeap* pool = nullptr;
  uint32_t ownerTag = 0;
  uint16_t valueType = EM_TYPE_STRING;
  char insertText[10] = {};
  char pendingText[10] = {};
  HWND editWindow = 0;
  HWND parentWindow = 0;
  uint16_t controlId = 0;
  uint16_t decimalCount = 0;
  uint16_t keyInProgress = 0;
  uint16_t maskSet = 0;
  HWND spinWindow = 0;
  HGDIOBJ spinBitmaps[2] = {0, 0};
  uint16_t flags = 0;
  uint8_t modeFlags = 0;
  char* spinRangeText = nullptr;  // pool text
  uint16_t spinIncrement = 0;
  double spinHigh = 0;
  double spinLow = 0;
  MaskCodeTable* codeTable = nullptr;  // pool record
  COLORREF spinBackColor = 0;
  uint16_t firstPos = 0;
  uint16_t yearDigits = 2;
  int32_t julianDay = 0;
  int16_t ampmPos = EM_NO_POSITION;
  int16_t monthPos = EM_NO_POSITION;
  int16_t dayPos = EM_NO_POSITION;
  int16_t minutePos = EM_NO_POSITION;
  int16_t secondPos = EM_NO_POSITION;
  int16_t hourPos = EM_NO_POSITION;
  int16_t fractionPos = EM_NO_POSITION;
  uint16_t fractionDigits = 0;
  MaskWindowText* windowText = nullptr;  // never null while the record is used
};

inline bool emIsDateType(uint16_t valueType) {
  return valueType == EM_TYPE_DATE || valueType == EM_TYPE_TIME || valueType == EM_TYPE_DATETIME;
}

inline bool emIsNumberType(uint16_t valueType) {
  return valueType == EM_TYPE_NUMBER || valueType == EM_TYPE_DECIMAL;
}
