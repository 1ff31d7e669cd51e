// The displayed-text export: the HTML export's freeform walk and cell
// texts, written as quoted, separated texts into a file that replaces its
// target only when every byte was written.
#include "files/save_as/displayed_text/displayed_text.h"

#include <cstring>
#include <string>

#include "files/control_calls.h"
#include "files/save_as/export_writer.h"
#include "files/save_as/html/export_cell_text.h"
#include "files/save_as/html/layout_spans.h"
#include "files/save_as/html/row_walk.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Each matrix handed over by the freeform walk becomes lines of text: a row's objects are turned
// into pieces, joined into one string and written in a single call. A failed write makes the
// matrix writer return false, which goes back through the walk to the save function. That function
// owns the writer and a pool tag, finishes the file according to the outcome, and frees both
// before it returns.
bool isEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// `text` with every occurrence of `quote` written twice.
std::string doubledQuotes(const char* text, const char* quote) {
  // Matches are taken from left to right without overlap, and a quote may be longer than one
  // character. With the quote " the text a"b becomes a""b. The quote must not be empty: it would
  // match everywhere without moving on, and the loop would not end. pieceOf returns early in that
  // case.
  std::string result;
  const std::size_t quoteLength = std::strlen(quote);
  for (const char* at = text; *at != '\0';) {
    if (std::strncmp(at, quote, quoteLength) == 0) {
      result.append(quote, quoteLength).append(quote, quoteLength);
      at += quoteLength;
    } else {
      result += *at++;
    }
  }
  return result;
}

std::string pieceOf(const char* text, const DisplayedTextPieces& pieces) {
  // Without a quote the text goes out unchanged, even if it contains the separator. The separator
  // follows each piece, the last of a row included, so a and b with a comma give a,b, before the
  // line end.
  if (isEmpty(pieces.quote)) return std::string(text) + (isEmpty(pieces.separator) ? "" : pieces.separator);
  std::string piece = pieces.quote;
  piece += doubledQuotes(text, pieces.quote);
  piece += pieces.quote;
  if (!isEmpty(pieces.separator)) piece += pieces.separator;
  return piece;
}

bool write(ExportWriter* writer, const std::string& bytes) {
  // A row without objects and without a line end gives no bytes; that counts as success and the
  // writer is not called.
  return bytes.empty() || gfExportWrite(writer, bytes.data(), static_cast<uint32_t>(bytes.size())) != 0;
}

}  // namespace

void gfTextObjectText(ReportObject* report, ObjectRecord* object, char* buffer, int size) {
  gfHtmlObjectText(report, object, buffer, size);
}

bool gfDisplayedTextLayout(ReportObject* report) { return gfExportTakesFreeform(report); }

bool gfDisplayedTextWriteMatrix(ReportObject* report, ExportWriter* writer, const BandMatrix& matrix,
                                const DisplayedTextPieces& pieces) {
  // One buffer serves all cells. It is read back through c_str, so what a longer earlier text left
  // behind the terminator is not picked up.
  std::string text(static_cast<std::size_t>(gfExportItemTextSize(report)), '\0');
  for (int32_t row = 0; row < matrix.rows; ++row) {
    std::string line;
    for (int16_t column = 0; column < matrix.columns; ++column) {
      ObjectRecord* object = matrix.at(row, column);
      // An empty position adds neither text nor separator, so objects in columns 0 and 2 give two
      // adjacent pieces, and a piece's place in the line does not tell its column.
      if (object == nullptr) continue;
      gfTextObjectText(report, object, text.data(), static_cast<int>(text.size()));
      line += pieceOf(text.c_str(), pieces);
    }
    if (pieces.lineEnd != nullptr) line += pieces.lineEnd;
    if (!write(writer, line)) return false;
  }
  return true;
}

bool gfDisplayedTextFreeform(ReportObject* report, ExportWriter* writer, const DisplayedTextPieces& pieces) {
  return gfExportWalkFreeform(report, [&](const BandMatrix& matrix, bool) {
    return gfDisplayedTextWriteMatrix(report, writer, matrix, pieces);
  });
}

int saveAsDisplayedText(HWND window, const char* fileName, const char* separator, const char* quote,
                        const char* lineEnd) {
  ReportObject* report = filesControlCalls().reportOfWindow(window);
  if (report == nullptr) return DISPLAYED_TEXT_NOT_A_CONTROL;
  if (isEmpty(fileName) || !gfDisplayedTextLayout(report)) return DISPLAYED_TEXT_FAILED;
  const AllocMark tag = shPoolNewTag(report->heap);
  ExportWriter* writer = gfTextWriter(report->heap, tag, fileName, 0, 0, 0);
  int result = DISPLAYED_TEXT_FAILED;
  if (writer != nullptr) {
    const bool written = gfDisplayedTextFreeform(report, writer, {separator, quote, lineEnd});
    // Finish is called first in the condition so that it also runs after a failed walk, with
    // written telling it the outcome. The result is 1 only if both succeeded.
    if (gfTextWriterFinish(writer, written) != 0 && written) result = 1;
    gfTextWriterFree(writer);
  }
  // The tag was made before the writer, so it is released here even when no writer could be
  // opened, and after the writer that was created under it.
  shPoolFreeTag(report->heap, tag);
  return result;
}
