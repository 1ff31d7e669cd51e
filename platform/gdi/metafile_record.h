// Recording into a Windows metafile: the record function numbers of the
// public WMF format and the recorder behind every metafile DC. Drawing
// functions called on a metafile DC append their record here instead of
// drawing. Internal to the GDI.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win_types.h"

enum MetaFunction : WORD {
  META_EOF = 0x0000,
  META_REALIZEPALETTE = 0x0035,
  META_SETPALENTRIES = 0x0037,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETRELABS = 0x0105,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_SETTEXTCHAREXTRA = 0x0108,
  META_RESTOREDC = 0x0127,
  META_INVERTREGION = 0x012A,
  META_PAINTREGION = 0x012B,
  META_SELECTCLIPREGION = 0x012C,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_RESIZEPALETTE = 0x0139,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETTEXTJUSTIFICATION = 0x020A,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_OFFSETCLIPRGN = 0x0220,
  META_FILLREGION = 0x0228,
  META_SETMAPPERFLAGS = 0x0231,
  META_SELECTPALETTE = 0x0234,
  META_CREATEPALETTE = 0x00F7,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_FLOODFILL = 0x0419,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_FRAMEREGION = 0x0429,
  META_ANIMATEPALETTE = 0x0436,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_EXTFLOODFILL = 0x0548,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_ESCAPE = 0x0626,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_BITBLT = 0x0922,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHBLT = 0x0B23,
  META_DIBSTRETCHBLT = 0x0B41,
  META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
  META_SAVEDC = 0x001E,
};

// Little-endian word writer for record parameters.
class MetaWords {
 public:
  MetaWords& word(int value) {
    words_.push_back(static_cast<uint16_t>(value & 0xFFFF));
    return *this;
  }
  MetaWords& dword(DWORD value) {
    words_.push_back(static_cast<uint16_t>(value & 0xFFFF));
    words_.push_back(static_cast<uint16_t>(value >> 16));
    return *this;
  }
  // Bytes padded with a zero to a whole number of words.
  MetaWords& bytes(const void* data, std::size_t count);
  const std::vector<uint16_t>& words() const { return words_; }

 private:
  std::vector<uint16_t> words_;
};

class MetaFileRecorder {
 public:
  MetaFileRecorder();
  ~MetaFileRecorder();
  MetaFileRecorder(const MetaFileRecorder&) = delete;
  MetaFileRecorder& operator=(const MetaFileRecorder&) = delete;

  // Appends a record of `function` with these 16-bit parameters, in file
  // order. Returns TRUE.
  BOOL record(WORD function, std::initializer_list<int> words);
  BOOL record(WORD function, const MetaWords& words);

  // Records the selection of a pen, brush, font or palette, first recording
  // its creation when this metafile has not met it yet. FALSE for a handle
  // that names no such object.
  BOOL selectObject(HGDIOBJ object);
  // Records a region's creation, `function` applied to its table slot, and
  // the region's deletion (regions live in the table only for one record).
  BOOL recordRegion(WORD function, HRGN region);
  // The object is being deleted: record META_DELETEOBJECT when this metafile
  // holds it, freeing its slot for the next object.
  void forgetObject(HGDIOBJ object);

  // The finished metafile: METAHEADER (memory type), the records, and the
  // closing META_EOF record.
  std::vector<uint8_t> finish();

  std::string path;  // the file the metafile goes to when closed; empty for memory

 private:
  int addToTable(HGDIOBJ object);
  int createObjectRecord(HGDIOBJ object);
  std::vector<uint16_t> records_;
  std::vector<HGDIOBJ> table_;  // slot -> object, 0 for a free slot
  DWORD maxRecordWords_ = 0;
};

// Tells every metafile being recorded that `object` is being deleted.
void forgetInMetaFiles(HGDIOBJ object);
