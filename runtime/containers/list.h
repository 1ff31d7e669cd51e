// ShList: the engine's general container, a doubly linked ring of nodes that
// hold caller-owned item pointers, worked through one cursor. Nodes and list
// headers are pieces of the owner's pool heap, so a whole list can be dropped
// with the owner's allocation mark.
#pragma once

#include <cstdint>

#include "runtime/containers/heap_sort.h"
#include "runtime/memory/pool_heap.h"

// One node of the ring. The first node's prev is the last node and the last
// node's next is the first; a single node points to itself both ways.
struct ShListNode {
  ShListNode* prev;
  ShListNode* next;
  void* item;
};

// The list header. first and last mark the ends of the ring; walking stops at
// last, never by meeting null. count is 32-bit so that a list past 65,535
// items still counts (and sorts) all of them.
struct ShList {
  ShListNode* first;
  ShListNode* last;
  ShListNode* cursor;  // null: no cursor
  PoolHeap* heap;
  uint32_t tag;
  uint32_t count;
};

// shListSort flag bits.
constexpr uint16_t SH_LIST_SORT_REBUILD = 0x0001;     // append the sorted items back
constexpr uint16_t SH_LIST_SORT_FREE_ARRAY = 0x0002;  // free the array, return null
constexpr uint16_t SH_LIST_SORT_EMPTY = 0x0004;       // empty the list

// Nodes. shNodeNew returns a node of the heap holding item, its links unset.
ShListNode* shNodeNew(void* item, PoolHeap* heap, uint32_t tag);
// Links p before (after) q; with q null p is left alone, pointing to itself.
void shNodeLinkBefore(ShListNode* p, ShListNode* q);
void shNodeLinkAfter(ShListNode* p, ShListNode* q);
// Joins p's neighbours to each other; p's own links are left as they were.
void shNodeUnlink(ShListNode* p);
// Replaces p's item and returns the old one.
void* shNodeSetItem(ShListNode* p, void* item);
// p's item, null for a null node.
void* shNodeItem(const ShListNode* p);

// An empty list in the heap under tag: no cursor, count 0.
ShList* shListCreate(PoolHeap* heap, uint32_t tag);
// Frees every node and the list; the items are untouched.
void shListDestroy(ShList* list);
// Frees every item (as pieces of the list's heap), every node and the list.
void shListDestroyWithItems(ShList* list);
// Number of items, 0 for a null list.
uint32_t shListCount(const ShList* list);

// Cursor moves. First and Last put the cursor on that end and return its
// item; for a null or empty list they return null and leave the cursor.
// Next (Prev) clears the cursor and returns null when there is no cursor or
// it is on the last (first) node; else it moves one node and returns the item.
void* shListFirst(ShList* list);
void* shListLast(ShList* list);
void* shListNext(ShList* list);
void* shListPrev(ShList* list);

// The item at the cursor, null when there is none.
void* shListCurrentItem(const ShList* list);
// Replaces the item at the cursor and returns the old one; null (and nothing
// replaced) without a cursor.
void* shListSetCurrentItem(ShList* list, void* item);
ShListNode* shListGetCursor(const ShList* list);
void shListSetCursor(ShList* list, ShListNode* node);

// Links a made node after the cursor (alone in an empty list), updates first
// and last, puts the cursor on it and counts it: 1. A non-empty list without
// a cursor refuses: the node is freed and 0 returned (the item is not stored).
int shListLinkAfter(ShList* list, ShListNode* node);
// A new node for item linked by shListLinkAfter: 1, or 0 as it gives.
int shListInsertAfter(ShList* list, void* item);
// A new node for item before the cursor (alone in an empty list), which takes
// the cursor: 1. 0 for a null list or a non-empty list without a cursor.
int shListInsertBefore(ShList* list, void* item);
// shListInsertAfter under its other name.
int shListAdd(ShList* list, void* item);
// The item goes to the end and the cursor rests on it: 1; 0 for a null list.
int shListAppend(ShList* list, void* item);
// Unlinks and frees the cursor node and returns its item (null without list
// or cursor). The cursor moves to the following node, or is cleared when the
// last node went.
void* shListRemoveCurrent(ShList* list);

// Calls fn(item, data) from the first node on while it returns non-zero, at
// most up to the last node; returns the last result (1 for an empty list).
using ShListVisitFn = int (*)(void* item, void* data);
int shListForEach(ShList* list, void* data, ShListVisitFn fn);

// Sorts the items with compare (lstrcmp on the items as texts when compare
// is null). Returns null for a null or empty list. Otherwise it copies the
// items into an array in the list's heap under its tag, empties the list when
// flags has SH_LIST_SORT_REBUILD or SH_LIST_SORT_EMPTY, heapsorts the array,
// appends the sorted items back with SH_LIST_SORT_REBUILD, and returns the
// array (the caller owns it) unless SH_LIST_SORT_FREE_ARRAY frees it.
void** shListSort(ShList* list, ShCompareFn compare, uint16_t flags);
// The same with compare(data, a, b).
void** shListSortEx(ShList* list, void* data, ShCompareExFn compare, uint16_t flags);
