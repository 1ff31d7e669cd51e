// The engine routines the ODBC driver calls to leave its answers in the
// block's pool heap, resolved from the loading program when the driver is
// loaded. Their declarations are repeated here because the engine's own
// headers bring the system's type names, which ODBC's headers define too;
// they must stay the same as in runtime/memory/pool_heap.h,
// runtime/containers/list.h, runtime/text/text_helpers.h and
// runtime/decimal/decimal.h and decimal_convert.h.
#pragma once

#include <cstdint>

struct DEC;
struct PoolHeap;
struct ShList;

void* shPoolAlloc(PoolHeap* heap, uint32_t size, uint32_t tag);
ShList* shListCreate(PoolHeap* heap, uint32_t tag);
int shListAppend(ShList* list, void* item);
void* shListFirst(ShList* list);
void* shListNext(ShList* list);
char* shStrDup(PoolHeap* heap, const char* text, uint32_t tag);
extern "C" DEC* CONVASCIITODECIMAL(DEC* result, const char* text);
DEC* shDecRound(DEC* result, const DEC* a, int16_t places);
