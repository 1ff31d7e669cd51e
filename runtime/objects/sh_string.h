// ShString, the string class of the graph and OLE code: a NUL-terminated text
// in its object's pool heap, null while the string is empty, with appending,
// assignment, concatenation, comparison against strings and plain texts, and
// loading from the string table or from a report control's item. Operations
// take the string operated on last.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"

class ShString : public ShObject {
 public:
  // The empty string.
  ShString(PoolHeap* heap, uint32_t ownerTag);
  // A copy of `text` (null or "" give the empty string).
  ShString(PoolHeap* heap, uint32_t ownerTag, const char* text);
  // A copy of `other`'s text in this string's heap.
  ShString(PoolHeap* heap, uint32_t ownerTag, const ShString& other);
  // `first` followed by `second`.
  ShString(PoolHeap* heap, uint32_t ownerTag, const char* first, const char* second);
  // Frees the text.
  ~ShString() override;

  char* text = nullptr;  // a piece of the heap under the owner tag; null when empty
  uint32_t length = 0;
};

// Appends the other string or text; nothing happens when it is null or
// empty. The text moves to a new piece of exactly the new length + 1 bytes.
// Appending a string to itself doubles it. Returns self.
ShString* shStringAppendString(const ShString* other, ShString* self);
ShString* shStringAppendText(const char* text, ShString* self);

// Replaces self's text with a copy of the other string or text (null gives
// the empty string); nothing happens when the source is self or self's own
// text. Returns self.
ShString* shStringAssign(const ShString* other, ShString* self);
ShString* shStringAssignText(const char* text, ShString* self);

// A new string in self's heap and tag holding self's text followed by
// other's.
ShString shStringConcat(const ShString* other, const ShString* self);

// Comparisons, 1 or 0, of strings (S) and plain texts (T) in argument order,
// with strcmp; a null text (an empty string) equals only a null text and
// sorts before every other text, "" included.
int shStringEquals(const ShString* left, const ShString* right);
int shStringEqualsTS(const char* left, const ShString* right);
int shStringEqualsST(const ShString* left, const char* right);
int shStringLess(const ShString* left, const ShString* right);
int shStringLessTS(const char* left, const ShString* right);
int shStringLessST(const ShString* left, const char* right);
int shStringGreater(const ShString* left, const ShString* right);
int shStringGreaterTS(const char* left, const ShString* right);
int shStringGreaterST(const ShString* left, const char* right);

// Loads string `id` of module `instance` (at most 511 characters, through a
// buffer shared by these calls) and assigns it, or appends it. Returns the
// length LoadString reported; an unknown string assigns the empty string.
int shStringLoadRes(HINSTANCE instance, UINT id, ShString* self);
int shStringAppendRes(HINSTANCE instance, UINT id, ShString* self);

// Where item texts come from: the report control's gfApiGetItemString,
// which writes the text of the item at `row` and `column` of buffer
// `bufferKind` (0 primary) of the control in `window` into `buffer` (at most
// `size` bytes) and answers 0 or its negative code. The control layer hands
// it in; the runtime links nothing above itself.
using ShItemStringSource = int (*)(HWND window, int32_t row, int16_t column, char* buffer, int size, int bufferKind);

// Installs the source and returns the one it replaces.
ShItemStringSource shStringSetItemStringSource(ShItemStringSource source);

// Empties the shared buffer, fetches the primary-buffer text of the item at
// `row` and `column` of the control in `window` into it and assigns whatever
// text it then holds. Returns the source's answer; -5 (the window is not a
// live control) while no control layer has installed a source.
int shStringAssignItemText(HWND window, int32_t row, int16_t column, ShString* self);
