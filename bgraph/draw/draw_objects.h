// Small helpers shared by the graph's drawing classes: objects made in the
// heap and under the owner tag of another object, deleting an object into
// its own heap, 1-based reads of pointer arrays, and splicing a link into a
// chain before another link.
#pragma once

#include <cstdint>
#include <utility>

#include "runtime/objects/sh_chain_link.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_ptr_array.h"

// Depth key of a primitive or element that has none: drawn after every keyed
// one of its list.
constexpr int32_t BGR_NO_DEPTH_KEY = -99999;

// A zero-filled T made in `like`'s heap under `like`'s owner tag, which the
// object records as its own; null when the heap hands out nothing.
template <typename T, typename... Arguments>
T* bgrAllocLike(const ShObject* like, Arguments&&... arguments) {
  return shObjectNew<T>(like->heap, like->ownerTag, std::forward<Arguments>(arguments)...);
}

// Runs the object's deleting destructor, freeing it into its own heap; null
// is ignored.
inline void bgrDeleteObject(ShObject* object) {
  if (object) object->shObjectDelete(SH_DELETE_FREE);
}

// Element n (from 1) of the array; null for an index out of range or a null
// array.
void* bgrArrayAt(int32_t n, const ShPtrArray* array);

// Links `link` (in no chain) into the chain headed by *head just before
// `before`, or at the chain's end when `before` is null; the link leaves the
// chain again when it is destroyed. Returns 0.
int32_t bgrChainInsertBefore(ShChainLink** head, ShChainLink* before, ShChainLink* link);

// Links `link` (in no chain) at the end of the chain headed by *head and
// remembers it in *last, which the chain's owner keeps so that appending
// need not walk the chain: the end is sought from *last when it is set,
// else from the head. A link remembered there must be forgotten
// (bgrChainForget) before it goes. Returns 0.
int32_t bgrChainAppend(ShChainLink** head, ShChainLink** last, ShChainLink* link);

// For a link leaving its chain: *last no longer remembers it.
void bgrChainForget(ShChainLink** last, const ShChainLink* link);

// The last link of a chain, null for an empty chain.
ShChainLink* bgrChainLast(ShChainLink* head);
