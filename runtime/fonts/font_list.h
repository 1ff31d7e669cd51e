// The font-picker toolkit for the engine's hosts: lists of the screen's or
// the printer's faces, list and combo boxes filled with face names and with
// a face's point sizes, and owner-drawn face names marked by kind.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

// Which faces a list enumerates.
constexpr uint16_t SH_FONTS_SCREEN = 1;
constexpr uint16_t SH_FONTS_PRINTER = 2;

struct FontNode {
  FontNode* next;
  char kind;  // 't' TrueType, 'p' printer device font, 'g' vector, 0 raster screen font
  BYTE charSet;
  BYTE pitchAndFamily;
  char face[LF_FACESIZE];
  uint16_t scalable;
};

struct FontList {
  PoolHeap* heap;
  uint32_t tag;
  FontNode* first;
  FontNode* last;
  FontNode* current;
  uint16_t count;
  uint16_t flags;        // SH_FONTS_SCREEN or SH_FONTS_PRINTER
  uint16_t callerValue;  // kept for the caller
  uint16_t itemHeight;   // one item's height, to size a drop-down
};

// A list from `heap` enumerated at once (shFontListEnumerate); 0 when the
// heap has no room.
FontList* shFontListCreate(PoolHeap* heap, uint32_t tag, uint16_t callerValue, uint16_t itemHeight, uint16_t flags);

// Frees the old nodes and enumerates the printer's faces (flag
// SH_FONTS_PRINTER, on the default printer) or the screen's. The current
// node becomes "Arial" when present, else the first.
void shFontListEnumerate(FontList* list);

// Makes the node of `face` (any case) current and returns it; 0 when none.
FontNode* shFontListFind(FontList* list, const char* face);

// Frees the nodes and the list.
void shFontListFree(FontList* list);

// Fills a list box or, when the window's class is "ComboBox", a combo box
// with the face names, and selects the current face.
void shFontListFill(FontList* list, HWND box);

// Fills a list or combo box with the point sizes of `face` (else of the
// current face): the standard sizes for a scalable face, else the sizes the
// device offers, ascending. The box's old text stays selected when it is
// one of them; a combo box otherwise gets it back as its text.
void shFontSizeFill(FontList* list, const char* face, HWND box);

// Draws one owner-drawn face name, with a TrueType or printer mark.
void shFontListDrawItem(FontList* list, const DRAWITEMSTRUCT* item);

// An item `n` × 30 pixels wide and `height` high.
void shFontListMeasureItem(MEASUREITEMSTRUCT* item, int n, int height);

// Selects the first combo item that begins with `text`, else item 0.
void shComboSelectPrefix(HWND combo, const char* text);

// The index of the item that is exactly `text` (any case), or CB_ERR/LB_ERR.
int shComboFindExact(HWND combo, const char* text);
int shListFindExact(HWND list, const char* text);

// Sorts `count` shorts ascending.
void shSortShorts(int16_t* values, int count);
