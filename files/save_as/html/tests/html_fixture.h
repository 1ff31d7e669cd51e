// HTML and displayed-text exports in tests: reports compiled from source in
// a control window of their own, at 96 dots per inch and in pixel units so
// that positions are exact, with rows of names and quantities; the two
// export texts as strings; and the table a real HTML parser (Python's
// html.parser) reads from a page.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/save_as/tests/save_as_fixture.h"

class HtmlExportTest : public SaveAsTest {
 protected:
  // `source` (after "release 6;") compiled into a control window, with one
  // row per name and quantity of a char(40) and a number column.
  ReportObject* control(const std::string& source, const std::vector<std::pair<std::string, double>>& rows = {});

  // The style text and the table text of gfExportHtml.
  std::pair<std::string, std::string> exported(ReportObject* report);

  // Both texts as one page, as Save-As writes them.
  std::string page(ReportObject* report);
};

// What Python's html.parser reads from `html`: one line per table row,
// its cells separated by "|", each cell "tag[ attribute=value...]:text";
// then a line "title:..." and a line "elements:" with every start tag seen
// in order. nullopt when Python fails.
std::optional<std::string> parsedTable(const std::string& html);

// A table statement of a char(40) column "name" and a number column "qty".
extern const char* const kNameQtyTable;

// Report source pieces, in pixels: the position attributes of an object in
// `band` (16 pixels high at y 2) with a 10-point Arial on white; a text
// object; a column object of the detail band; a freeform report (header,
// detail and summary 20 pixels high) and a grid report with `settings` in
// its gridform statement, each with the name and quantity table.
std::string place(const char* band, int x, int width);
std::string textObject(const char* band, int x, int width, const std::string& text, const std::string& extra = "");
std::string columnObject(int id, int x, int width, const std::string& extra = "");
std::string freeformSource();
std::string gridSource(const std::string& settings);
