// Pointer-array reads and chain splicing for the graph's drawing classes.
#include "bgraph/draw/draw_objects.h"

// Array reads turn a bad index into null, and the splicing functions keep `owner`, `next`,
// `previous` and the head in step, while a remembered end spares appending the walk from the head.
void* bgrArrayAt(int32_t n, const ShPtrArray* array) {
  if (!array || n < 1 || n > array->count) return nullptr;
  return array->slots[n - 1];
}

int32_t bgrChainInsertBefore(ShChainLink** head, ShChainLink* before, ShChainLink* link) {
  if (!before) return shChainLinkAppend(head, link);
  link->owner = head;
  link->next = before;
  link->previous = before->previous;
  if (before->previous) {
    before->previous->next = link;
  } else {
    *head = link;
  }
  // Set last, because the lines above still need the old predecessor.
  before->previous = link;
  return 0;
}

int32_t bgrChainAppend(ShChainLink** head, ShChainLink** last, ShChainLink* link) {
  // Saved before `*last` is overwritten; the walk from it passes links added behind the remembered
  // one.
  ShChainLink* end = *last;
  *last = link;
  if (!end) return shChainLinkAppend(head, link);
  while (end->next) end = end->next;
  link->owner = head;
  link->next = nullptr;
  link->previous = end;
  end->next = link;
  return 0;
}

void bgrChainForget(ShChainLink** last, const ShChainLink* link) {
  if (*last == link) *last = nullptr;
}

ShChainLink* bgrChainLast(ShChainLink* head) {
  if (!head) return nullptr;
  while (head->next) head = head->next;
  return head;
}
