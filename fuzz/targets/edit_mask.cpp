// Edit masks and values from anywhere: the first byte picks the value type,
// the rest holds a mask text, a value text and a shown text separated by
// newlines. Any mask leaves a valid mask of at most 255 characters in force;
// setting, reading and typing never read or write outside their texts; and
// a date or time value, or a number shown without literals, read back from
// the control shows and reads as the same value again.
#include <cstring>
#include <string>

#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_parse.h"
#include "format/edit_mask/mask_set.h"
#include "format/locale.h"
#include "fuzz/support/fuzz_support.h"
#include "runtime/memory/pool_heap.h"

namespace {

std::string part(const std::string& text, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Reads the control's value and shows it again: it must read the same.
void expectStableValue(EditMaskRecord* record) {
  void* first = emGetValueText(record);
  if (first == nullptr) return;
  if (emIsDateType(record->valueType)) {
    const DateTimeValue value = *static_cast<DateTimeValue*>(first);
    emShowValue(record, &value);
    auto* again = static_cast<DateTimeValue*>(emGetValueText(record));
    fuzzCheck(again != nullptr && std::memcmp(again, &value, sizeof value) == 0,
              "a date value read back shows and reads as itself");
    if (again != nullptr) shPoolFree(record->pool, again);
  } else if (emIsNumberType(record->valueType) && (record->displayFlags & EM_DISPLAY_HAS_LITERALS) == 0) {
    // Literals among a number's digits move with its width, so only masks
    // without them promise to read their own display back.
    const std::string text = static_cast<char*>(first);
    emSetValueText(record, text.c_str());
    const std::string shown = record->windowText->text();
    emSetValueText(record, shown.c_str());
    fuzzCheck(record->windowText->text() == shown, "a number text shown again shows the same");
  }
  shPoolFree(record->pool, first);
}

// Types every byte of `keys` at every position through the acceptance
// routine of the mask character there.
void typeEverywhere(EditMaskRecord* record, const std::string& keys) {
  const std::string text = record->windowText->text();
  for (int position = 0; position <= static_cast<int>(text.size()) && position < 64; ++position) {
    const char governing = emMaskCharAt(record->maskText, text.c_str(), record->valueType, position);
    const MaskCharEntry* entry = emFindMaskChar(governing, record->valueType);
    if (entry == nullptr) continue;
    for (char key : keys) {
      record->insertText[0] = record->pendingText[0] = '\0';
      if (entry->accept(key, record, position)) {
        fuzzCheck(std::strlen(record->insertText) < sizeof record->insertText, "an accepted key writes a short text");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine("[intl]\r\nsShortDate=d.M.yyyy\r\nsTime=:\r\niTime=0\r\nsCurrency=kr\r\niCurrency=3\r\n");
  fmtLoadLocale();
  emReadLocale();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const ResourceLedger ledger;
  const std::string text = fuzzText(data + 1, size - 1);
  PoolHeap* pool = shPoolCreate(0);
  PlainMaskText window;
  EditMaskRecord record;
  record.pool = pool;
  record.ownerTag = shPoolNewTag(pool);
  record.windowText = &window;
  const auto type = static_cast<uint16_t>(data[0] % 6 == 0 ? 6 : data[0] % 6);

  emSetMask(&record, part(text, 0).c_str(), type);
  fuzzCheck(record.maskText != nullptr && std::strlen(record.maskText) <= EM_MASK_LIMIT, "a mask of at most 255 characters is in force");
  fuzzCheck(record.displayLength == emMaskDisplayLength(record.maskText), "the display length is the mask's");

  emSetValueText(&record, part(text, 1).c_str());
  expectStableValue(&record);
  typeEverywhere(&record, "0129AaPp/-+.,x");

  window.setText(part(text, 2).c_str());
  if (void* value = emGetValueText(&record)) shPoolFree(pool, value);
  if (void* value = emParseText(&record)) shPoolFree(pool, value);
  if (void* value = emParseForeignText(&record, part(text, 1).c_str())) shPoolFree(pool, value);
  typeEverywhere(&record, "0159JjMm");

  shPoolDestroy(pool);
  ledger.expectUnchanged("an edit-mask input");
  return 0;
}
