// PlayMetaFile: each record of a metafile becomes the GDI call it stands for
// on the target DC, with the metafile's own object table. Records are read
// with their bounds checked; a malformed record ends the playback.
#include <cstring>
#include <vector>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/metafile_record.h"
#include "platform/kernel/global_memory.h"

namespace {

// Replays a metafile on a DC. PlayMetaFile checks the header, saves the DC and walks the records,
// handing each one to Player::play, which points params_ and words_ at its parameters for the
// helpers to read. Creating records put objects into the slots of table_, and later records name
// them by slot number, so slots must be filled in the same order as in the recorder. Player counts
// the metafile's own saves, so a recorded restore cannot go below the state saved before playback.
class Player {
 public:
  // Plays onto `hdc`, whose save level before the metafile's own saves is
  // `baseLevel`.
  Player(HDC hdc, std::size_t objects, int baseLevel) : hdc_(hdc), table_(objects, 0), baseLevel_(baseLevel) {}
  // Deletes whatever the metafile created but did not delete itself. The DC must have its earlier
  // objects back by then.
  ~Player() {
    for (HGDIOBJ object : table_)
      if (object) DeleteObject(object);
  }
  // A copy would delete the same handles a second time.
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays one record; false when it is malformed.
  bool play(WORD function, const uint8_t* params, std::size_t words);

 private:
  // Reads a signed word without a bounds check, so need() comes first. Counts, flags and slots are
  // cast back to uint16_t by the callers: 0xFFFF is -1 here but 65535 as a count.
  int16_t arg(std::size_t index) const { return static_cast<int16_t>(readWord(params_ + 2 * index)); }
  // The index counts words, not dwords; the value takes this word and the next.
  DWORD dwordArg(std::size_t index) const { return readDword(params_ + 2 * index); }
  bool need(std::size_t words) const { return words_ >= words; }
  void store(HGDIOBJ object);
  // An unused or out-of-range slot gives 0 instead of ending the playback.
  HGDIOBJ object(std::size_t slot) const { return slot < table_.size() ? table_[slot] : 0; }
  void deleteSlot(std::size_t slot);
  bool playDib(std::size_t dibWord, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
               int srcHeight, DWORD rop);
  bool playText(bool extended);
  HRGN createRegion();
  void restoreDc(int level);

  HDC hdc_;
  // The index is the number used in the records, and 0 marks a free slot.
  std::vector<HGDIOBJ> table_;
  int baseLevel_;
  int savedLevels_ = 0;  // SaveDC calls of the metafile not yet restored
  // Points into PlayMetaFile's copy of the bytes and is set anew for each record.
  const uint8_t* params_ = nullptr;
  std::size_t words_ = 0;
};

// The monochrome form of a pattern brush (which is deleted): its pixels
// become the 0 and 1 bits of a bitmap, nearest to black and white.
HBRUSH monochromeOf(HBRUSH colour) {
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, nullptr);
  HDC memory = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(memory, bits);
  RECT cell{0, 0, 8, 8};
  // The reduction to two colours happens here, as the brush is drawn onto the 1-bit bitmap.
  FillRect(memory, &cell, colour);
  // The bitmap must leave the memory DC before it is made into a brush and deleted.
  SelectObject(memory, previous);
  DeleteDC(memory);
  HBRUSH mono = CreatePatternBrush(bits);
  DeleteObject(bits);
  DeleteObject(colour);
  return mono;
}

// The first free slot is used, as in MetaFileRecorder::addToTable. If the header's object count
// was too small, the table grows.
void Player::store(HGDIOBJ made) {
  for (HGDIOBJ& slot : table_)
    if (slot == 0) {
      slot = made;
      return;
    }
  table_.push_back(made);
}

void Player::deleteSlot(std::size_t slot) {
  HGDIOBJ doomed = object(slot);
  if (!doomed) return;
  // An object still selected is swapped for a stock one before it goes.
  GdiObject* found = gdiFindObject(doomed);
  if (found && found->kind == GdiKind::Pen) SelectObject(hdc_, GetStockObject(BLACK_PEN));
  if (found && found->kind == GdiKind::Brush) SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
  if (found && found->kind == GdiKind::Font) SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  if (found && found->kind == GdiKind::Palette) SelectPalette(hdc_, GetStockObject(DEFAULT_PALETTE), FALSE);
  DeleteObject(doomed);
  // Makes the slot available to the next creation and keeps the destructor from deleting the
  // handle again.
  table_[slot] = 0;
}

// Reads a packed DIB into an aligned BITMAPINFO with its colour table, and
// draws it with StretchDIBits.
bool Player::playDib(std::size_t dibWord, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  // Twenty words are the 40 bytes of a BITMAPINFOHEADER; dibWord says how many parameter words
  // come before the DIB.
  if (words_ < dibWord + 20) return false;
  const uint8_t* dib = params_ + 2 * dibWord;
  std::size_t available = (words_ - dibWord) * 2;
  DWORD headerSize = readDword(dib);
  if (headerSize < 40 || headerSize > available) return false;
  WORD bitCount = readWord(dib + 14);
  DWORD used = readDword(dib + 32);
  // A zero colour count means the full table for the depth, so 4 bits give 16 entries. Above 8
  // bits no table is read.
  std::size_t colors = bitCount <= 8 ? (used ? used : 1u << bitCount) : 0;
  // The limit of 256 also bounds the allocation and the copy below. With a 40-byte header and 16
  // colours, 104 bytes must be present.
  if (colors > 256 || headerSize + colors * 4 > available) return false;
  // The uint32_t elements give the header its alignment, which the record's bytes do not promise.
  // The size is rounded up, with one element to spare: two colours make (40 + 8 + 3) / 4 + 1 = 13
  // elements.
  std::vector<uint32_t> storage((sizeof(BITMAPINFOHEADER) + colors * 4 + 3) / 4 + 1, 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
  BITMAPINFOHEADER& header = info->bmiHeader;
  // Only the 40-byte part of a longer header is kept, so the size is set to match; the colour
  // table is still read from behind the original header.
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(readDword(dib + 4));
  header.biHeight = static_cast<LONG>(readDword(dib + 8));
  header.biPlanes = readWord(dib + 12);
  header.biBitCount = bitCount;
  header.biCompression = readDword(dib + 16);
  header.biSizeImage = readDword(dib + 20);
  header.biClrUsed = static_cast<DWORD>(colors);
  std::memcpy(info->bmiColors, dib + headerSize, colors * 4);
  DibFormat format;
  if (!readDibFormat(info, DIB_RGB_COLORS, format)) return false;
  std::size_t bitsOffset = headerSize + colors * 4;
  // The length of uncompressed rows can be computed: 8×8 at 24 bits needs 24 * 8 = 192 bytes. For
  // compressed data it cannot, so only the start of the bits is checked. The height may be
  // negative, hence abs.
  std::size_t needed = format.compression == BI_RGB ? dibRowBytes(format.width, bitCount) * std::abs(format.height) : 0;
  if (bitsOffset + needed > available) return false;
  // The size is the number of bytes really left in the record, not the one the DIB states.
  header.biSizeImage = static_cast<DWORD>(available - bitsOffset);
  StretchDIBits(hdc_, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, dib + bitsOffset, info, DIB_RGB_COLORS, rop);
  return true;
}

// Plays both text records. Strings are padded to whole words and have no terminator, so the count
// goes along with the pointer.
bool Player::playText(bool extended) {
  if (!extended) {
    if (!need(1)) return false;
    std::size_t count = static_cast<uint16_t>(arg(0));
    // Five characters take three words, which puts y at word 4 and x at word 5, and the record
    // needs six words.
    std::size_t stringWords = (count + 1) / 2;
    if (!need(1 + stringWords + 2)) return false;
    const char* text = reinterpret_cast<const char*>(params_ + 2);
    TextOut(hdc_, arg(1 + stringWords + 1), arg(1 + stringWords), text, static_cast<int>(count));
    return true;
  }
  if (!need(4)) return false;
  int y = arg(0), x = arg(1);
  std::size_t count = static_cast<uint16_t>(arg(2));
  UINT options = static_cast<uint16_t>(arg(3));
  std::size_t at = 4;
  RECT rect{};
  // The rectangle is in the record only when one of these options is set; without it the string
  // starts at word 4 instead of 8.
  bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
  if (hasRect) {
    if (!need(8)) return false;
    rect = {arg(4), arg(5), arg(6), arg(7)};
    at = 8;
  }
  std::size_t stringWords = (count + 1) / 2;
  if (!need(at + stringWords)) return false;
  const char* text = reinterpret_cast<const char*>(params_ + 2 * at);
  std::vector<int> dx;
  // The character spacings are optional. If the record has no room for one per character, none are
  // passed and the text is spaced by the font.
  if (need(at + stringWords + count))
    for (std::size_t i = 0; i < count; ++i) dx.push_back(arg(at + stringWords + i));
  ExtTextOut(hdc_, x, y, options, hasRect ? &rect : nullptr, text, static_cast<UINT>(count), dx.empty() ? nullptr : dx.data());
  return true;
}

// Reads the layout that regionWords writes: the number of scans in word 5, the first scan at word
// 11. Returns 0 as soon as a scan does not fit in the record.
HRGN Player::createRegion() {
  if (!need(11)) return 0;
  std::size_t scans = static_cast<uint16_t>(arg(5));
  std::size_t at = 11;
  std::vector<RECT> rects;
  for (std::size_t scan = 0; scan < scans; ++scan) {
    if (!need(at + 3)) return 0;
    std::size_t count = static_cast<uint16_t>(arg(at));
    int top = arg(at + 1), bottom = arg(at + 2);
    // Covers the coordinates and the repeated count, so the loop below needs no checks of its own.
    if (!need(at + 3 + count + 1)) return 0;
    // The count is of coordinates: 4 makes two rectangles, and the next scan begins 3 + 4 + 1 = 8
    // words on. An odd last coordinate is ignored.
    for (std::size_t pair = 0; pair + 1 < count; pair += 2)
      rects.push_back({arg(at + 3 + pair), top, arg(at + 3 + pair + 1), bottom});
    at += 3 + count + 1;
  }
  return addRegionObject(Region::fromRects(rects));
}

// A RestoreDC of the metafile reaches only the levels the metafile saved
// itself: a negative level counts back from the newest, a positive one
// counts from the first the metafile saved. Any other level is passed over.
void Player::restoreDc(int level) {
  // With three saves open, -1 gives 3 and -3 gives 1. Level 0 gives 0 and falls out in the next
  // test.
  int target = level < 0 ? savedLevels_ + level + 1 : level;
  if (target < 1 || target > savedLevels_) return;
  // The metafile's first save lies one above baseLevel_, so a base of 5 and target 2 restore DC
  // level 7. That also discards the levels above it, leaving one open.
  if (RestoreDC(hdc_, baseLevel_ + target)) savedLevels_ = target - 1;
}

// Runs in two passes over the function: the first switch finds the length of fixed-size records
// for one common check, the second makes the GDI call. Cases of variable length check themselves
// with need(). The result tells only whether the record was well formed; a GDI call that fails
// does not end the playback.
bool Player::play(WORD function, const uint8_t* params, std::size_t words) {
  params_ = params;
  words_ = words;
  // Records whose parameters are a fixed number of words.
  std::size_t fixed = 0;
  // Functions not listed leave the length at 0, which need() accepts. Any new fixed-size case
  // below must be added here too, or its arguments are read unchecked.
  switch (function) {
    case META_SETBKMODE: case META_SETMAPMODE: case META_SETROP2: case META_SETRELABS: case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE: case META_SETTEXTCHAREXTRA: case META_RESTOREDC: case META_SELECTOBJECT:
    case META_SETTEXTALIGN: case META_DELETEOBJECT: case META_SELECTPALETTE: case META_SELECTCLIPREGION:
    case META_PAINTREGION: case META_INVERTREGION:
      fixed = 1; break;
    case META_SETBKCOLOR: case META_SETTEXTCOLOR: case META_SETTEXTJUSTIFICATION: case META_SETWINDOWORG:
    case META_SETWINDOWEXT: case META_SETVIEWPORTORG: case META_SETVIEWPORTEXT: case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG: case META_LINETO: case META_MOVETO: case META_OFFSETCLIPRGN: case META_FILLREGION:
    case META_SETMAPPERFLAGS:
      fixed = 2; break;
    case META_SCALEWINDOWEXT: case META_SCALEVIEWPORTEXT: case META_EXCLUDECLIPRECT: case META_INTERSECTCLIPRECT:
    case META_ELLIPSE: case META_RECTANGLE: case META_SETPIXEL: case META_FRAMEREGION: case META_FLOODFILL:
      fixed = 4; break;
    case META_ROUNDRECT: case META_PATBLT: fixed = 6; break;
    case META_ARC: case META_PIE: case META_CHORD: fixed = 8; break;
    default: break;
  }
  // Longer records pass, and their extra words are ignored.
  if (!need(fixed)) return false;
  switch (function) {
    case META_SETBKMODE: SetBkMode(hdc_, arg(0)); return true;
    case META_SETMAPMODE: SetMapMode(hdc_, arg(0)); return true;
    case META_SETROP2: SetROP2(hdc_, arg(0)); return true;
    case META_SETRELABS: return true;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc_, arg(0)); return true;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc_, arg(0)); return true;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(hdc_, arg(0)); return true;
    case META_SAVEDC:
      // Only saves that succeeded are counted, since restoreDc turns the count into DC levels.
      if (SaveDC(hdc_)) ++savedLevels_;
      return true;
    case META_RESTOREDC: restoreDc(arg(0)); return true;
    case META_SETTEXTALIGN: SetTextAlign(hdc_, static_cast<uint16_t>(arg(0))); return true;
    case META_SELECTOBJECT: SelectObject(hdc_, object(static_cast<uint16_t>(arg(0)))); return true;
    case META_SELECTPALETTE: SelectPalette(hdc_, object(static_cast<uint16_t>(arg(0))), FALSE); return true;
    case META_REALIZEPALETTE: RealizePalette(hdc_); return true;
    case META_DELETEOBJECT: deleteSlot(static_cast<uint16_t>(arg(0))); return true;
    case META_SELECTCLIPREGION: {
      HGDIOBJ region = object(static_cast<uint16_t>(arg(0)));
      GdiObject* found = gdiFindObject(region);
      // An empty slot, or one that holds something other than a region, selects 0, which removes
      // the clipping.
      SelectClipRgn(hdc_, found && found->kind == GdiKind::Region ? region : 0);
      return true;
    }
    case META_PAINTREGION: PaintRgn(hdc_, object(static_cast<uint16_t>(arg(0)))); return true;
    case META_INVERTREGION: InvertRgn(hdc_, object(static_cast<uint16_t>(arg(0)))); return true;
    case META_FILLREGION:
      FillRgn(hdc_, object(static_cast<uint16_t>(arg(0))), object(static_cast<uint16_t>(arg(1))));
      return true;
    case META_FRAMEREGION:
      // The record has height before width, while FrameRgn takes the width first.
      FrameRgn(hdc_, object(static_cast<uint16_t>(arg(0))), object(static_cast<uint16_t>(arg(1))), arg(3), arg(2));
      return true;
    case META_SETBKCOLOR: SetBkColor(hdc_, dwordArg(0)); return true;
    case META_SETTEXTCOLOR: SetTextColor(hdc_, dwordArg(0)); return true;
    case META_SETMAPPERFLAGS: SetMapperFlags(hdc_, dwordArg(0)); return true;
    case META_SETTEXTJUSTIFICATION: SetTextJustification(hdc_, arg(1), arg(0)); return true;
    // Parameters are mostly stored in the reverse order of the call, so y comes before x here and
    // in the cases that follow.
    case META_SETWINDOWORG: SetWindowOrgEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_SETWINDOWEXT: SetWindowExtEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_SETVIEWPORTORG: SetViewportOrgEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_SETVIEWPORTEXT: SetViewportExtEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_OFFSETWINDOWORG: OffsetWindowOrgEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrgEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_SCALEWINDOWEXT: ScaleWindowExt(hdc_, arg(3), arg(2), arg(1), arg(0)); return true;
    case META_SCALEVIEWPORTEXT: ScaleViewportExt(hdc_, arg(3), arg(2), arg(1), arg(0)); return true;
    case META_LINETO: LineTo(hdc_, arg(1), arg(0)); return true;
    case META_MOVETO: MoveToEx(hdc_, arg(1), arg(0), nullptr); return true;
    case META_OFFSETCLIPRGN: OffsetClipRgn(hdc_, arg(1), arg(0)); return true;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(hdc_, arg(3), arg(2), arg(1), arg(0)); return true;
    case META_INTERSECTCLIPRECT: IntersectClipRect(hdc_, arg(3), arg(2), arg(1), arg(0)); return true;
    case META_ELLIPSE: Ellipse(hdc_, arg(3), arg(2), arg(1), arg(0)); return true;
    // Rectangle(10, 20, 110, 70) is stored as 70, 110, 20, 10, so the left edge is arg(3).
    case META_RECTANGLE: Rectangle(hdc_, arg(3), arg(2), arg(1), arg(0)); return true;
    // The colour fills words 0 and 1, which moves y to word 2 and x to word 3.
    case META_FLOODFILL: FloodFill(hdc_, arg(3), arg(2), dwordArg(0)); return true;
    case META_SETPIXEL: SetPixel(hdc_, arg(3), arg(2), dwordArg(0)); return true;
    case META_ROUNDRECT: RoundRect(hdc_, arg(5), arg(4), arg(3), arg(2), arg(1), arg(0)); return true;
    // The raster operation takes words 0 and 1, then height, width, y and x follow.
    case META_PATBLT: PatBlt(hdc_, arg(5), arg(4), arg(3), arg(2), dwordArg(0)); return true;
    case META_ARC: Arc(hdc_, arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), arg(1), arg(0)); return true;
    case META_PIE: Pie(hdc_, arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), arg(1), arg(0)); return true;
    case META_CHORD: Chord(hdc_, arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), arg(1), arg(0)); return true;
    case META_POLYGON: case META_POLYLINE: {
      if (!need(1)) return false;
      std::size_t count = static_cast<uint16_t>(arg(0));
      if (!need(1 + 2 * count)) return false;
      std::vector<POINT> points;
      // Points are stored x first, unlike the single coordinates above. Three points need 1 + 2 *
      // 3 = 7 words.
      for (std::size_t i = 0; i < count; ++i) points.push_back({arg(1 + 2 * i), arg(2 + 2 * i)});
      if (function == META_POLYGON) Polygon(hdc_, points.data(), static_cast<int>(count));
      else Polyline(hdc_, points.data(), static_cast<int>(count));
      return true;
    }
    case META_POLYPOLYGON: {
      if (!need(1)) return false;
      std::size_t polygons = static_cast<uint16_t>(arg(0));
      if (!need(1 + polygons)) return false;
      std::vector<int> counts;
      std::size_t total = 0;
      // All the counts come before the points, so they are summed first to learn how many points
      // the record must hold. Polygons of 3 and 4 points need 1 + 2 + 14 = 17 words.
      for (std::size_t i = 0; i < polygons; ++i) {
        counts.push_back(static_cast<uint16_t>(arg(1 + i)));
        total += static_cast<std::size_t>(counts.back());
      }
      if (!need(1 + polygons + 2 * total)) return false;
      std::vector<POINT> points;
      for (std::size_t i = 0; i < total; ++i) points.push_back({arg(1 + polygons + 2 * i), arg(2 + polygons + 2 * i)});
      PolyPolygon(hdc_, points.data(), counts.data(), static_cast<int>(polygons));
      return true;
    }
    case META_TEXTOUT: return playText(false);
    case META_EXTTEXTOUT: return playText(true);
    case META_CREATEPENINDIRECT: {
      if (!need(5)) return false;
      // Word 2 is the unused y of the width, so it is skipped.
      store(CreatePen(arg(0), arg(1), dwordArg(3)));
      return true;
    }
    case META_CREATEBRUSHINDIRECT: {
      if (!need(4)) return false;
      // The colour spans words 1 and 2, so the hatch is in word 3.
      LOGBRUSH brush{static_cast<UINT>(static_cast<uint16_t>(arg(0))), dwordArg(1), static_cast<uint16_t>(arg(3))};
      HBRUSH made = brush.lbStyle == BS_NULL ? CreateSolidBrush(0) : CreateBrushIndirect(&brush);
      if (brush.lbStyle == BS_NULL) {
        DeleteObject(made);
        // The stock brush fills the slot, so objects created later keep their numbers.
        made = GetStockObject(NULL_BRUSH);
      }
      store(made);
      return true;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      // Two words for style and colour use, then at least the 40-byte DIB header.
      if (!need(2 + 20)) return false;
      std::size_t bytes = (words_ - 2) * 2;
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes));
      if (!block) return false;
      // The DIB starts after those two words, 4 bytes in. It is copied because
      // CreateDIBPatternBrush takes a global memory handle.
      std::memcpy(GlobalLock(block), params_ + 4, bytes);
      GlobalUnlock(block);
      HBRUSH brush = CreateDIBPatternBrush(block, DIB_RGB_COLORS);
      GlobalFree(block);
      // BS_PATTERN stands for a monochrome pattern, which takes the DC's text
      // and background colours when it paints.
      if (static_cast<uint16_t>(arg(0)) == BS_PATTERN) brush = monochromeOf(brush);
      store(brush);
      return true;
    }
    case META_CREATEFONTINDIRECT: {
      if (!need(9)) return false;
      LOGFONT font{};
      font.lfHeight = arg(0);
      font.lfWidth = arg(1);
      font.lfEscapement = arg(2);
      font.lfOrientation = arg(3);
      font.lfWeight = arg(4);
      // Byte 10 is word 5, just after the five numeric fields.
      const uint8_t* bytes = params_ + 10;
      font.lfItalic = bytes[0];
      font.lfUnderline = bytes[1];
      font.lfStrikeOut = bytes[2];
      font.lfCharSet = bytes[3];
      font.lfOutPrecision = bytes[4];
      font.lfClipPrecision = bytes[5];
      font.lfQuality = bytes[6];
      font.lfPitchAndFamily = bytes[7];
      // The name may be cut short in the record: 12 words leave 6 bytes for it, and 9 leave an
      // empty name. The upper limit keeps the last byte of the zeroed field as terminator.
      std::size_t faceBytes = std::min<std::size_t>((words_ - 9) * 2, LF_FACESIZE - 1);
      std::memcpy(font.lfFaceName, bytes + 8, faceBytes);
      store(CreateFontIndirect(&font));
      return true;
    }
    case META_CREATEPALETTE: {
      if (!need(2)) return false;
      std::size_t count = static_cast<uint16_t>(arg(1));
      // An entry is four bytes, or two words. An empty palette counts as malformed.
      if (count == 0 || !need(2 + 2 * count)) return false;
      // Version and count fill the first element and each entry one more, so 16 entries take 17.
      // The uint32_t storage also aligns the LOGPALETTE.
      std::vector<uint32_t> storage(1 + count, 0);
      auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
      palette->palVersion = 0x0300;
      palette->palNumEntries = static_cast<WORD>(count);
      std::memcpy(palette->palPalEntry, params_ + 4, 4 * count);
      store(CreatePalette(palette));
      return true;
    }
    case META_CREATEREGION: {
      HRGN region = createRegion();
      // A region that cannot be read ends the playback, so no later record can use its slot.
      if (!region) return false;
      store(region);
      return true;
    }
    case META_DIBBITBLT: {
      // A record of exactly 8 words has no DIB behind its parameters and is drawn as a pattern
      // fill.
      if (words_ == 8) {
        PatBlt(hdc_, arg(7), arg(6), arg(5), arg(4), dwordArg(0));
        return true;
      }
      if (!need(8)) return false;
      // Nothing is scaled, so the destination's width and height serve as the source size too.
      return playDib(8, arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), arg(5), arg(4), dwordArg(0));
    }
    case META_DIBSTRETCHBLT: {
      // The same form without a DIB as above, but two words longer because the source has its own
      // size.
      if (words_ == 10) {
        PatBlt(hdc_, arg(9), arg(8), arg(7), arg(6), dwordArg(0));
        return true;
      }
      if (!need(10)) return false;
      return playDib(10, arg(9), arg(8), arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), dwordArg(0));
    }
    case META_STRETCHDIB:
      if (!need(11)) return false;
      // Word 2 lies between the raster operation and the source height, so each later field sits
      // one word further on than in META_DIBSTRETCHBLT.
      return playDib(11, arg(10), arg(9), arg(8), arg(7), arg(6), arg(5), arg(4), arg(3), dwordArg(0));
    default: return true;  // records this GDI does not draw (escapes and the like) are passed over
  }
}

}  // namespace

// A bad handle, DC or header returns FALSE before the DC is touched. After a malformed record the
// result is FALSE too, but what was drawn before it stays.
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile) {
  MetaFileObject* object = gdiFind<MetaFileObject>(metafile, GdiKind::MetaFile);
  if (!object || !findDc(hdc)) return FALSE;
  // Playback reads from this copy, so the parameter pointers do not depend on the metafile object.
  std::vector<uint8_t> bytes = object->bytes;
  MetaHeader header;
  if (!readMetaHeader(bytes, header)) return FALSE;
  // The level serves twice: as the one to restore at the end and as the base for the metafile's
  // own saves.
  int saved = SaveDC(hdc);
  if (!saved) return FALSE;
  // Whatever ends the playback, the DC gets back its own state before the
  // player deletes the metafile's objects.
  struct Restore {
    HDC hdc;
    int level;
    ~Restore() { RestoreDC(hdc, level); }
  };
  bool ok = true;
  {
    Player player(hdc, header.objectCount, saved);
    // Locals are destroyed in reverse order, so this must be declared after the player to run
    // before its destructor.
    Restore restore{hdc, saved};
    std::size_t at = 2 * kMetaHeaderWords;
    std::size_t end = static_cast<std::size_t>(header.sizeWords) * 2;
    // Six bytes are the smallest record: two size words and the function. Running out of records
    // without META_EOF still counts as success.
    while (at + 6 <= end) {
      DWORD sizeWords = readDword(bytes.data() + at);
      WORD function = readWord(bytes.data() + at + 4);
      // A size below 3 cannot cover the record's own head, and 0 would keep the loop in place for
      // ever.
      if (sizeWords < 3 || at + static_cast<std::size_t>(sizeWords) * 2 > end) {
        ok = false;
        break;
      }
      if (function == META_EOF) break;
      if (!player.play(function, bytes.data() + at + 6, sizeWords - 3)) {
        ok = false;
        break;
      }
      // Advances by the stated size, whatever play() read, so records that are passed over do not
      // upset the walk.
      at += static_cast<std::size_t>(sizeWords) * 2;
    }
  }
  return ok ? TRUE : FALSE;
}
