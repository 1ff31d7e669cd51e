// Joining and leaving a chain of links.
#include "runtime/objects/sh_chain_link.h"

// Links join at either end and leave in the destructor, which ties the neighbours together.
// `owner` holds the address of the head pointer, so that pointer must outlive its links.
ShChainLink::ShChainLink(PoolHeap* heap, uint32_t ownerTag, ShChainLink** ownerHead, bool atEnd)
    : ShObject(heap, ownerTag), owner(ownerHead) {
  if (!ownerHead) return;
  if (atEnd) {
    shChainLinkAppend(ownerHead, this);
    return;
  }
  next = *ownerHead;
  if (next) next->previous = this;
  *ownerHead = this;
}

int32_t shChainLinkAppend(ShChainLink** ownerHead, ShChainLink* self) {
  // The old neighbours are not told, so the link must be in no chain here.
  self->next = nullptr;
  self->previous = nullptr;
  self->owner = ownerHead;
  if (!*ownerHead) {
    *ownerHead = self;
    return 0;
  }
  ShChainLink* last = *ownerHead;
  while (last->next) last = last->next;
  last->next = self;
  self->previous = last;
  return 0;
}

ShChainLink::~ShChainLink() {
  if (next) next->previous = previous;
  if (previous) {
    previous->next = next;
  } else if (owner && *owner == this) {
    *owner = next;
  }
}
