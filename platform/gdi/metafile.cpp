// Metafiles: the recorder behind metafile DCs (records, object table and
// header of the public Windows metafile format), and the metafile handle
// functions. Playback is in metafile_play.cpp.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/metafile_record.h"
#include "platform/kernel/global_memory.h"
#include "platform/gdi/surface_dc.h"

namespace {

// Records GDI calls into metafiles and manages the finished ones as handles, global memory blocks
// or files. A recorder gathers its records as 16-bit words, numbers the objects they use through
// its table, and finish() puts the header in front. CloseMetaFile turns that result into a handle,
// and it must do so before DeleteDC, because the DC owns the recorder. All live recorders share
// one list, through which the deletion of a GDI object reaches their tables. Bytes that come in
// from memory or a file pass readMetaHeader before they get a handle.
std::vector<MetaFileRecorder*>& liveRecorders() {
  static std::vector<MetaFileRecorder*> recorders;
  return recorders;
}

// Five words, eight single-byte fields in four words, then the face name at its full LF_FACESIZE
// length. The player relies on this order: it takes the bytes from word 5 and the name from word
// 9.
MetaWords logFontWords(const LOGFONT& font) {
  MetaWords words;
  words.word(font.lfHeight).word(font.lfWidth).word(font.lfEscapement).word(font.lfOrientation).word(font.lfWeight);
  const BYTE bytes[8] = {font.lfItalic,        font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                         font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
  words.bytes(bytes, sizeof bytes);
  char face[LF_FACESIZE] = {};
  // At most LF_FACESIZE - 1 characters go into the zeroed array, so a terminator remains even when
  // the source name fills its field.
  std::memcpy(face, font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE - 1));
  words.bytes(face, sizeof face);
  return words;
}

// The brush's 8×8 pattern as a packed DIB: 1 bit for monochrome patterns,
// 24 bits for colour ones.
std::vector<uint8_t> patternDib(const BrushObject& brush) {
  auto surface = makeSurface(8, 8, brush.monochromePattern ? 1 : 24, 0);
  // The cells are written as full colour values even for the 1-bit surface: a set monochrome cell
  // is white, a clear one black.
  for (int i = 0; i < 64; ++i)
    surface->pixels[static_cast<std::size_t>(i)] = brush.monochromePattern ? (brush.pattern[i] ? 0xFFFFFF : 0) : brush.pattern[i];
  return packedDibOfSurface(*surface);
}

// The region object of the metafile format: a header and the scans (rows
// of equal top and bottom) with their left/right pairs.
MetaWords regionWords(const Region& region) {
  std::vector<RECT> rects = region.rects();
  struct Scan {
    int top, bottom;
    std::vector<std::pair<int, int>> pairs;
  };
  std::vector<Scan> scans;
  for (const RECT& rect : rects) {
    // Only the newest scan is compared, so rectangles of one row must follow each other in
    // rects(). For example (0,0,10,5) and (20,0,30,5) share one scan with the pairs 0-10 and
    // 20-30.
    if (scans.empty() || scans.back().top != rect.top || scans.back().bottom != rect.bottom)
      scans.push_back({rect.top, rect.bottom, {}});
    scans.back().pairs.push_back({rect.left, rect.right});
  }
  int scanWords = 0;
  int maxScan = 0;
  for (const Scan& scan : scans) {
    // Besides its pairs, a scan takes four words: count, top, bottom and the count again. Two
    // pairs make 8 words, and maxScan becomes 4.
    scanWords += 4 + 2 * static_cast<int>(scan.pairs.size());
    maxScan = std::max(maxScan, 2 * static_cast<int>(scan.pairs.size()));
  }
  RECT box = region.box();
  MetaWords words;
  // The size is in bytes: 22 for the eleven words up to the end of the box, plus two per scan
  // word. One scan of two pairs gives 22 + 2 * 8 = 38.
  words.word(0).word(6).dword(0).word(22 + 2 * scanWords).word(static_cast<int>(scans.size())).word(maxScan);
  words.word(box.left).word(box.top).word(box.right).word(box.bottom);
  for (const Scan& scan : scans) {
    // The count is of coordinates, not pairs, and the player steps over the scan by it.
    int count = 2 * static_cast<int>(scan.pairs.size());
    words.word(count).word(scan.top).word(scan.bottom);
    for (const auto& [left, right] : scan.pairs) words.word(left).word(right);
    words.word(count);
  }
  return words;
}

HMETAFILE addMetaFile(std::vector<uint8_t> bytes) {
  auto object = std::make_unique<MetaFileObject>();
  object->bytes = std::move(bytes);
  return gdiAddObject(std::move(object));
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, so one test after the flush covers
  // every step.
  return static_cast<bool>(file.flush());
}

}  // namespace

// Packs two bytes per word, the first in the low half, and fills up an odd count with zero: 41 42
// 43 (hex) becomes 0x4241, 0x0043.
MetaWords& MetaWords::bytes(const void* data, std::size_t count) {
  const auto* source = static_cast<const uint8_t*>(data);
  for (std::size_t i = 0; i < count; i += 2) {
    uint16_t low = source[i];
    uint16_t high = i + 1 < count ? source[i + 1] : 0;
    words_.push_back(static_cast<uint16_t>(low | (high << 8)));
  }
  return *this;
}

// The list holds this object's address until the destructor takes it out again.
MetaFileRecorder::MetaFileRecorder() { liveRecorders().push_back(this); }

MetaFileRecorder::~MetaFileRecorder() {
  auto& recorders = liveRecorders();
  recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

// Each value takes exactly one word; a record with 32-bit fields needs the other overload and
// MetaWords::dword.
BOOL MetaFileRecorder::record(WORD function, std::initializer_list<int> words) {
  MetaWords parameters;
  for (int word : words) parameters.word(word);
  return record(function, parameters);
}

BOOL MetaFileRecorder::record(WORD function, const MetaWords& words) {
  // The size is in words and counts its own two words and the function word: a pen with five
  // parameter words gives 8.
  DWORD size = static_cast<DWORD>(3 + words.words().size());
  records_.push_back(static_cast<uint16_t>(size & 0xFFFF));
  records_.push_back(static_cast<uint16_t>(size >> 16));
  records_.push_back(function);
  records_.insert(records_.end(), words.words().begin(), words.words().end());
  maxRecordWords_ = std::max(maxRecordWords_, size);
  return TRUE;
}

// Takes the first free slot before growing the table. Player::store picks slots by the same rule,
// which is how an index written here finds the right object at playback: with slots 0 and 2 in
// use, both sides choose 1.
int MetaFileRecorder::addToTable(HGDIOBJ object) {
  auto free = std::find(table_.begin(), table_.end(), HGDIOBJ{0});
  if (free != table_.end()) {
    *free = object;
    return static_cast<int>(free - table_.begin());
  }
  table_.push_back(object);
  return static_cast<int>(table_.size() - 1);
}

// Writes the record that creates the object, then gives it a slot. An unknown handle or a kind
// with no such record returns -1 before anything is written, so records and slots stay in step.
int MetaFileRecorder::createObjectRecord(HGDIOBJ object) {
  GdiObject* found = gdiFindObject(object);
  if (!found) return -1;
  switch (found->kind) {
    case GdiKind::Pen: {
      const LOGPEN& pen = static_cast<PenObject*>(found)->log;
      // The width is a point in the record; its y is written as 0, which puts the colour at words
      // 3 and 4.
      record(META_CREATEPENINDIRECT,
             MetaWords().word(static_cast<int>(pen.lopnStyle)).word(pen.lopnWidth.x).word(0).dword(pen.lopnColor));
      break;
    }
    case GdiKind::Brush: {
      const BrushObject& brush = *static_cast<BrushObject*>(found);
      if (brush.log.lbStyle == BS_PATTERN) {
        std::vector<uint8_t> dib = patternDib(brush);
        // The first word tells the player whether to turn the DIB back into a monochrome brush.
        record(META_DIBCREATEPATTERNBRUSH, MetaWords()
                                               .word(brush.monochromePattern ? BS_PATTERN : BS_DIBPATTERN)
                                               .word(DIB_RGB_COLORS)
                                               .bytes(dib.data(), dib.size()));
      } else {
        record(META_CREATEBRUSHINDIRECT, MetaWords()
                                             .word(static_cast<int>(brush.log.lbStyle))
                                             .dword(brush.log.lbColor)
                                             .word(static_cast<int>(brush.log.lbHatch)));
      }
      break;
    }
    case GdiKind::Font: record(META_CREATEFONTINDIRECT, logFontWords(static_cast<FontObject*>(found)->log)); break;
    case GdiKind::Palette: {
      const auto& entries = static_cast<PaletteObject*>(found)->entries;
      MetaWords words;
      // Version and count come first, then two words per entry.
      words.word(0x0300).word(static_cast<int>(entries.size()));
      for (const PALETTEENTRY& entry : entries) {
        const BYTE bytes[4] = {entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags};
        words.bytes(bytes, 4);
      }
      record(META_CREATEPALETTE, words);
      break;
    }
    case GdiKind::Region: record(META_CREATEREGION, regionWords(static_cast<RegionObject*>(found)->region)); break;
    default: return -1;
  }
  return addToTable(object);
}

BOOL MetaFileRecorder::selectObject(HGDIOBJ object) {
  auto known = std::find(table_.begin(), table_.end(), object);
  // Only the first selection writes a creating record. A pen selected twice gives one creation and
  // two selections with the same index.
  int index = known != table_.end() ? static_cast<int>(known - table_.begin()) : createObjectRecord(object);
  if (index < 0) return FALSE;
  GdiObject* found = gdiFindObject(object);
  return record(found->kind == GdiKind::Palette ? META_SELECTPALETTE : META_SELECTOBJECT, {index});
}

// Each call records the region afresh, as it is now, and deletes it right after use, so later
// changes to the region cannot affect this record. Clearing the slot matches what the player does
// on the delete record.
BOOL MetaFileRecorder::recordRegion(WORD function, HRGN region) {
  int index = createObjectRecord(region);
  if (index < 0) return FALSE;
  record(function, {index});
  record(META_DELETEOBJECT, {index});
  table_[static_cast<std::size_t>(index)] = 0;
  return TRUE;
}

// Frees the slot on both sides: the delete record does it at playback, the zero here. Otherwise a
// new object that got the same handle value would pass for the old one. Objects not in the table
// leave no record.
void MetaFileRecorder::forgetObject(HGDIOBJ object) {
  auto known = std::find(table_.begin(), table_.end(), object);
  if (known == table_.end()) return;
  record(META_DELETEOBJECT, {static_cast<int>(known - table_.begin())});
  *known = 0;
}

std::vector<uint8_t> MetaFileRecorder::finish() {
  // The end record goes in first so that the total size and the largest record include it; with
  // nothing else recorded the size is 9 + 3 = 12 words. It is appended on each call, so finish
  // once.
  record(META_EOF, {});
  MetaHeader header;
  header.type = path.empty() ? 1 : 2;
  header.sizeWords = static_cast<DWORD>(kMetaHeaderWords + records_.size());
  // Freed slots stay in the table as zeros, so its size is the highest number of slots ever in use
  // together.
  header.objectCount = static_cast<WORD>(table_.size());
  header.maxRecordWords = maxRecordWords_;
  std::vector<uint8_t> bytes = writeMetaHeader(header);
  for (uint16_t word : records_) {
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return bytes;
}

void forgetInMetaFiles(HGDIOBJ object) {
  for (MetaFileRecorder* recorder : liveRecorders()) recorder->forgetObject(object);
}

HDC CreateMetaFile(LPCSTR file) {
  DeviceContext* dc = nullptr;
  // The DC has no surface and an empty region; its capabilities start as the screen's, with only
  // the technology replaced.
  HDC hdc = addDc(DcKind::MetaFile, nullptr, {0, 0}, Region(), screenCaps(), &dc);
  if (hdc == 0) return 0;
  dc->caps.technology = DT_METAFILE;
  dc->meta = std::make_unique<MetaFileRecorder>();
  // An empty path means a memory metafile, both for the header type and for CloseMetaFile.
  if (file) dc->meta->path = file;
  return hdc;
}

// The DC is gone after this call even when writing the file fails and 0 is returned.
HMETAFILE CloseMetaFile(HDC hdc) {
  MetaFileRecorder* recorder = metaRecorder(hdc);
  if (!recorder) return 0;
  std::vector<uint8_t> bytes = recorder->finish();
  bool written = recorder->path.empty() || writeFile(recorder->path, bytes);
  DeleteDC(hdc);
  return written ? addMetaFile(std::move(bytes)) : 0;
}

// Converts the handle into a memory block: on success the handle is removed and the caller has the
// block. If the allocation fails, the metafile stays valid.
HGLOBAL GetMetaFileBits(HMETAFILE metafile) {
  MetaFileObject* object = gdiFind<MetaFileObject>(metafile, GdiKind::MetaFile);
  if (!object) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(object->bytes.size()));
  if (block == 0) return 0;
  std::memcpy(GlobalLock(block), object->bytes.data(), object->bytes.size());
  GlobalUnlock(block);
  gdiRemoveObject(metafile);
  return block;
}

// Once the block is locked it is consumed, and it is freed even if its header is then rejected.
HMETAFILE SetMetaFileBits(HGLOBAL bits) {
  const auto* data = static_cast<const uint8_t*>(GlobalLock(bits));
  if (!data) return 0;
  std::vector<uint8_t> bytes(data, data + GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  MetaHeader header;
  if (!readMetaHeader(bytes, header)) return 0;
  // Drops bytes past the size in the header, since a block can be larger than its content. This
  // never grows the vector, because readMetaHeader checked the size against it.
  bytes.resize(static_cast<std::size_t>(header.sizeWords) * 2);
  return addMetaFile(std::move(bytes));
}

HMETAFILE GetMetaFile(LPCSTR file) {
  if (!file) return 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The placeable header is removed, so stored bytes begin with the METAHEADER, as playback
  // expects.
  if (hasPlaceableHeader(bytes)) bytes.erase(bytes.begin(), bytes.begin() + kPlaceableHeaderBytes);
  MetaHeader header;
  if (!readMetaHeader(bytes, header)) return 0;
  bytes.resize(static_cast<std::size_t>(header.sizeWords) * 2);
  return addMetaFile(std::move(bytes));
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file) {
  MetaFileObject* object = gdiFind<MetaFileObject>(metafile, GdiKind::MetaFile);
  if (!object) return 0;
  std::vector<uint8_t> bytes = object->bytes;
  if (file) {
    // Type 2 marks a disk metafile, low byte first. Only the copy changes, so the source keeps its
    // type while the file and the new handle both carry 2.
    bytes[0] = 2;
    bytes[1] = 0;
    if (!writeFile(file, bytes)) return 0;
  }
  return addMetaFile(std::move(bytes));
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  // The kind check keeps a handle of another GDI object from being removed here.
  if (!gdiFind<MetaFileObject>(metafile, GdiKind::MetaFile)) return FALSE;
  gdiRemoveObject(metafile);
  return TRUE;
}
