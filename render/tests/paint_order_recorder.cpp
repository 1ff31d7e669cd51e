// Reading a metafile recording back as clip and fill events.
#include "render/tests/paint_order_recorder.h"

#include <cstdint>

#include "platform/kernel/global_memory.h"

namespace {

constexpr uint16_t kSelectClipRegion = 0x012C;
constexpr uint16_t kPaintRegion = 0x012B;
constexpr uint16_t kCreateRegion = 0x06FF;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;
constexpr std::size_t kHeaderBytes = 18;

uint16_t word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t dword(const uint8_t* at) { return word(at) | (static_cast<uint32_t>(word(at + 2)) << 16); }
int16_t signedWord(const uint8_t* at) { return static_cast<int16_t>(word(at)); }

}  // namespace

PaintOrderRecorder::PaintOrderRecorder() : dc_(CreateMetaFile(nullptr)) {}

PaintOrderRecorder::~PaintOrderRecorder() {
  if (!closed_) DeleteMetaFile(CloseMetaFile(dc_));
}

const std::vector<PaintEvent>& PaintOrderRecorder::events() {
  if (closed_) return events_;
  closed_ = true;
  HMETAFILE metafile = CloseMetaFile(dc_);
  HGLOBAL block = GetMetaFileBits(metafile);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  const std::size_t size = GlobalSize(block);
  RECT lastRegion{};
  COLORREF brush = 0;
  for (std::size_t at = kHeaderBytes; at + 6 <= size;) {
    const std::size_t recordBytes = std::size_t{dword(bytes + at)} * 2;
    const uint16_t function = word(bytes + at + 4);
    const uint8_t* params = bytes + at + 6;
    if (recordBytes < 6 || at + recordBytes > size || function == 0) break;
    if (function == kCreateRegion && recordBytes >= 6 + 22) {
      lastRegion = RECT{signedWord(params + 14), signedWord(params + 16), signedWord(params + 18),
                        signedWord(params + 20)};
    } else if (function == kCreateBrushIndirect && recordBytes >= 6 + 6) {
      brush = dword(params + 2) & 0x00FFFFFF;
    } else if (function == kSelectClipRegion) {
      events_.push_back(PaintEvent{PaintEvent::Clip, lastRegion, 0});
    } else if (function == kPaintRegion) {
      events_.push_back(PaintEvent{PaintEvent::Fill, lastRegion, brush});
    }
    at += recordBytes;
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return events_;
}

std::vector<PaintEvent> PaintOrderRecorder::fills() {
  std::vector<PaintEvent> only;
  for (const PaintEvent& event : events()) {
    if (event.kind == PaintEvent::Fill) only.push_back(event);
  }
  return only;
}
