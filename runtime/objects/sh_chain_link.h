// ShChainLink: an object that threads itself into a doubly linked chain whose
// head pointer belongs to another object, and leaves the chain when it is
// destroyed, so that links destroyed in any order leave the owner's chain
// whole.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_object.h"

class ShChainLink : public ShObject {
 public:
  // Joins the chain headed by *ownerHead: at its end with `atEnd`, else at
  // its front. A null owner head leaves the link in no chain.
  ShChainLink(PoolHeap* heap, uint32_t ownerTag, ShChainLink** ownerHead, bool atEnd);
  // Takes the link out of its chain; the owner's head moves on when the link
  // was the head.
  ~ShChainLink() override;

  ShChainLink* next = nullptr;
  ShChainLink* previous = nullptr;
  uint16_t constructed = 1;  // set by the constructor
  ShChainLink** owner = nullptr;  // the owner's chain-head pointer
};

// Hangs the link after the last link of the chain headed by *ownerHead (an
// empty chain gets it as its head) and remembers the owner. Returns 0.
int32_t shChainLinkAppend(ShChainLink** ownerHead, ShChainLink* self);
