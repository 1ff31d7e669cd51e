// The cached bitmap and the entries that draw a graph onto a device. Every
// entry sets both device contexts of the drawing context before drawing.
#include "bgraph/render/pipeline/graph_bitmap.h"

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/render/pipeline/render_graph.h"
#include "platform/gdi/gdi.h"
#include "platform/user/clipboard.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"

namespace {

// The hourglass for as long as it lives.
class WaitCursor {
 public:
  // SetCursor returns the cursor it replaces, which the destructor puts back. ShowCursor only
  // raises or lowers a counter, so the call here needs exactly one opposite call.
  WaitCursor() : previous(SetCursor(LoadCursor(0, IDC_WAIT))) { ShowCursor(TRUE); }
  ~WaitCursor() {
    ShowCursor(FALSE);
    SetCursor(previous);
  }
  // A copy would lower the counter and restore the cursor a second time.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous;
};

// The size a paint or direct rendering asks for: the default font height
// follows the graph's height as it was, then a new height and width go
// through the size setters (which refit the fonts and drop the bitmap).
void takeSize(int32_t width, int32_t height, BgrGraph* graph) {
  bgrSetDefaultFontHeight(graph);
  // The setters drop the cached bitmap even for an equal value's sake of a refit, so they are
  // called only for a real change; a repaint at the same size can then reuse the bitmap.
  if (height != graph->height) bgrSetGraphHeight(height, graph);
  if (width != graph->width) bgrSetGraphWidth(width, graph);
}

// The reference is the device that measurements and compatible objects refer to, the target the
// one drawn on. Neither is owned here, so callers must not leave a deleted context behind.
void setContexts(HDC reference, HDC target, BgrGraph* graph) {
  graph->drawContext->reference = reference;
  graph->drawContext->target = target;
}

// Copies the cached bitmap from (0, 0, graph size) into (x, y, width,
// height) of `target` through a memory context compatible with
// `reference`; a plain copy when the sizes agree.
void copyBitmap(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                const BgrGraph* graph) {
  HDC memory = CreateCompatibleDC(reference);
  HGDIOBJ old = SelectObject(memory, graph->cachedBitmap);
  if (width == graph->width && height == graph->height)
    BitBlt(target, x, y, width, height, memory, 0, 0, SRCCOPY);
  else
    StretchBlt(target, x, y, width, height, memory, 0, 0, graph->width, graph->height, SRCCOPY);
  // A bitmap can be selected into only one device context at a time, so it is released before the
  // memory context goes.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace

// Draws the graph into its cached bitmap, creating that at the graph's size if there is none. On
// return the target is `reference`, because the memory context drawn on no longer exists. Returns
// 0, -1 without a bitmap, or BGR_RENDER_BUSY when called during a drawing.
int16_t bgrRenderToBitmap(HDC reference, BgrGraph* graph) {
  if (graph->rendering) return BGR_RENDER_BUSY;
  HDC memory = CreateCompatibleDC(reference);
  setContexts(reference, memory, graph);
  // Made compatible with `reference` and not with the new memory context, which starts with a
  // monochrome bitmap and would give a monochrome result.
  if (!graph->cachedBitmap) graph->cachedBitmap = CreateCompatibleBitmap(reference, graph->width, graph->height);
  if (!graph->cachedBitmap) {
    graph->drawContext->target = reference;
    DeleteDC(memory);
    return -1;
  }
  HGDIOBJ old = SelectObject(memory, graph->cachedBitmap);
  bgrRenderGraph(graph);
  SelectObject(memory, old);
  DeleteDC(memory);
  graph->drawContext->target = reference;
  // Marks the bitmap as current, so that later paints copy it instead of drawing again.
  graph->changed = 0;
  return 0;
}

// Paints through the cached bitmap and draws only when there is none or the graph has changed. A
// graph of 400 x 300 painted at 200 x 150 loses its bitmap, takes the new size and is drawn again,
// so text is refitted and not scaled.
int16_t bgrPaintGraph(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                      BgrGraph* graph) {
  if (graph->rendering) return BGR_RENDER_BUSY;
  if (graph->cachedBitmap && (width != graph->width || height != graph->height)) bgrDropGraphBitmap(graph);
  takeSize(width, height, graph);
  WaitCursor hourglass;
  if (!graph->cachedBitmap || graph->changed) bgrRenderToBitmap(reference, graph);
  // The bitmap itself decides, not the result of the rendering: without one the graph is drawn
  // straight onto the target.
  if (graph->cachedBitmap) {
    copyBitmap(target, reference, x, y, width, height, graph);
  } else {
    bgrRenderGraphAt(target, reference, x, y, width, height, graph);
  }
  return 0;
}

// Draws without the cached bitmap. The graph keeps the width and height given here after the call.
int16_t bgrRenderGraphAt(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                         BgrGraph* graph) {
  if (graph->rendering) return BGR_RENDER_BUSY;
  takeSize(width, height, graph);
  POINT origin{};
  // The graph draws from (0, 0), so the viewport origin moves it to (x, y). The old origin is put
  // back afterwards for the caller's own drawing.
  SetViewportOrgEx(target, x, y, &origin);
  setContexts(reference, target, graph);
  bgrRenderGraph(graph);
  SetViewportOrgEx(target, origin.x, origin.y, nullptr);
  return 0;
}

// Unlike bgrPaintGraph this leaves the graph's size alone: it is drawn afresh at that size and the
// picture is scaled to the rectangle asked for.
int16_t bgrRenderStretched(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                           BgrGraph* graph) {
  if (graph->rendering) return BGR_RENDER_BUSY;
  bgrDropGraphBitmap(graph);
  if (bgrRenderToBitmap(reference, graph) != 0) return -1;
  copyBitmap(target, reference, x, y, width, height, graph);
  return 0;
}

// Gives `destination` a bitmap of its own size holding the scaled picture of `source`, without
// drawing either graph. The two must be different graphs, since the destination's bitmap is
// dropped first.
int16_t bgrStretchBitmapFrom(HDC dc, BgrGraph* source, BgrGraph* destination) {
  bgrDropGraphBitmap(destination);
  destination->cachedBitmap = CreateCompatibleBitmap(dc, destination->width, destination->height);
  if (!destination->cachedBitmap || !source->cachedBitmap) return 0;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, destination->cachedBitmap);
  copyBitmap(memory, dc, 0, 0, destination->width, destination->height, source);
  SelectObject(memory, old);
  DeleteDC(memory);
  return 0;
}

// Opens the cached bitmap for drawing through the graph's context. The memory context stays alive
// with the bitmap selected until bgrEndBitmapDC, so the calls belong in pairs. Returns -1 without
// a bitmap, leaving the contexts as they were.
int16_t bgrBeginBitmapDC(BgrGraph* graph) {
  if (!graph->cachedBitmap) return -1;
  HDC window = GetDC(graph->window);
  HDC memory = CreateCompatibleDC(window);
  setContexts(memory, memory, graph);
  ReleaseDC(graph->window, window);
  SelectObject(memory, graph->cachedBitmap);
  return 0;
}

// Deletes whatever context is the current target, so it may follow only a successful
// bgrBeginBitmapDC. Both fields are cleared first so that neither keeps the deleted handle.
int16_t bgrEndBitmapDC(BgrGraph* graph) {
  HDC memory = graph->drawContext->target;
  setContexts(0, 0, graph);
  if (memory) DeleteDC(memory);
  return 0;
}

// Puts a copy of the picture on the clipboard, drawing it first if it is missing or out of date.
// Returns -1 when that drawing fails and -2 when the clipboard cannot be opened.
int16_t bgrCopyGraphToClipboard(BgrGraph* graph) {
  if (graph->rendering) return BGR_RENDER_BUSY;
  HDC window = GetDC(graph->window);
  if ((!graph->cachedBitmap || graph->changed) && bgrRenderToBitmap(window, graph) != 0) {
    ReleaseDC(graph->window, window);
    return -1;
  }
  // The clipboard takes ownership of the bitmap it is given, so it gets a copy and the graph keeps
  // its own.
  HBITMAP copy = CreateCompatibleBitmap(window, graph->width, graph->height);
  HDC into = CreateCompatibleDC(window);
  HGDIOBJ oldInto = SelectObject(into, copy);
  copyBitmap(into, window, 0, 0, graph->width, graph->height, graph);
  SelectObject(into, oldInto);
  DeleteDC(into);
  ReleaseDC(graph->window, window);

  int16_t result = -2;
  bool handedOver = false;
  if (OpenClipboard(graph->window)) {
    result = 0;
    // EmptyClipboard makes the graph's window the owner, which has to happen before data is set.
    if (EmptyClipboard()) handedOver = copy && SetClipboardData(CF_BITMAP, copy) != 0;
    CloseClipboard();
  }
  // After a successful SetClipboardData the system owns the copy and it must not be deleted here;
  // in every other case it is still ours to free.
  if (!handedOver && copy) DeleteObject(copy);
  return result;
}
