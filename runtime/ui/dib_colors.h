// Colour-table edits of a bitmap: the bitmap is read as a 4-bit DIB, its
// 16 colour-table entries are changed, and bits and table are written back,
// so that every pixel of a changed entry takes the new colour.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

// Entry `entry` of the bitmap's colour table set to system colour `sysColor`.
void shDibSysColorEntry(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, int entry, int sysColor);

// Entry `entry` set to `color`.
void shDibReplaceColor(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, int entry, COLORREF color);

// Every entry equal to from[j] becomes to[j], for j below `count`.
void shDibMapColors(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, const COLORREF* from, const COLORREF* to,
                    int count);

// Grey 0x808080 becomes the button shadow, silver 0xC0C0C0 the button face
// and 0xDFDFDF the button highlight.
void shBitmapToSysColors(PoolHeap* heap, uint32_t tag, HBITMAP bitmap);

// One colour-table entry as a COLORREF, and a COLORREF written into one.
COLORREF shQuadColor(const RGBQUAD& quad);
RGBQUAD shColorQuad(COLORREF color);
