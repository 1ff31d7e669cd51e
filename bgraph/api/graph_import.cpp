// The graph data import: the text and clipboard routines, the filter
// library chosen by the file's extension, the reading of every row before
// any is added, and the trial on a copy that keeps a broken import from
// changing the graph.
#include "bgraph/api/graph_import.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bgraph/api/import_filter.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_factories.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/windows_path.h"
#include "platform/user/clipboard.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kNoRowLimit = 32767;
constexpr int16_t kItemsPerRow = 4;
constexpr char kEndOfFileMark = 0x1A;
constexpr std::size_t kSeriesNameLength = 255;
constexpr int32_t kEndOfData = -1;  // next row's answer at the end
constexpr HINSTANCE kFirstLibraryHandle = 32;

char* poolItem(BgrImporter* importer, const char* text, std::size_t length) {
  auto* copy = static_cast<char*>(shPoolAlloc(importer->heap, static_cast<uint32_t>(length + 1), importer->ownerTag));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// ---- The text routines ----

int32_t textBegin(BgrImporter* importer) {
  const char* at = importer->position;
  for (int32_t n = 1; n < importer->firstRow && *at; ++n) {
    const char* lineFeed = std::strchr(at, '\n');
    at = lineFeed ? lineFeed + 1 : at + std::strlen(at);
  }
  importer->position = at;
  return *at == '\0' || (at[0] == '\r' && at[1] == '\0') ? BGR_IMPORT_NO_ROW : 0;
}

// An item ends at a TAB or a line end; a line feed ends it too, so that a
// text with bare line feeds splits into its rows.
int32_t textGetItem(BgrImporter* importer) {
  const char* at = importer->position;
  if (*at == '\0' || *at == '\n') return BGR_IMPORT_SHORT_ROW;
  const std::size_t length = std::strcspn(at, "\t\r\n");
  importer->item = poolItem(importer, at, length);
  if (!importer->item) return BGR_IMPORT_NO_MEMORY;
  at += length;
  if (*at == '\t' || *at == '\r') ++at;
  importer->position = at;
  return 0;
}

int32_t textNextRow(BgrImporter* importer) {
  const char* lineFeed = std::strchr(importer->position, '\n');
  importer->position = lineFeed ? lineFeed + 1 : importer->position + std::strlen(importer->position);
  return *importer->position ? 0 : kEndOfData;
}

int32_t textEnd(BgrImporter*) { return 0; }

// The clipboard's text is copied whole with a NUL after it, whether or not
// the block held one.
int32_t clipboardBegin(BgrImporter* importer) {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(importer->window)) return BGR_IMPORT_SHORT_ROW;
  const HGLOBAL data = GetClipboardData(CF_TEXT);
  const std::size_t size = data ? GlobalSize(data) : 0;
  char* copy = static_cast<char*>(shPoolAlloc(importer->heap, static_cast<uint32_t>(size + 1), importer->ownerTag));
  if (copy) {
    if (size > 0) {
      std::memcpy(copy, GlobalLock(data), size);
      GlobalUnlock(data);
    }
    copy[size] = '\0';
  }
  CloseClipboard();
  if (!copy) return BGR_IMPORT_NO_MEMORY;
  importer->source = copy;
  importer->position = copy;
  const int32_t result = textBegin(importer);
  if (result < 0) {
    shPoolFree(importer->heap, copy);
    importer->source = nullptr;
  }
  return result;
}

int32_t clipboardEnd(BgrImporter* importer) {
  textEnd(importer);
  shPoolFree(importer->heap, const_cast<char*>(importer->source));
  importer->source = nullptr;
  return 0;
}

// ---- Filter libraries ----

// Loads the filter library for `fileName` and takes its four routines:
// 0, or BGR_IMPORT_NO_FILTER with nothing left loaded.
int32_t loadFilter(const char* fileName, BgrImporter* importer) {
  char name[13];
  if (!fileName || !bgrImportFilterName(fileName, name)) return BGR_IMPORT_NO_FILTER;
  const HINSTANCE library = LoadFilterLibrary(name);
  if (library < kFirstLibraryHandle) return BGR_IMPORT_NO_FILTER;
  auto routine = [&](const char* exportName) {
    return reinterpret_cast<BgrImportRoutine>(reinterpret_cast<void (*)()>(GetProcAddress(library, exportName)));
  };
  importer->begin = routine(BGR_IMPORT_BEGIN_EXPORT);
  importer->getItem = routine(BGR_IMPORT_GET_ITEM_EXPORT);
  importer->nextRow = routine(BGR_IMPORT_NEXT_ROW_EXPORT);
  importer->end = routine(BGR_IMPORT_END_EXPORT);
  if (!importer->begin || !importer->getItem || !importer->nextRow || !importer->end) {
    FreeLibrary(library);
    return BGR_IMPORT_NO_FILTER;
  }
  importer->library = library;
  return 0;
}

void unloadFilter(BgrImporter* importer) {
  if (importer->library) FreeLibrary(importer->library);
  importer->library = 0;
}

// ---- Reading the rows ----

struct ImportRow {
  std::string series;
  std::string category;
  std::string value;
};

// Reads the next item into `out` (null: discarded) and frees the pool
// text: the routine's answer; a routine that answers 0 without an item
// counts as a short row.
int32_t readItem(BgrImporter* importer, std::string* out) {
  importer->item = nullptr;
  int32_t result = importer->getItem(importer);
  if (result == 0 && !importer->item) result = BGR_IMPORT_SHORT_ROW;
  if (importer->item) {
    if (out && result == 0) out->assign(importer->item);
    shPoolFree(importer->heap, importer->item);
    importer->item = nullptr;
  }
  return result;
}

// Reads rows until the end of the data, the end-of-file mark or the row
// limit: 0, or the first failing routine's answer. May throw bad_alloc.
int32_t readRows(BgrImporter* importer, std::vector<ImportRow>* rows) {
  const auto limit = static_cast<std::size_t>(importer->lastRow - importer->firstRow + 1);
  while (rows->size() < limit) {
    int32_t result = 0;
    for (int16_t n = 1; n < importer->startColumn && result == 0; ++n) result = readItem(importer, nullptr);
    ImportRow row;
    if (result == 0) result = readItem(importer, &row.series);
    if (result != 0) return result;
    if (!row.series.empty() && row.series[0] == kEndOfFileMark) return 0;
    if (row.series.size() > kSeriesNameLength) row.series.resize(kSeriesNameLength);
    result = readItem(importer, &row.category);
    if (result == 0) result = readItem(importer, &row.value);
    if (result != 0) return result;
    rows->push_back(std::move(row));
    result = importer->nextRow(importer);
    if (result == kEndOfData) return 0;
    if (result != 0) return result;
  }
  return 0;
}

// Runs the routines from begin to end, the rows into `rows`, and unloads a
// filter library: 0 when every row was read, else the failing answer. A
// begin that refuses with a negative answer is not ended.
int32_t runRoutines(BgrImporter* importer, std::vector<ImportRow>* rows) {
  int32_t result = importer->begin(importer);
  if (result < 0) {
    unloadFilter(importer);
    return result;
  }
  if (result == 0) {
    try {
      result = readRows(importer, rows);
    } catch (const std::bad_alloc&) {
      result = BGR_IMPORT_NO_MEMORY;
    }
  }
  importer->end(importer);
  unloadFilter(importer);
  return result;
}

// ---- Adding the rows ----

int32_t addRow(const ImportRow& row, BgrGraph* graph) {
  int32_t n = bgrFindSeries(row.series.c_str(), graph);
  if (n < 1) n = bgrAddSeries(row.series.c_str(), 0, graph);
  BgrSeries* series = n >= 1 ? bgrGraphSeries(n, graph) : nullptr;
  if (!series) return BGR_IMPORT_NOT_ADDED;
  BgrValue* x = nullptr;
  BgrValue* y = nullptr;
  if (bgrValueFromText(series, series->textPart, row.category.c_str(), &x, graph->categoryAxis->dataType) != 0) {
    return BGR_IMPORT_NO_ROW;
  }
  if (bgrValueFromText(series, series->textPart, row.value.c_str(), &y, graph->valuesAxis->dataType) != 0) {
    bgrDeleteObject(x);
    return BGR_IMPORT_NO_ROW;
  }
  if (!bgrAcceptAxisType(BGR_AXIS_CATEGORY, x->type(), graph) || !bgrAcceptAxisType(BGR_AXIS_VALUES, y->type(), graph)) {
    bgrDeleteObject(x);
    bgrDeleteObject(y);
    return BGR_IMPORT_NO_ROW;
  }
  return bgrAddDataPoint(series, 0, x, y) < 0 ? BGR_IMPORT_NOT_ADDED : 0;
}

// The rows' points: their count, or the first row's failure.
int32_t addRows(const std::vector<ImportRow>& rows, BgrGraph* graph) {
  int32_t count = 0;
  for (const ImportRow& row : rows) {
    const int32_t result = addRow(row, graph);
    if (result < 0) return result;
    ++count;
  }
  return count;
}

// A row may fail only after earlier ones changed the graph (a new series,
// an axis type switched with its data reset), so the rows go onto a copy
// first and onto the graph only when the copy took them all.
int32_t applyRows(const std::vector<ImportRow>& rows, BgrGraph* graph) {
  if (rows.empty()) return 0;
  BgrGraph* trial = bgrGraphCopy(graph, nullptr, nullptr);
  if (!trial) return BGR_IMPORT_NO_MEMORY;
  const int32_t tried = addRows(rows, trial);
  bgrDestroyGraph(trial);
  if (tried < 0) return tried;
  const int32_t count = addRows(rows, graph);
  if (count > 0) bgrMarkChanged(graph);
  return count;
}

}  // namespace

bool bgrImportFilterName(const char* fileName, char* out) {
  const char* base = fileName;
  for (const char* at = fileName; *at; ++at) {
    if (*at == '\\' || *at == '/' || *at == ':') base = at + 1;
  }
  const char* dot = std::strchr(base, '.');
  if (!dot) return false;
  const std::string extension = dot + 1;
  if (extension.empty() || extension.size() > 2) return false;
  std::string lower;
  for (char c : extension) {
    if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7F) return false;
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::snprintf(out, 13, "zti%s60w.dll", lower.c_str());
  return true;
}

int32_t bgrImportGraphData(BgrImportRequest* request, BgrGraph* graph) {
  if (!request || !graph) return BGR_IMPORT_NOT_ADDED;
  request->endColumn = 0;
  request->baseColumn = 1;
  BgrImporter importer{};
  importer.version = BGR_IMPORTER_VERSION;
  importer.size = sizeof importer;
  importer.heap = graph->heap;
  importer.ownerTag = graph->ownerTag;
  importer.source = request->source;
  importer.sourceKind = request->sourceKind;
  importer.firstRow = request->firstRow;
  importer.lastRow = request->lastRow > 0 ? request->lastRow : kNoRowLimit;
  importer.baseColumn = std::max<int16_t>(request->baseColumn, 1);
  importer.startColumn = std::max<int16_t>(request->startColumn, 1);
  const int32_t lastItem = importer.startColumn - importer.baseColumn + kItemsPerRow;
  importer.endColumn = request->endColumn < 1 || request->endColumn >= lastItem ? static_cast<int16_t>(lastItem - 1)
                                                                                : request->endColumn;
  importer.window = graph->window;
  importer.textBegin = textBegin;
  importer.textGetItem = textGetItem;
  importer.textNextRow = textNextRow;
  importer.textEnd = textEnd;
  importer.allocItem = poolItem;
  if (importer.endColumn < importer.startColumn || importer.firstRow > importer.lastRow) return BGR_IMPORT_BAD_RANGE;

  importer.getItem = textGetItem;
  importer.nextRow = textNextRow;
  std::string nativeSource;
  switch (importer.sourceKind) {
    case BGR_IMPORT_CLIPBOARD:
      importer.begin = clipboardBegin;
      importer.end = clipboardEnd;
      break;
    case BGR_IMPORT_TEXT:
      if (!importer.source) return BGR_IMPORT_NO_ROW;
      importer.begin = textBegin;
      importer.end = textEnd;
      importer.position = importer.source;
      break;
    case BGR_IMPORT_FILTER: {
      if (loadFilter(request->source, &importer) != 0) return BGR_IMPORT_NO_FILTER;
      nativeSource = nativePath(request->source);
      importer.source = nativeSource.c_str();
      break;
    }
    default: return BGR_IMPORT_NOT_ADDED;
  }
  std::vector<ImportRow> rows;
  const int32_t result = runRoutines(&importer, &rows);
  if (result != 0) return result;
  return applyRows(rows, graph);
}
