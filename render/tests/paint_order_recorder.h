// A DC that records what a paint pass does, for tests of paint order: a
// metafile DC whose records are read back, when the recording ends, as the
// clip boxes selected and the regions filled, in order, with the colour of
// the brush made last before each fill.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

struct PaintEvent {
  enum Kind { Clip, Fill } kind;
  RECT box;         // bounding box of the region clipped to or filled
  COLORREF colour;  // fills only
};

class PaintOrderRecorder {
 public:
  PaintOrderRecorder();
  ~PaintOrderRecorder();
  PaintOrderRecorder(const PaintOrderRecorder&) = delete;
  PaintOrderRecorder& operator=(const PaintOrderRecorder&) = delete;

  HDC dc() const { return dc_; }
  // Ends the recording (once) and gives its clip and fill events.
  const std::vector<PaintEvent>& events();
  // The fills alone.
  std::vector<PaintEvent> fills();

 private:
  HDC dc_;
  bool closed_ = false;
  std::vector<PaintEvent> events_;
};
