// Pictures of reports: Windows and OS/2 bitmaps (BMP and RLE files) and
// placeable Windows metafiles, loaded from files, from entries of the
// product's library files or from memory, kept as image objects and drawn
// stretched to their display size. The names come from downloaded reports:
// every length and offset of a file is checked against the bytes there, and
// files are opened only where the untrusted-content policy allows.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

// Upper-half style flags of an image.
constexpr uint32_t SH_IMAGE_TRANSPARENT = 0x80000000u;   // draw with a transparent background
constexpr uint32_t SH_IMAGE_NATURAL_SIZE = 0x20000000u;  // keep the natural size
constexpr uint32_t SH_IMAGE_DROP_DIB = 0x10000000u;      // drop the DIB once the bitmap exists
constexpr uint32_t SH_IMAGE_METAFILE = 0x08000000u;      // set when a metafile was loaded

constexpr uint16_t SH_IMAGE_KIND_BITMAP = 0;
constexpr uint16_t SH_IMAGE_KIND_METAFILE = 1;

// The key that begins every placeable metafile.
constexpr uint32_t SH_PLACEABLE_KEY = 0x9AC6CDD7u;

// Filled by the caller of shImageLoadFile and shImageLoadBlob.
struct ImageRequest {
  PoolHeap* heap;
  uint32_t tag;
  HDC dc;                    // the device the bitmap is made for
  const char* name;          // file or library entry
  const char* const* libraries;  // library file names ended by nullptr, or nullptr
  uint32_t unused;
  uint32_t style;
  COLORREF background;
  void* libraryOwner;        // when set, libraries are opened through the owner's table
  uint16_t displayWidth;
  uint16_t displayHeight;
  uint16_t reserved[2];
};

struct MetaHeader {
  uint16_t type;
  uint16_t headerSize;
  uint16_t version;
  uint32_t sizeWords;
  uint16_t objectCount;
  uint32_t largestRecord;
  uint16_t parameterCount;
};

struct PlaceableHeader {
  uint32_t key;
  uint16_t handle;
  int16_t left, top, right, bottom;
  uint16_t unitsPerInch;
  uint32_t reserved;
  uint16_t checksum;
};

struct MetafileRecord {
  HMETAFILE metafile;
  MetaHeader header;
  PlaceableHeader placeable;
  uint16_t isPlaceable;
  uint16_t deviceWidth;
  uint16_t deviceHeight;
};

struct ImageObject {
  PoolHeap* heap;
  uint32_t tag;
  uint32_t style;
  COLORREF background;
  uint16_t displayWidth;
  uint16_t displayHeight;
  uint16_t reserved[2];
  uint32_t naturalWidth;
  uint32_t naturalHeight;
  void* dibBits;             // kept bitmap bits, nullptr when dropped
  BITMAPINFO* dibHeader;     // kept 40-byte header and colour table
  HBITMAP bitmap;
  HPALETTE palette;
  MetafileRecord* metafile;
  uint16_t kind;             // SH_IMAGE_KIND_*
};

// Loads the bitmap or metafile the request names: a name ending ".wmf" is
// tried as a placeable metafile from the libraries, then the file; anything
// else (or a metafile that did not load) as a BMP from the libraries, then
// the file, whatever its extension. Without SH_IMAGE_NATURAL_SIZE a bitmap is
// scaled to the display size. 0, with nothing left allocated, when the name
// is empty or begins with a blank, the file is not allowed or the bytes are
// not a sound image.
ImageObject* shImageLoadFile(const ImageRequest* request);

// The same from `length` bytes in memory (a BMP or a placeable metafile).
ImageObject* shImageLoadBlob(const ImageRequest* request, const void* data, uint32_t length);

// Deletes the image's metafile, bitmap and palette and frees the rest.
// Returns true when the object itself was freed.
bool shImageFree(ImageObject* image);

// Draws the image at (x, y) in its display size: a bitmap stretched
// (returns 1), a metafile played into the rectangle (returns 0).
int shImageDraw(ImageObject* image, HDC hdc, int x, int y);

// As shImageDraw, for devices that cannot blit transparently (printers):
// a bitmap of the transparent style is drawn through masks made from its
// pixels (OSDRAWTRANSPARENTBITMAP), so that every pixel of the image's
// background colour leaves the page as it was. Any other image is drawn as
// shImageDraw draws it. Returns what shImageDraw returns.
int shImageDrawMasked(ImageObject* image, HDC hdc, int x, int y);

// As shImageDraw, the bitmap drawn from the kept DIB; without a DIB only a
// metafile is drawn. 1 when a DIB was drawn.
int shImageDrawDib(ImageObject* image, HDC hdc, int x, int y);

// Selects the image's palette as a background palette and realises it; the
// previous palette, or 0 when the image has none.
HPALETTE shSelectImagePalette(ImageObject* image, HDC hdc);

// Stretches the whole of `bitmap` onto (x, y, width, height) in COLORONCOLOR mode.
void shStretchBitmap(HDC hdc, HBITMAP bitmap, int x, int y, int width, int height);

// A new bitmap of `bitmap`'s format at width × height, filled by stretching
// it; 0 when none can be made.
HBITMAP shScaleBitmap(HDC hdc, HBITMAP bitmap, int width, int height);

// Draws `bitmap` at (x, y) with every pixel of `transparent` left as the
// target had it. FALSE when the bitmap or the DC is bad.
BOOL OSDRAWTRANSPARENTBITMAP(HDC hdc, HBITMAP bitmap, int x, int y, COLORREF transparent);
