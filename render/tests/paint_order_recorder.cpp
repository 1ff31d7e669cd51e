// Reading a metafile recording back as clip and fill events.
#include "render/tests/paint_order_recorder.h"

#include <cstdint>

#include "render/tests/metafile_calls.h"

namespace {

// Replays the recorded calls while remembering the last region box and brush colour, and emits an
// event at each clip or fill. The records for clipping and filling are matched to the region
// created last, so a paint must create each region just before using it.
constexpr uint16_t kSelectClipRegion = 0x012C;
constexpr uint16_t kPaintRegion = 0x012B;
constexpr uint16_t kCreateRegion = 0x06FF;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;

}  // namespace

PaintOrderRecorder::PaintOrderRecorder() : dc_(CreateMetaFile(nullptr)) {}

// Reads the events even if no test did, so that the metafile is closed and its memory freed.
PaintOrderRecorder::~PaintOrderRecorder() { events(); }

const std::vector<PaintEvent>& PaintOrderRecorder::events() {
  if (closed_) return events_;
  // Set before reading, since the DC can be closed once only.
  closed_ = true;
  RECT lastRegion{};
  COLORREF brush = 0;
  for (const RecordedCall& call : readRecordedCalls(dc_)) {
    const std::vector<int16_t>& w = call.words;
    if (call.function == kCreateRegion && w.size() >= 11) {
      lastRegion = RECT{w[7], w[8], w[9], w[10]};
    } else if (call.function == kCreateBrushIndirect && w.size() >= 3) {
      // The casts to unsigned stop a negative word from spreading its sign: words 0x2211 and
      // 0x0033 give 0x332211.
      brush = (static_cast<uint16_t>(w[1]) | (static_cast<uint32_t>(static_cast<uint16_t>(w[2])) << 16)) & 0x00FFFFFF;
    } else if (call.function == kSelectClipRegion) {
      events_.push_back(PaintEvent{PaintEvent::Clip, lastRegion, 0});
    } else if (call.function == kPaintRegion) {
      events_.push_back(PaintEvent{PaintEvent::Fill, lastRegion, brush});
    }
  }
  return events_;
}
std::vector<PaintEvent> PaintOrderRecorder::fills() {
  std::vector<PaintEvent> only;
  for (const PaintEvent& event : events()) {
    if (event.kind == PaintEvent::Fill) only.push_back(event);
  }
  return only;
}
