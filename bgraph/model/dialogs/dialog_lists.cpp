// The dialog lists as data (string ids, values, buffer sizes and fill
// orders), their loaders, lookups and fill routines, the rotation texts and
// the dialogs' small conversions.
#include "bgraph/model/dialogs/dialog_lists.h"

#include <cstring>
#include <initializer_list>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_strings.h"
#include "platform/kernel/module_table.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"

namespace {

// Lies above the last value of every list (at most 9), so it cannot be mistaken for a real one.
constexpr int16_t kNoValue = 99;
// Must be at least the largest bufferSize in the table, because it sets the size of the shared
// buffers.
constexpr int kLargestBuffer = 31;

// A list's strings have consecutive ids, so a value's id is firstString plus its distance from
// firstValue: value 4 of the list starting at 2701 with value 1 is string 2704. The fill order is
// separate from the range and may leave values out, which then can still be looked up but are not
// listed.
struct ListInfo {
  unsigned firstString;  // the string of the first value
  int16_t firstValue;
  int16_t lastValue;
  int bufferSize;
  std::initializer_list<int16_t> order;
};

// The rows are indexed by the enum's number, so they must stay in the order of BgrDialogList, and
// a new list needs a row here and a buffer in bgrDialogListText. The table is static because
// callers keep a reference into it.
const ListInfo& infoOf(BgrDialogList list) {
  static const ListInfo lists[] = {
      {BGR_STR_LINE_STYLES, 0, 5, 13, {5, 0, 1, 2, 3, 4}},
      {BGR_STR_ALIGNMENTS, 0, 2, 14, {1, 0, 2}},
      {2100, 0, 4, 7, {0, 4, 3, 1, 2}},
      {2701, 1, 5, 31, {1, 2, 4, 5, 3}},
      {2800, 0, 9, 31, {1, 2, 3, 4, 5, 6, 7, 0}},
      {2000, 0, 3, 14, {0}},
      {1800, 0, 3, 14, {0, 2, 1, 3}},
      {1900, 0, 2, 14, {0, 1, 2}},
      {2600, 0, 2, 31, {0, 1, 2}},
      {2900, 0, 3, 31, {0, 1, 2, 3}},
      {4501, 1, 9, 31, {1, 8, 2, 3, 4, 5, 6, 7}},
  };
  return lists[static_cast<int>(list)];
}

// The text of string `id`, at most size - 1 characters, in `buffer`; null
// when the string is missing.
const char* loadText(unsigned id, char* buffer, int size) {
  buffer[0] = '\0';
  // LoadString answers the number of characters copied, so 0 means there is no text to show.
  return LoadString(shGetLibraryInstance(), id, buffer, size) > 0 ? buffer : nullptr;
}

// Each text is sent before the next is loaded, since all values of a list share one buffer. A
// missing string is skipped and leaves no blank entry.
void addTexts(BgrDialogList list, HWND control, bool listBox, std::initializer_list<int16_t> values) {
  for (int16_t value : values) {
    const char* text = bgrDialogListText(list, value);
    if (text) SendMessage(control, listBox ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

void empty(HWND control, bool listBox) { SendMessage(control, listBox ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0); }

// The angles of rotation strings 0 to 4, in the order they are listed.
constexpr int32_t kRotationAngles[5] = {0, 450, 900, 3150, 2700};

}  // namespace

// The result stays valid until the next call for the same list; texts of two different lists can
// be held at once.
const char* bgrDialogListText(BgrDialogList list, int16_t value) {
  static char buffers[11][kLargestBuffer + 1];
  const ListInfo& info = infoOf(list);
  if (value < info.firstValue || value > info.lastValue) return nullptr;
  return loadText(info.firstString + static_cast<unsigned>(value - info.firstValue),
                  buffers[static_cast<int>(list)], info.bufferSize);
}

// Loads the list's texts one after another and answers the first match. Each load overwrites the
// list's shared buffer, so `text` must not point into it; pass a copy or the control's own text.
int16_t bgrDialogListValue(BgrDialogList list, const char* text) {
  if (!text) return kNoValue;
  const ListInfo& info = infoOf(list);
  for (int16_t value = info.firstValue; value <= info.lastValue; ++value) {
    const char* known = bgrDialogListText(list, value);
    if (known && std::strcmp(known, text) == 0) return value;
  }
  return kNoValue;
}

int16_t bgrFillDialogList(BgrDialogList list, HWND control, bool listBox) {
  empty(control, listBox);
  addTexts(list, control, listBox, infoOf(list).order);
  return 0;
}

int16_t bgrFillFiveWayList(HWND comboBox, bool withFirst) {
  empty(comboBox, false);
  if (withFirst) addTexts(BgrDialogList::FiveWay, comboBox, false, {1});
  addTexts(BgrDialogList::FiveWay, comboBox, false, {2, 4, 5, 3});
  return 0;
}

// With `ninth` the control shows 1, 8, 9; without it 1, 8, 2, 3, 4, 5, 6, 7.
int16_t bgrFillNineWayList(HWND control, bool listBox, bool ninth) {
  empty(control, listBox);
  addTexts(BgrDialogList::NineWay, control, listBox, {1, 8});
  if (ninth) {
    addTexts(BgrDialogList::NineWay, control, listBox, {9});
  } else {
    addTexts(BgrDialogList::NineWay, control, listBox, {2, 3, 4, 5, 6, 7});
  }
  return 0;
}

int16_t bgrFillPieLimitedList(HWND comboBox, int16_t family) {
  empty(comboBox, false);
  if (family == BGR_FAMILY_PIE) {
    addTexts(BgrDialogList::PieLimited, comboBox, false, {0});
  } else {
    addTexts(BgrDialogList::PieLimited, comboBox, false, {0, 1, 2});
  }
  return 0;
}

// Date-time offers the units of dates (1 to 3) and of times (4 to 7) together, with 0 last.
// Strings and numbers get a single entry, which is selected and the box disabled, as there is
// nothing to choose.
int16_t bgrFillRoundToUnitList(HWND comboBox, int16_t dataType) {
  empty(comboBox, false);
  int16_t selected = 0;
  switch (dataType) {
    case 1: addTexts(BgrDialogList::RoundToUnit, comboBox, false, {9}); selected = 9; break;
    case 2: addTexts(BgrDialogList::RoundToUnit, comboBox, false, {8}); selected = 8; break;
    case 3: addTexts(BgrDialogList::RoundToUnit, comboBox, false, {1, 2, 3, 4, 5, 6, 7, 0}); break;
    case 4: addTexts(BgrDialogList::RoundToUnit, comboBox, false, {1, 2, 3, 0}); break;
    case 5: addTexts(BgrDialogList::RoundToUnit, comboBox, false, {4, 5, 6, 7, 0}); break;
    default: addTexts(BgrDialogList::RoundToUnit, comboBox, false, {0}); break;
  }
  const char* text = bgrDialogListText(BgrDialogList::RoundToUnit, selected);
  // A start index of -1 searches from the first entry. The text must already be in the box, so
  // this follows the filling.
  SendMessage(comboBox, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
  EnableWindow(comboBox, dataType != 1 && dataType != 2);
  return 0;
}

// The two groups of types do not overlap, so the order of the tests does not matter. The box ends
// up with one entry at most.
int16_t bgrFillGraphStyleList(HWND comboBox, int16_t graphType) {
  empty(comboBox, false);
  int16_t style = 0;
  if (graphType == 4 || graphType == 5 || graphType == 9 || graphType == 10) style = 1;
  if (graphType == 12 || graphType == 14) style = 2;
  addTexts(BgrDialogList::GraphStyle, comboBox, false, {style});
  return 0;
}

// Angles between the listed ones go to a neighbouring text: 1000 gives string 2, the one for 900,
// and 2700 passes every test and keeps index 4.
const char* bgrRotationText(int32_t angle) {
  static char buffer[32];
  int32_t turned = angle % 3600;
  // The remainder keeps the sign of the angle in C++, so -450 stays -450 and needs a full turn
  // added to become 3150.
  if (turned < 0) turned += 3600;
  unsigned index = 4;  // 90 degrees right
  if (turned == 0) index = 0;
  else if (turned <= 450) index = 1;
  else if (turned <= 1800) index = 2;
  else if (turned >= 3150) index = 3;
  return loadText(BGR_STR_ROTATIONS + index, buffer, sizeof buffer);
}

// Loads into a local buffer, so a text just answered by bgrRotationText may be passed in. A miss
// gives -1 because 0 is a real angle.
int32_t bgrRotationFromText(const char* text) {
  if (!text) return -1;
  char buffer[32];
  for (unsigned i = 0; i < 5; ++i) {
    const char* known = loadText(BGR_STR_ROTATIONS + i, buffer, sizeof buffer);
    if (known && std::strcmp(known, text) == 0) return kRotationAngles[i];
  }
  return -1;
}

// Each listed angle maps back to its own string, so the entries appear in the order of strings 0
// to 4.
int16_t bgrFillRotationList(HWND comboBox) {
  empty(comboBox, false);
  for (int32_t angle : kRotationAngles) {
    const char* text = bgrRotationText(angle);
    if (text) SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  return 0;
}

int16_t bgrDataTypeFromIndex(int16_t index) { return index >= 0 && index <= 4 ? static_cast<int16_t>(index + 1) : 0; }

// Index 5 stands for every unknown type and turns back into type 0 in bgrDataTypeFromIndex, so an
// unknown type never becomes a real one on the way.
int16_t bgrIndexFromDataType(int16_t dataType) {
  return dataType >= 1 && dataType <= 5 ? static_cast<int16_t>(dataType - 1) : 5;
}

const char* bgrColumnTypeText(int16_t dataType) {
  static char buffer[16];
  // The strings are not stored in data type order: type 3 uses the fifth string, types 4 and 5 the
  // third and fourth. The leading 0 only lets the type index the table directly.
  static const unsigned offsets[6] = {0, 0, 1, 4, 2, 3};  // by data type: string, number, datetime, date, time
  if (dataType < 1 || dataType > 5) return nullptr;
  return loadText(BGR_STR_COLUMN_TYPES + offsets[dataType], buffer, sizeof buffer);
}

int16_t bgrCheckTextSelector(int16_t selector) { return selector >= 0 && selector <= 9 ? selector : kNoValue; }

// With a size of 4, a"b gives a~" and -3, because b would take the terminator's place. With a size
// of 3 only a is kept, as the quote and its mark need two places.
int16_t bgrQuoteForSyntax(const char* text, char* buffer, int32_t size) {
  if (!text || !buffer) return -1;
  if (size <= 0) return -2;
  int32_t used = 0;
  for (const char* c = text; *c; ++c) {
    const int32_t needed = *c == '"' ? 2 : 1;
    // A quote and its mark are counted together before either is written, so a cut text never ends
    // in a lone mark; one byte is held back for the terminator.
    if (used + needed > size - 1) {
      buffer[used] = '\0';
      return -3;
    }
    if (*c == '"') buffer[used++] = '~';
    buffer[used++] = *c;
  }
  buffer[used] = '\0';
  return 0;
}
