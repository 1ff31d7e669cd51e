// The graph data import filter for comma-separated text, ztics60w.so, loaded
// for files whose extension is "cs". It reads the file named in the
// importer whole and splits it into rows and fields as RFC 4180 has it
// (fields in double quotes may hold commas, line ends and doubled quotes);
// rows end in CR LF or a bare LF.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "bgraph/api/import_filter.h"

namespace {

constexpr int32_t kRefused = -1;
constexpr int32_t kNoItem = -2;
constexpr int32_t kEndOfData = -1;
constexpr int32_t kNoMemory = -5;

struct CsvState {
  std::vector<std::vector<std::string>> rows;
  std::size_t row = 0;
  std::size_t field = 0;
};

bool readFile(const char* path, std::string* out) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out->append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// The rows of `text`; a last line without line end is a row too.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool rowStarted = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        ++at;
      } else {
        quoted = false;
      }
      continue;
    }
    rowStarted = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      if (c == '\r') ++at;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      rowStarted = false;
    } else {
      field += c;
    }
  }
  if (rowStarted) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

CsvState* stateOf(BgrImporter* importer) { return static_cast<CsvState*>(importer->filterState); }

}  // namespace

extern "C" {

// Opens the file and positions at firstRow: 0; -1 for a record of another
// version, a file that cannot be read or no row at firstRow; -5 without
// memory. Nothing is kept after a refusal.
__attribute__((visibility("default"))) int32_t import_begin(BgrImporter* importer) {
  if (!importer || importer->version != BGR_IMPORTER_VERSION || importer->size < sizeof(BgrImporter) ||
      !importer->source || !importer->allocItem) {
    return kRefused;
  }
  try {
    std::string text;
    if (!readFile(importer->source, &text)) return kRefused;
    auto* state = new CsvState{parseCsv(text)};
    state->row = importer->firstRow > 1 ? static_cast<std::size_t>(importer->firstRow - 1) : 0;
    if (state->row >= state->rows.size()) {
      delete state;
      return kRefused;
    }
    importer->filterState = state;
    return 0;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

// The current row's next field into the importer's item: 0; -2 when the
// row has no more fields; -5 without memory.
__attribute__((visibility("default"))) int32_t import_get_item(BgrImporter* importer) {
  CsvState* state = stateOf(importer);
  if (!state || state->row >= state->rows.size()) return kNoItem;
  const std::vector<std::string>& row = state->rows[state->row];
  if (state->field >= row.size()) return kNoItem;
  const std::string& field = row[state->field++];
  importer->item = importer->allocItem(importer, field.data(), field.size());
  return importer->item ? 0 : kNoMemory;
}

// 0 when the next row is ready, -1 at the end of the data.
__attribute__((visibility("default"))) int32_t import_next_row(BgrImporter* importer) {
  CsvState* state = stateOf(importer);
  if (!state) return kEndOfData;
  ++state->row;
  state->field = 0;
  return state->row < state->rows.size() ? 0 : kEndOfData;
}

__attribute__((visibility("default"))) int32_t import_end(BgrImporter* importer) {
  delete stateOf(importer);
  importer->filterState = nullptr;
  return 0;
}
}
