// ShList operations: node linking on the ring, cursor moves, insertion and
// removal through the cursor, and list sorting through the heapsort.
#include "runtime/containers/list.h"

#include "platform/kernel/ansi_text.h"

namespace {

// Frees every node of the ring and leaves the list empty without a cursor.
void freeNodes(ShList* list) {
  // The walk is bounded by count because the ring has no null link: following next until null
  // would run back into nodes already freed.
  ShListNode* node = list->first;
  for (uint32_t left = list->count; left > 0; --left) {
    // The link is read before the node goes back to the heap.
    ShListNode* next = node->next;
    shPoolFree(list->heap, node);
    node = next;
  }
  list->first = list->last = list->cursor = nullptr;
  list->count = 0;
}

// Copies the items into a new array of the list's heap, in list order.
void** itemArray(ShList* list) {
  // The copy is taken while the nodes still exist, so sortList may free them afterwards. On a
  // failed allocation the list is left as it was.
  auto** array = static_cast<void**>(shPoolAlloc(list->heap, list->count * sizeof(void*), list->tag));
  if (array == nullptr) return nullptr;
  ShListNode* node = list->first;
  for (uint32_t i = 0; i < list->count; ++i, node = node->next) array[i] = node->item;
  return array;
}

// The heapsort hands over the items themselves, not addresses of array slots as qsort does, so
// each argument is already the text.
int compareTexts(const void* a, const void* b) {
  return lstrcmp(static_cast<LPCSTR>(a), static_cast<LPCSTR>(b));
}

// The common tail of both sorts, once the array holds the sorted items.
template <typename Sort>
void** sortList(ShList* list, uint16_t flags, Sort sort) {
  if (list == nullptr || list->count == 0) return nullptr;
  // Saved here because freeNodes sets list->count to 0, while the sort and the rebuild still need
  // the length.
  const uint32_t count = list->count;
  void** array = itemArray(list);
  if (array == nullptr) return nullptr;
  // With neither flag the list keeps its nodes and old order, and only the returned array is
  // sorted.
  if (flags & (SH_LIST_SORT_REBUILD | SH_LIST_SORT_EMPTY)) freeNodes(list);
  sort(array, count);
  if (flags & SH_LIST_SORT_REBUILD) {
    // Each append moves the cursor, so a rebuilt list ends with its cursor on the last sorted
    // item.
    for (uint32_t i = 0; i < count; ++i) shListAppend(list, array[i]);
  }
  // A successful sort with this flag returns null too, so null alone does not tell a caller that
  // nothing was sorted.
  if (flags & SH_LIST_SORT_FREE_ARRAY) {
    shPoolFree(list->heap, array);
    return nullptr;
  }
  return array;
}

}  // namespace

// The links hold no usable value until one of the link routines sets them, so a fresh node must
// not be unlinked or walked from.
ShListNode* shNodeNew(void* item, PoolHeap* heap, uint32_t tag) {
  auto* node = static_cast<ShListNode*>(shPoolAlloc(heap, sizeof(ShListNode), tag));
  if (node != nullptr) node->item = item;
  return node;
}

// Only the ring is changed here. Linking before the first node puts p in the same place as linking
// after the last one, so the caller has to decide whether first or last moves.
void shNodeLinkBefore(ShListNode* p, ShListNode* q) {
  if (q == nullptr) {
    p->prev = p->next = p;
    return;
  }
  // p takes over q->prev before q->prev is overwritten. With A and B in the ring and q = B, p gets
  // prev A and next B, then A's next and B's prev become p.
  p->next = q;
  p->prev = q->prev;
  q->prev->next = p;
  q->prev = p;
}

void shNodeLinkAfter(ShListNode* p, ShListNode* q) {
  if (q == nullptr) {
    p->prev = p->next = p;
    return;
  }
  p->prev = q;
  p->next = q->next;
  q->next->prev = p;
  q->next = p;
}

// A single node is its own neighbour, so this changes nothing for it; shListRemoveCurrent handles
// a count of 1 separately.
void shNodeUnlink(ShListNode* p) {
  p->prev->next = p->next;
  p->next->prev = p->prev;
}

void* shNodeSetItem(ShListNode* p, void* item) {
  void* old = p->item;
  p->item = item;
  return old;
}

void* shNodeItem(const ShListNode* p) { return p == nullptr ? nullptr : p->item; }

ShList* shListCreate(PoolHeap* heap, uint32_t tag) {
  auto* list = static_cast<ShList*>(shPoolAlloc(heap, sizeof(ShList), tag));
  if (list == nullptr) return nullptr;
  *list = ShList{nullptr, nullptr, nullptr, heap, tag, 0};
  return list;
}

void shListDestroy(ShList* list) {
  if (list == nullptr) return;
  freeNodes(list);
  shPoolFree(list->heap, list);
}

// Each item must be a separate piece of the list's heap: an item stored twice would be freed
// twice.
void shListDestroyWithItems(ShList* list) {
  if (list == nullptr) return;
  ShListNode* node = list->first;
  for (uint32_t left = list->count; left > 0; --left, node = node->next) shPoolFree(list->heap, node->item);
  shListDestroy(list);
}

uint32_t shListCount(const ShList* list) { return list == nullptr ? 0 : list->count; }

void* shListFirst(ShList* list) {
  if (list == nullptr || list->first == nullptr) return nullptr;
  list->cursor = list->first;
  return list->cursor->item;
}

void* shListLast(ShList* list) {
  if (list == nullptr || list->last == nullptr) return nullptr;
  list->cursor = list->last;
  return list->cursor->item;
}

void* shListNext(ShList* list) {
  if (list == nullptr) return nullptr;
  // The end is recognised by comparing with last, since last->next leads back to first. Once the
  // cursor is cleared, further calls keep returning null, and shListInsertAfter refuses until the
  // cursor is set again.
  if (list->cursor == nullptr || list->cursor == list->last) {
    list->cursor = nullptr;
    return nullptr;
  }
  list->cursor = list->cursor->next;
  return list->cursor->item;
}

void* shListPrev(ShList* list) {
  if (list == nullptr) return nullptr;
  if (list->cursor == nullptr || list->cursor == list->first) {
    list->cursor = nullptr;
    return nullptr;
  }
  list->cursor = list->cursor->prev;
  return list->cursor->item;
}

void* shListCurrentItem(const ShList* list) {
  return list == nullptr ? nullptr : shNodeItem(list->cursor);
}

void* shListSetCurrentItem(ShList* list, void* item) {
  if (list == nullptr || list->cursor == nullptr) return nullptr;
  return shNodeSetItem(list->cursor, item);
}

ShListNode* shListGetCursor(const ShList* list) { return list == nullptr ? nullptr : list->cursor; }

// The node is not checked against the list, so it must be one of the list's own nodes, or null to
// clear the cursor.
void shListSetCursor(ShList* list, ShListNode* node) {
  if (list != nullptr) list->cursor = node;
}

int shListLinkAfter(ShList* list, ShListNode* node) {
  if (list == nullptr || node == nullptr) return 0;
  if (list->count == 0) {
    shNodeLinkAfter(node, nullptr);
    list->first = list->last = node;
  } else if (list->cursor == nullptr) {
    // The list owns the node from the call on, and shListInsertAfter keeps no pointer to it, so a
    // refusal has to free it here.
    shPoolFree(list->heap, node);
    return 0;
  } else {
    shNodeLinkAfter(node, list->cursor);
    // Tested before the cursor moves to the new node, as it asks whether the old cursor was the
    // end.
    if (list->cursor == list->last) list->last = node;
  }
  list->cursor = node;
  ++list->count;
  return 1;
}

int shListInsertAfter(ShList* list, void* item) {
  if (list == nullptr) return 0;
  // A failed allocation arrives in shListLinkAfter as a null node and gives 0.
  return shListLinkAfter(list, shNodeNew(item, list->heap, list->tag));
}

int shListInsertBefore(ShList* list, void* item) {
  // Refused before a node is made, so there is nothing to free.
  if (list == nullptr || (list->count != 0 && list->cursor == nullptr)) return 0;
  ShListNode* node = shNodeNew(item, list->heap, list->tag);
  if (node == nullptr) return 0;
  if (list->count == 0) {
    shNodeLinkBefore(node, nullptr);
    list->first = list->last = node;
  } else {
    shNodeLinkBefore(node, list->cursor);
    if (list->cursor == list->first) list->first = node;
  }
  list->cursor = node;
  ++list->count;
  return 1;
}

int shListAdd(ShList* list, void* item) { return shListInsertAfter(list, item); }

int shListAppend(ShList* list, void* item) {
  if (list == nullptr) return 0;
  // This makes appending work even after a walk has cleared the cursor. In an empty list last is
  // null, and shListLinkAfter takes its count 0 branch.
  list->cursor = list->last;
  return shListAdd(list, item);
}

void* shListRemoveCurrent(ShList* list) {
  if (list == nullptr || list->cursor == nullptr) return nullptr;
  ShListNode* node = list->cursor;
  void* item = node->item;
  if (list->count == 1) {
    list->first = list->last = list->cursor = nullptr;
  } else {
    shNodeUnlink(node);
    // shNodeUnlink leaves the node's own links intact, so they still name its neighbours here.
    if (node == list->first) list->first = node->next;
    if (node == list->last) {
      list->last = node->prev;
      // Cleared instead of wrapping to first, so a loop that removes items ends at the tail.
      // Elsewhere the cursor already rests on the following item, and a shListNext after the
      // removal would skip it.
      list->cursor = nullptr;
    } else {
      list->cursor = node->next;
    }
  }
  shPoolFree(list->heap, node);
  --list->count;
  return item;
}

int shListForEach(ShList* list, void* data, ShListVisitFn fn) {
  if (list == nullptr) return 0;
  int result = 1;
  ShListNode* node = list->first;
  // node->next is read after fn returns, so fn must not remove the node it is visiting. The count
  // is taken once at the start, and the cursor is not used.
  for (uint32_t left = list->count; left > 0 && result != 0; --left, node = node->next) result = fn(node->item, data);
  return result;
}

void** shListSort(ShList* list, ShCompareFn compare, uint16_t flags) {
  return sortList(list, flags, [compare](void** array, uint32_t count) {
    shHeapSortHugePlain(array, count, compare != nullptr ? compare : compareTexts);
  });
}

void** shListSortEx(ShList* list, void* data, ShCompareExFn compare, uint16_t flags) {
  // Without a compare routine data has no use, and the items are sorted as texts.
  if (compare == nullptr) return shListSort(list, nullptr, flags);
  return sortList(list, flags, [data, compare](void** array, uint32_t count) {
    shHeapSortHuge(data, array, count, compare);
  });
}
