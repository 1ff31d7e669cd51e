// The HTML export test fixture.
#include "files/save_as/html/tests/html_fixture.h"

#include "files/save_as/html/html_export.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Reads a page from the file named by argv[1] and prints its table.
constexpr const char* kParser = R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.tags, self.title, self.where = [], None, [], "", None
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == "tr":
            self.close_cell(); self.rows.append([])
        elif tag in ("td", "th"):
            self.close_cell()
            self.cell = [tag + "".join(" %s=%s" % (k, v) for k, v in attrs), ""]
        elif tag == "title":
            self.where = "title"
    def handle_endtag(self, tag):
        if tag == "table": self.close_cell()
        if tag == "title": self.where = None
    def handle_data(self, data):
        if self.where == "title": self.title += data
        elif self.cell is not None: self.cell[1] += data.strip("\r\n")
    def close_cell(self):
        if self.cell is not None and self.rows: self.rows[-1].append(self.cell[0] + ":" + self.cell[1])
        self.cell = None
p = P()
p.feed(open(sys.argv[1], encoding="cp1252").read())
p.close()
for row in p.rows: print("|".join(row))
print("title:" + p.title)
print("elements:" + " ".join(p.tags))
)PY";

}  // namespace

// Column order matters here: the tests' columnObject calls use id 1 for name and 2 for qty, and
// control fills its cells in the same order.
const char* const kNameQtyTable =
    "table(column=(type=char(40) name=name dbname=\"t.name\") column=(type=number name=qty dbname=\"t.qty\"))\r\n";

namespace {

// Begins with a space because place appends it straight after the closing quote of the width. The
// colour 16777215 is 0xFFFFFF, white.
constexpr const char* kFont = " font.face=\"Arial\" font.height=\"-10\" font.family=\"2\" background.color=\"16777215\"";

// An object from place runs from y 2 to 18, so it fits inside these 20 pixel bands.
constexpr const char* kBands = "header(height=20)\r\ndetail(height=20)\r\nsummary(height=20)\r\n";

}  // namespace

// The result starts with a space and ends without one, so callers can put it right after "text("
// or an id. For ("detail", 110, 60) it begins band=detail x="110" and gives width="60".
std::string place(const char* band, int x, int width) {
  return std::string(" band=") + band + " x=\"" + std::to_string(x) + "\" y=\"2\" height=\"16\" width=\"" +
         std::to_string(width) + "\"" + kFont;
}

// The text goes between the quotes unescaped, so a double quote in it would end the attribute
// early. A nonempty extra has to bring its own leading space.
std::string textObject(const char* band, int x, int width, const std::string& text, const std::string& extra) {
  return "text(" + place(band, x, width) + " text=\"" + text + "\"" + extra + ")\r\n";
}

std::string columnObject(int id, int x, int width, const std::string& extra) {
  return "column(id=" + std::to_string(id) + place("detail", x, width) + extra + ")\r\n";
}

std::string freeformSource() { return std::string("gridform(units=1 processing=0)\r\n") + kBands + kNameQtyTable; }

// The settings follow "processing=1" directly, so they must start with a space. Apart from them,
// only processing=1 in place of 0 sets this source apart from freeformSource.
std::string gridSource(const std::string& settings) {
  return "gridform(units=1 processing=1" + settings + ")\r\n" + kBands + kNameQtyTable;
}

// Returns null when the source does not compile, so tests check the result before using it. The
// rows are added before the report gets its window.
ReportObject* HtmlExportTest::control(const std::string& source,
                                      const std::vector<std::pair<std::string, double>>& rows) {
  ReportObject* report = compiled(release6(source));
  if (report == nullptr) return nullptr;
  for (const auto& [name, qty] : rows) addRow(report, {text(report, name), number(report, qty)});
  return inControlWindow(report, 400, 200);
}

std::pair<std::string, std::string> HtmlExportTest::exported(ReportObject* report) {
  TextBuffer style{nullptr, 0, 0};
  TextBuffer table{nullptr, 0, 0};
  gfExportHtml(report, report->heap, report->allocTag, &style, &table);
  // Both texts are copied into strings before the buffers go back to the report's heap. A buffer
  // left null becomes an empty string.
  std::pair<std::string, std::string> texts{style.text != nullptr ? style.text : "",
                                            table.text != nullptr ? table.text : ""};
  shPoolFree(report->heap, style.text);
  shPoolFree(report->heap, table.text);
  return texts;
}

std::string HtmlExportTest::page(ReportObject* report) {
  const auto [style, table] = exported(report);
  return style + table;
}

// The page and the script live in a temporary directory that lasts until runProgram has returned.
// The script decodes the page as cp1252, so bytes above 127 are read in that code page, not as
// UTF-8.
std::optional<std::string> parsedTable(const std::string& html) {
  TemporaryDirectory directory;
  directory.write("page.htm", html);
  directory.write("parse.py", kParser);
  return runProgram("python3 '" + directory.file("parse.py") + "' '" + directory.file("page.htm") + "'");
}
