// The graph interface's life and output entries, each handing on to the
// operation of the model, the render pipeline or the data exchange.
#include "bgraph/api/graph_interface.h"

#include "bgraph/api/graph_import.h"
#include "bgraph/api/graph_save.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_areas.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/render/elements/element.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "bgraph/text/default_printer.h"

// The graph comes first here but last in the call, and the null test happens before the call, so
// -1 can mean either a null graph or a bitmap that could not be made.
int16_t bgrRenderGraphBitmap(BgrGraph* graph, HDC dc) { return graph ? bgrRenderToBitmap(dc, graph) : -1; }

// `dc` is passed twice because the painter takes separate target and reference contexts.
int16_t bgrPaintGraphCached(BgrGraph* graph, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
  return graph ? bgrPaintGraph(dc, dc, x, y, width, height, graph) : -1;
}

int16_t bgrPaintGraphDirect(BgrGraph* graph, HDC target, HDC reference, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
  return graph ? bgrRenderGraphAt(target, reference, x, y, width, height, graph) : -1;
}

int16_t bgrApiCopyToClipboard(BgrGraph* graph) { return graph ? bgrCopyGraphToClipboard(graph) : -1; }

int16_t bgrApiSaveGraphData(BgrGraph* graph, const char* fileName, uint32_t typeAndHeader) {
  if (!graph) return -1;
  // The shift is on an unsigned value, so the header word cannot leak into the type: 0x0002FFFF
  // gives save type 2 and header flag -1.
  const auto saveType = static_cast<int16_t>(typeAndHeader >> 16);
  // The cast to a signed word matters: a low word of 0x8000 or more turns negative, which
  // bgrSaveGraphData reads as a request for headers.
  const auto headerFlag = static_cast<int16_t>(typeAndHeader & 0xFFFF);
  return bgrSaveGraphData(fileName, saveType, headerFlag, graph);
}

// The request is written to, its endColumn and baseColumn being reset. A null graph answers -1,
// the same number as BGR_IMPORT_NO_ROW.
int32_t bgrApiImportGraphData(BgrGraph* graph, BgrImportRequest* request) {
  if (!graph) return -1;
  return bgrImportGraphData(request, graph);
}

int16_t bgrApiResetGraphData(BgrGraph* graph, int16_t what) { return graph ? bgrResetGraphData(what, graph) : -1; }

int16_t bgrApiSampleData(BgrGraph* graph) { return graph ? bgrSampleData(graph) : -1; }

int16_t bgrApiSampleDataSeries(BgrGraph* graph, int16_t three) {
  return graph ? bgrSampleDataSeries(three, graph) : -1;
}

int16_t bgrApiSetGraphType(BgrGraph* graph, int16_t type) { return graph ? bgrSetGraphType(type, 0, graph) : -1; }

// With a null graph the outputs are left unwritten, so check the answer before reading them.
int16_t bgrApiSelectObjectAt(BgrGraph* graph, POINT point, int16_t* partCode, int32_t* seriesNumber,
                             int32_t* pointNumber) {
  return graph ? bgrSelectObjectAt(point, partCode, seriesNumber, pointNumber, graph) : -1;
}

int16_t bgrApiObjectAt(BgrGraph* graph, POINT point, int16_t* partCode) {
  return graph ? bgrObjectAt(point, partCode, graph) : -1;
}

int16_t bgrApiHighlightArea(BgrGraph* graph, HWND window, int32_t dx, int32_t dy, int16_t code) {
  return graph ? bgrHighlightArea(window, dx, dy, code, graph) : -1;
}

int16_t bgrApiDetachLabelReport(BgrGraph* graph, HWND newParent, HWND* out) {
  return graph ? bgrDetachLabelReport(newParent, out, graph) : -1;
}

// Only sets the flag, so it answers 0 whether or not a report window exists, and repeating it
// changes nothing.
int16_t bgrApiOwnLabelReport(BgrGraph* graph) {
  if (!graph) return -1;
  graph->ownsLabelReport = 1;
  return 0;
}

// With no graph to refuse, failure shows as a 0 handle, not -1.
HDC bgrApiPrinterDC() { return bgrDefaultPrinterDC(); }
