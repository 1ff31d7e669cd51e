// Face lists enumerated from the screen or the default printer, the boxes
// they fill, and the point sizes of one face.
#include "runtime/fonts/font_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/kernel/mul_div.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/fonts/printer_dc.h"
#include "runtime/images/library_bitmaps.h"
#include "runtime/ui/dib_colors.h"

namespace {

// Builds a linked list of font faces from the screen or the default printer and shows it in combo
// or list boxes. Enumeration runs addFace for each reported font, which appends new faces and
// merges repeated ones. The fill functions put names or point sizes into a box, and the draw
// function finds the node again by the item's text to choose its mark. These calls share
// list->current, the chosen face: enumerating resets it, while finding a face or filling sizes
// moves it.
constexpr int16_t kScalableSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kMarkSize = 12;
// The mark starts 1 pixel in and is 12 wide, so a text at 15 leaves a gap of 2 pixels.
constexpr int kTextIndent = 15;

struct NameEnumeration {
  FontList* list;
  bool printer;
};

FontNode* findNode(FontList* list, const char* face) {
  for (FontNode* node = list->first; node; node = node->next)
    if (strcasecmp(node->face, face) == 0) return node;
  return nullptr;
}

// Called back by EnumFonts, where 1 continues and 0 stops the enumeration. A face is kept once,
// whatever its case; a later TrueType report for a known face upgrades its kind and makes it
// scalable.
int addFace(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType, LPARAM data) {
  auto* enumeration = reinterpret_cast<NameEnumeration*>(data);
  FontList* list = enumeration->list;
  const bool trueType = (fontType & TRUETYPE_FONTTYPE) != 0;
  if (FontNode* known = findNode(list, font->lfFaceName)) {
    if (trueType) {
      known->kind = 't';
      known->scalable = 1;
    }
    return 1;
  }
  auto* node = static_cast<FontNode*>(shPoolAlloc(list->heap, sizeof(FontNode), list->tag));
  // When the pool is exhausted the enumeration stops, and the faces gathered so far stay in the
  // list.
  if (!node) return 0;
  // Zeroing leaves kind 0 for a font that fits no case below, and gives the face its NUL when
  // strncpy copies the full length.
  std::memset(node, 0, sizeof *node);
  if (trueType)
    node->kind = 't';
  else if (enumeration->printer && (fontType & DEVICE_FONTTYPE))
    node->kind = 'p';
  else if (fontType == 0)
    node->kind = 'g';
  node->charSet = font->lfCharSet;
  node->pitchAndFamily = font->lfPitchAndFamily;
  std::strncpy(node->face, font->lfFaceName, LF_FACESIZE - 1);
  node->scalable = trueType || fontType == 0 ||
                   ((fontType & DEVICE_FONTTYPE) && (metrics->tmPitchAndFamily & TMPF_VECTOR));
  // Appending at the tail keeps the order of the enumeration; a null last means the list is still
  // empty.
  if (list->last)
    list->last->next = node;
  else
    list->first = node;
  list->last = node;
  ++list->count;
  return 1;
}

struct SizeEnumeration {
  HDC dc;
  std::vector<int16_t> sizes;
};

int addSize(const LOGFONT*, const TEXTMETRIC* metrics, int, LPARAM data) {
  auto* enumeration = reinterpret_cast<SizeEnumeration*>(data);
  // The height without internal leading is the character size in pixels, turned into points by the
  // resolution of the same device. With height 16, leading 3 and 96 dots per inch, 13 * 72 / 96 =
  // 9.75 rounds to 10.
  auto points = static_cast<int16_t>(
      MulDiv(metrics->tmHeight - metrics->tmInternalLeading, 72, GetDeviceCaps(enumeration->dc, LOGPIXELSY)));
  if (std::find(enumeration->sizes.begin(), enumeration->sizes.end(), points) == enumeration->sizes.end())
    enumeration->sizes.push_back(points);
  return 1;
}

void freeNodes(FontList* list) {
  for (FontNode* node = list->first; node;) {
    // The link must be read before the node goes back to the pool.
    FontNode* next = node->next;
    shPoolFree(list->heap, node);
    node = next;
  }
  // The current face points into the freed nodes, so it is cleared with them.
  list->first = list->last = list->current = nullptr;
  list->count = 0;
}

// Combo and list boxes take different messages for the same job. A window of another class is
// treated as a list box.
bool isComboBox(HWND box) {
  char className[32] = {};
  GetClassName(box, className, sizeof className);
  return strcasecmp(className, "ComboBox") == 0;
}

std::vector<int16_t> faceSizes(const FontNode* node) {
  // Scalable faces have no sizes of their own to enumerate, so they get the fixed table.
  if (node->scalable) return {std::begin(kScalableSizes), std::end(kScalableSizes)};
  const bool printer = node->kind == 'p';
  // A printer face is measured on the printer's device context, other faces on the screen's.
  // Without a printer context the result is empty.
  SizeEnumeration enumeration{printer ? shPrinterDC(nullptr) : GetDC(0), {}};
  if (enumeration.dc) EnumFonts(enumeration.dc, node->face, addSize, reinterpret_cast<LPARAM>(&enumeration));
  if (printer) {
    // The printer context was created for this call and is deleted, whereas the screen's is
    // borrowed and must be released.
    if (enumeration.dc) DeleteDC(enumeration.dc);
  } else {
    ReleaseDC(0, enumeration.dc);
  }
  shSortShorts(enumeration.sizes.data(), static_cast<int>(enumeration.sizes.size()));
  return enumeration.sizes;
}

}  // namespace

FontList* shFontListCreate(PoolHeap* heap, uint32_t tag, uint16_t callerValue, uint16_t itemHeight, uint16_t flags) {
  auto* list = static_cast<FontList*>(shPoolAlloc(heap, sizeof(FontList), tag));
  if (!list) return nullptr;
  *list = FontList{heap, tag, nullptr, nullptr, nullptr, 0, flags, callerValue, itemHeight};
  // The heap and tag must be in the record by now, because the nodes are allocated with them.
  shFontListEnumerate(list);
  return list;
}

void shFontListEnumerate(FontList* list) {
  // Enumerating again frees the old nodes, so a FontNode pointer kept from before is no longer
  // valid.
  freeNodes(list);
  NameEnumeration enumeration{list, (list->flags & SH_FONTS_PRINTER) != 0};
  if (enumeration.printer) {
    if (HDC printer = shPrinterDC(nullptr)) {
      EnumFonts(printer, nullptr, addFace, reinterpret_cast<LPARAM>(&enumeration));
      DeleteDC(printer);
    }
  } else {
    HDC screen = GetDC(0);
    EnumFonts(screen, nullptr, addFace, reinterpret_cast<LPARAM>(&enumeration));
    ReleaseDC(0, screen);
  }
  FontNode* arial = findNode(list, "Arial");
  // Arial is the preferred start; otherwise it is the first face, or null for an empty list.
  list->current = arial ? arial : list->first;
}

// A hit also becomes the current face; a miss or a null face returns null and leaves the current
// one alone.
FontNode* shFontListFind(FontList* list, const char* face) {
  FontNode* node = face ? findNode(list, face) : nullptr;
  if (node) list->current = node;
  return node;
}

void shFontListFree(FontList* list) {
  if (!list) return;
  // The nodes go first, since freeing them needs the heap and the links held in the list record.
  freeNodes(list);
  shPoolFree(list->heap, list);
}

void shFontListFill(FontList* list, HWND box) {
  const bool combo = isComboBox(box);
  SendMessage(box, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (FontNode* node = list->first; node; node = node->next)
    SendMessage(box, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->face));
  if (!list->current) return;
  // The index is looked up in the box rather than counted along the list, because a sorting box
  // orders its items differently.
  int index = combo ? shComboFindExact(box, list->current->face) : shListFindExact(box, list->current->face);
  SendMessage(box, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void shFontSizeFill(FontList* list, const char* face, HWND box) {
  FontNode* node = face ? findNode(list, face) : nullptr;
  // An unknown or null face falls back to the current one; with an empty list the box is left
  // untouched.
  if (!node) node = list->current;
  if (!node) return;
  list->current = node;
  std::vector<int16_t> sizes = faceSizes(node);
  char oldText[13] = {};
  // The text is saved before the reset, so that the user's size can be selected again among the
  // new ones.
  GetWindowText(box, oldText, sizeof oldText);
  char number[8];
  if (!isComboBox(box)) {
    // Redrawing is off while the items change, which avoids flicker; the box must then be
    // invalidated to show them.
    SendMessage(box, WM_SETREDRAW, FALSE, 0);
    SendMessage(box, LB_RESETCONTENT, 0, 0);
    for (int16_t size : sizes) {
      std::snprintf(number, sizeof number, "%d", size);
      SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    }
    SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(shListFindExact(box, oldText)), 0);
    SendMessage(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
    return;
  }
  SendMessage(box, CB_RESETCONTENT, 0, 0);
  for (int16_t size : sizes) {
    std::snprintf(number, sizeof number, "%d", size);
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
  }
  // The low two bits hold the combo type. For the drop-down types the window height includes the
  // opened list, so it is set here.
  if ((GetWindowLong(box, GWL_STYLE) & 0x0003) != CBS_SIMPLE) {
    RECT rect;
    GetWindowRect(box, &rect);
    // The height allows two rows beyond the sizes, 12 at most: 4 sizes at item height 16 give 96,
    // and the 16 table sizes give 192.
    int wanted = std::min(static_cast<int>(sizes.size()) + 2, 12) * list->itemHeight;
    if (rect.bottom - rect.top != wanted)
      SetWindowPos(box, 0, 0, 0, rect.right - rect.left, wanted, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
  }
  int index = shComboFindExact(box, oldText);
  SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // A size that is not in the list, such as 13, finds no item, and selecting -1 clears the edit
  // text, so it is written back.
  if (index == CB_ERR) SetWindowText(box, oldText);
}

void shFontListDrawItem(FontList* list, const DRAWITEMSTRUCT* item) {
  // An empty box sends item -1, which has no text to draw.
  if (static_cast<int>(item->itemID) < 0) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH fill = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(item->hDC, &item->rcItem, fill);
  DeleteObject(fill);
  COLORREF oldText = SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  int oldMode = SetBkMode(item->hDC, TRANSPARENT);
  char face[LF_FACESIZE] = {};
  const bool combo = item->CtlType == ODT_COMBOBOX;
  // The box must keep its strings, as an owner-drawn box without that style returns the item data
  // instead.
  SendMessage(item->hwndItem, combo ? CB_GETLBTEXT : LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(face));
  RECT text = item->rcItem;
  text.left += kTextIndent;
  DrawText(item->hDC, face, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(item->hDC, oldMode);
  SetTextColor(item->hDC, oldText);
  FontNode* node = findNode(list, face);
  // Other kinds, and a text without a node in the list, get no mark.
  WORD mark = node && node->kind == 't' ? SH_BITMAP_TRUETYPE : node && node->kind == 'p' ? SH_BITMAP_PRINTER_FONT : 0;
  if (mark) {
    HBITMAP bitmap = shLoadLibraryBitmap(mark);
    shDibSysColorEntry(list->heap, list->tag, bitmap, 2, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    HDC memory = CreateCompatibleDC(item->hDC);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(item->hDC, item->rcItem.left + 1, item->rcItem.top, kMarkSize, kMarkSize, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context before it can be deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  // The focus frame comes last, because the fill and the mark would cover it.
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
}

void shFontListMeasureItem(MEASUREITEMSTRUCT* item, int n, int height) {
  // Nothing is measured here: n = 8 and height 16 give 240 by 16.
  item->itemWidth = static_cast<UINT>(n * 30);
  item->itemHeight = static_cast<UINT>(height);
}

void shComboSelectPrefix(HWND combo, const char* text) {
  LRESULT found = SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  // Without a match the first item is selected, so a filled box does not end up without a
  // selection.
  SendMessage(combo, CB_SETCURSEL, found == CB_ERR ? 0 : static_cast<WPARAM>(found), 0);
}

// Compares whole strings without regard to case, starting at the first item, and returns CB_ERR
// (-1) when none matches.
int shComboFindExact(HWND combo, const char* text) {
  return static_cast<int>(
      SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

int shListFindExact(HWND list, const char* text) {
  return static_cast<int>(
      SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

// Each pass moves the largest remaining value to the end, so the next can stop one place earlier:
// 12, 8, 10 is sorted after one pass. Counts of 0 and 1 do nothing.
void shSortShorts(int16_t* values, int count) {
  for (int pass = 0; pass < count - 1; ++pass)
    for (int i = 0; i < count - 1 - pass; ++i)
      if (values[i] > values[i + 1]) std::swap(values[i], values[i + 1]);
}
