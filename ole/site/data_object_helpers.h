// Small helpers the data object's source files share: asking an object for
// an interface, releasing a held interface into null, a string resource of
// the layer held for the length of a call, and freeing an in-place session's
// menu record.
#pragma once

#include "ole/ole_session.h"
#include "ole/site/ole_data_object.h"
#include "platform/ole/object_interfaces.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/objects/sh_string.h"

namespace ole_data_object_detail {

template <typename Interface>
void releaseInto(Interface*& slot) {
  if (slot != nullptr) slot->Release();
  slot = nullptr;
}

// The object's `iid` interface with one reference, or null.
template <typename Interface>
Interface* ask(IUnknown* object, REFIID iid) {
  void* found = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(iid, &found))) return nullptr;
  return static_cast<Interface*>(found);
}

// The text of string resource `id` of the layer, or null.
struct LayerString {
  explicit LayerString(UINT id) { ztoleSessionLoadString(&text, id); }
  ~LayerString() {
    if (text != nullptr) text->shObjectDelete(SH_DELETE_FREE);
  }
  LayerString(const LayerString&) = delete;
  LayerString& operator=(const LayerString&) = delete;
  const char* get() const { return text != nullptr ? text->text : nullptr; }
  ShString* text = nullptr;
};

// Frees *record with its entries from `heap`; *record becomes null.
inline void freeMenuRecord(PoolHeap* heap, OleMenuRecord** record) {
  if (*record == nullptr) return;
  if ((*record)->entries != nullptr) shPoolFree(heap, (*record)->entries);
  shPoolFree(heap, *record);
  *record = nullptr;
}

constexpr UINT kControlStreamString = 8015;
constexpr UINT kControlStorageString = 8016;

}  // namespace ole_data_object_detail
