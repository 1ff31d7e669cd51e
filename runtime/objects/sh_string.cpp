// ShString's texts: every change builds the new text in a fresh piece before
// the old one is freed, so a source that lies in the old text (the string
// itself, or a part of it) is still whole when it is copied.
#include "runtime/objects/sh_string.h"

#include <cstring>

#include "platform/kernel/module_table.h"
#include "runtime/text/text_helpers.h"

namespace {

// The size counts the closing NUL, so a loaded or fetched text brings at most 511 characters; the
// rest of a longer one is cut off.
constexpr int kSharedBufferSize = 512;
constexpr int kNotALiveControl = -5;
constexpr int kPrimaryBuffer = 0;

// Each load or fetch overwrites this buffer, so its text is copied into a string's own heap piece
// before the operation returns.
char gSharedBuffer[kSharedBufferSize];
ShItemStringSource gItemStringSource = nullptr;

// Counting null as 0 makes null and "" the same to the appends and assignments below.
uint32_t textLength(const char* text) { return text ? shStrLen(text) : 0; }

// Makes self's text `first` followed by `second` (either may be null).
void replaceText(ShString* self, const char* first, uint32_t firstLength, const char* second, uint32_t secondLength) {
  // Appending "ab" to itself gives 2 + 2 = 4 and a piece of 5 bytes. A total of 0 allocates
  // nothing and leaves the text null, which is how an empty string is held.
  uint32_t length = firstLength + secondLength;
  char* joined = nullptr;
  if (length > 0) {
    joined = static_cast<char*>(shPoolAlloc(self->heap, length + 1, self->ownerTag));
    // When the heap gives no piece, the old text and length stay as they were.
    if (!joined) return;
    // The copies below leave out the NULs of both sources; this fill supplies the one at the end.
    std::memset(joined, 0, length + 1);
    if (firstLength) std::memcpy(joined, first, firstLength);
    if (secondLength) std::memcpy(joined + firstLength, second, secondLength);
  }
  if (self->text) shPoolFree(self->heap, self->text);
  self->text = joined;
  self->length = length;
}

int compareTexts(const char* left, const char* right) {
  // Keeps null away from strcmp: a text against null gives 1 - 0 = 1, null against a text -1, and
  // two nulls 0.
  if (!left || !right) return (left ? 1 : 0) - (right ? 1 : 0);
  return std::strcmp(left, right);
}

int loadShared(HINSTANCE instance, UINT id) {
  // Cleared first so that an id the module lacks yields the empty text, not what the previous call
  // left.
  gSharedBuffer[0] = '\0';
  return LoadString(instance, id, gSharedBuffer, kSharedBufferSize);
}

}  // namespace

ShString::ShString(PoolHeap* heap, uint32_t ownerTag) : ShObject(heap, ownerTag) {}

ShString::ShString(PoolHeap* heap, uint32_t ownerTag, const char* text) : ShObject(heap, ownerTag) {
  // The members start as null and 0, so appending to the fresh string is a plain copy.
  shStringAppendText(text, this);
}

ShString::ShString(PoolHeap* heap, uint32_t ownerTag, const ShString& other) : ShObject(heap, ownerTag) {
  shStringAppendString(&other, this);
}

ShString::ShString(PoolHeap* heap, uint32_t ownerTag, const char* first, const char* second)
    : ShObject(heap, ownerTag) {
  replaceText(this, first, textLength(first), second, textLength(second));
}

ShString::~ShString() {
  if (text) shPoolFree(heap, text);
}

ShString* shStringAppendText(const char* text, ShString* self) {
  uint32_t length = textLength(text);
  if (length > 0) replaceText(self, self->text, self->length, text, length);
  return self;
}

ShString* shStringAppendString(const ShString* other, ShString* self) {
  return shStringAppendText(other->text, self);
}

ShString* shStringAssignText(const char* text, ShString* self) {
  // Catches only the very same pointer, two nulls included. A pointer further into the text goes
  // on to replaceText, which copies the tail before freeing the whole.
  if (text == self->text) return self;
  replaceText(self, text, textLength(text), nullptr, 0);
  return self;
}

ShString* shStringAssign(const ShString* other, ShString* self) {
  if (other == self) return self;
  return shStringAssignText(other->text, self);
}

ShString shStringConcat(const ShString* other, const ShString* self) {
  return ShString(self->heap, self->ownerTag, self->text, other->text);
}

int shStringEquals(const ShString* left, const ShString* right) { return compareTexts(left->text, right->text) == 0; }
int shStringEqualsTS(const char* left, const ShString* right) { return compareTexts(left, right->text) == 0; }
int shStringEqualsST(const ShString* left, const char* right) { return compareTexts(left->text, right) == 0; }
int shStringLess(const ShString* left, const ShString* right) { return compareTexts(left->text, right->text) < 0; }
int shStringLessTS(const char* left, const ShString* right) { return compareTexts(left, right->text) < 0; }
int shStringLessST(const ShString* left, const char* right) { return compareTexts(left->text, right) < 0; }
int shStringGreater(const ShString* left, const ShString* right) { return compareTexts(left->text, right->text) > 0; }
int shStringGreaterTS(const char* left, const ShString* right) { return compareTexts(left, right->text) > 0; }
int shStringGreaterST(const ShString* left, const char* right) { return compareTexts(left->text, right) > 0; }

int shStringLoadRes(HINSTANCE instance, UINT id, ShString* self) {
  // This is the length of the loaded text alone; after an append the string itself may be longer.
  int length = loadShared(instance, id);
  shStringAssignText(gSharedBuffer, self);
  return length;
}

int shStringAppendRes(HINSTANCE instance, UINT id, ShString* self) {
  int length = loadShared(instance, id);
  shStringAppendText(gSharedBuffer, self);
  return length;
}

ShItemStringSource shStringSetItemStringSource(ShItemStringSource source) {
  ShItemStringSource previous = gItemStringSource;
  gItemStringSource = source;
  return previous;
}

int shStringAssignItemText(HWND window, int32_t row, int16_t column, ShString* self) {
  // With no source installed, or one that fails without writing, the string becomes empty instead
  // of keeping its old text.
  gSharedBuffer[0] = '\0';
  int result = kNotALiveControl;
  if (gItemStringSource) result = gItemStringSource(window, row, column, gSharedBuffer, kSharedBufferSize, kPrimaryBuffer);
  // Ends the text even if the source filled all 512 bytes.
  gSharedBuffer[kSharedBufferSize - 1] = '\0';
  shStringAssignText(gSharedBuffer, self);
  return result;
}
