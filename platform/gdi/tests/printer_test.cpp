// Printing: the default printer from WIN.INI, a job run through the
// escapes, one PDF of vector pages whose text is text in embedded fonts and
// which show what the raster printer's PNG pages show, aborts, DEVMODEs and
// the driver module.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/fault_points.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/printer_setup_dialog.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/printed_pdf.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/settings_directory.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"

namespace fs = std::filesystem;

namespace {

// Each test runs against its own scratch folder and a private WIN.INI. The printer settings behind
// printerSetup() are shared by the whole process, so SetUp copies them and TearDown puts them
// back, however a test has changed them.
class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart. Tests in one process share
    // the path one after another, so leftovers are removed before the folder is made anew.
    root = fs::temp_directory_path() / ("gdi_printer_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    // This comes before a test installs or reads a default printer, so the user's own settings are
    // not touched. The output of port LPT1: also lands below this folder, in "printer".
    setSettingsDirectory(root.string());
    // The copy is taken before the next two lines change the settings; taken later, it would carry
    // the test values into the next test.
    saved = printerSetup();
    printerSetup().dpi = 100;  // small pages keep the tests quick
    // Many tests compare the PDF with the PNG pages or look for PNG files, so the pictures are
    // switched on here; PngPagesOnlyWhenAsked switches them off again.
    printerSetup().pagePictures = true;
  }
  void TearDown() override {
    printerSetup() = saved;
    setSettingsDirectory("");
    fs::remove_all(root);
  }

  // The default printer as WIN.INI names it.
  HDC defaultPrinterDC(const DEVMODE* mode = nullptr) {
    // Gives 0 when WIN.INI names no printer, the same answer a refused CreateDC gives, so callers
    // check one value. With a null mode the DC follows printerSetup().
    PrinterName name;
    if (!readDefaultPrinter(&name)) return 0;
    return CreateDC(name.driver.c_str(), name.device.c_str(), name.port.c_str(), mode);
  }

  fs::path root;
  PrinterSetup saved;
};

// Asks pdfinfo for the page count and gives -1 when the command cannot be started or prints no
// "Pages:" line, so a failure is never mistaken for a count.
int pdfPages(const fs::path& pdf) {
  // pdfinfo pads its columns: "Pages:          2" is squeezed to "Pages: 2" and the second field,
  // 2, is kept. The quotes hold together a file name with blanks, such as "Quarterly report.pdf".
  std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null | grep '^Pages:' | tr -s ' ' | cut -d' ' -f2";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[32] = {};
  if (!pipe) return -1;
  // The result is noted before pclose; fgets gives null when grep let no line through.
  bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  return read ? std::atoi(buffer) : -1;
}

TEST_F(Printing, TwoPageDocumentGivesTwoPngPagesAndOnePdf) {
  // The port is a folder, so the files inside it take their names from the document: "Quarterly
  // report-1.png" and "Quarterly report.pdf".
  ASSERT_TRUE(installDefaultPrinter((root / "out").string().append("/").c_str()));
  HDC printer = defaultPrinterDC();
  ASSERT_NE(printer, 0);
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 100);
  const char* name = "Quarterly report";
  // STARTDOC takes the length of the name in its count argument.
  ASSERT_GT(Escape(printer, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
  SelectObject(printer, GetStockObject(BLACK_BRUSH));
  // Covers (50, 50) on the first page and leaves (250, 250) white; the second page does the
  // reverse, so a page that kept the other's drawing would fail the pixel checks.
  Rectangle(printer, 0, 0, 100, 100);
  EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  // The second page through banding: one band for the page, then an empty one.
  RECT band{};
  // The first NEXTBAND of a page hands out the whole printable area as one band. Drawing follows,
  // and the next call answers with an empty band and finishes the page, so this page needs no
  // NEWFRAME.
  ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_EQ(band.right, GetDeviceCaps(printer, HORZRES));
  Ellipse(printer, 200, 200, 300, 300);
  ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_EQ(band.right - band.left, 0);
  // Ends the document after one page finished by NEWFRAME and one by NEXTBAND; the count of 2
  // below shows that neither way adds an extra page.
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  auto first = readSurfacePng((root / "out" / "Quarterly report-1.png").string());
  auto second = readSurfacePng((root / "out" / "Quarterly report-2.png").string());
  ASSERT_TRUE(first && second);
  // Surfaces are read as row(y)[x], the reverse of the x, y order of GetPixel.
  EXPECT_EQ(first->row(50)[50], RGB(0, 0, 0));
  EXPECT_EQ(first->row(250)[250], RGB(255, 255, 255));
  EXPECT_EQ(second->row(250)[250], RGB(0, 0, 0));
  EXPECT_EQ(second->row(50)[50], RGB(255, 255, 255)) << "each page starts blank";
  fs::path pdf = root / "out" / "Quarterly report.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  // The skip stands after the file and pixel checks, so those still run where pdfinfo is missing.
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdfinfo (Debian package poppler-utils) is not installed: the PDF's page count is not checked";
  EXPECT_EQ(pdfPages(pdf), 2);
}

// The text pdftotext finds on one page, in reading order, blanks and line
// ends squeezed to single blanks.
std::string pageText(const fs::path& pdf, int page) {
  // Giving the same number as first and last page limits the output to that page, and the final
  // "-" sends it to standard output.
  std::string text = commandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                             pdf.string() + "' - 2>/dev/null");
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// A word as pdftotext -bbox places it: points from the paper's top-left.
struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

std::vector<Word> pageWords(const fs::path& pdf, int page) {
  std::string html = commandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                             pdf.string() + "' - 2>/dev/null");
  // Four captures for the box and one for the word. The numbers allow no sign, so a word with a
  // negative coordinate is not listed.
  std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::vector<Word> words;
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  return words;
}

// The printer DC's page as it stands, pixel by pixel.
std::vector<COLORREF> pageRaster(HDC printer) {
  // Pixels are collected row by row from the top left, the order in which surfacePixels lists a
  // PNG, so the two vectors compare directly. It has to run before NEWFRAME, because the next page
  // starts blank.
  std::vector<COLORREF> pixels;
  for (int y = 0; y < GetDeviceCaps(printer, VERTRES); ++y)
    for (int x = 0; x < GetDeviceCaps(printer, HORZRES); ++x) pixels.push_back(GetPixel(printer, x, y));
  return pixels;
}

std::vector<COLORREF> surfacePixels(const Surface& surface) {
  // Copies the pixels into the vector type pageRaster returns, so that == compares size and
  // content together.
  return std::vector<COLORREF>(surface.pixels.begin(), surface.pixels.end());
}

// Every font of the PDF is embedded as a subset and none is a Type 3 font
// of drawn glyphs.
void expectEmbeddedFonts(const fs::path& pdf) {
  std::string fonts = pdfFontLines(pdf);
  // The tests ask for faces such as Arial and the PDF must list a Liberation face. This check also
  // catches an empty listing, for which the loop below would pass without testing anything.
  EXPECT_NE(fonts.find("Liberation"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << fonts;
  // Each line of the listing has to carry three "yes" marks in a row, so the listing must come
  // without column headings.
  std::regex line("[^\\n]*\\n");
  for (std::sregex_iterator it(fonts.begin(), fonts.end(), line), end; it != end; ++it)
    EXPECT_TRUE(std::regex_search(it->str(), std::regex(" yes +yes +yes "))) << "embedded as a subset: " << it->str();
}

// A run drawn on the test pages and where its words must be found.
struct DrawnRun {
  // Counted from 1, like the pages in the PNG names and in the poppler options.
  int page;
  int x, y;              // logical (and device) position of the run's top-left
  std::string text;      // as drawn, in Windows-1252
  std::string expected;  // as pdftotext gives it, in UTF-8
};

// Text drawn on a printer DC: each run as text in its embedded font on its
// page where it was drawn, the PNG pages exactly the drawn rasters, and the
// PDF's pages showing them (colour, grey, and black and white).
TEST_F(Printing, PdfPagesCarryTheDrawnTextInEmbeddedFontsAndShowThePngPages) {
  // Asked before anything is printed, since nearly the whole test rests on reading the PDF back.
  if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
  // Paper sizes are in tenths of a millimetre: 1524 is 152.4 mm or 6 inches, so 600 pixels at 100
  // dpi, less a border of 25 on either side.
  printerSetup().paperWidth = 1524;  // 6 × 4 inches: 550 × 350 pixels inside the border
  printerSetup().paperLength = 1016;
  // The runs hold parentheses and backslashes, which have a meaning of their own in PDF strings,
  // and é and €, which lie outside ASCII. "\x80" and "12" are separate literals because a hex
  // escape would swallow the digits. Runs of one page stand from top to bottom, since the search
  // below only moves forward.
  const std::vector<DrawnRun> runs = {
      {1, 20, 20, "Total (net) \\ 5", "Total (net) \\ 5"},
      {1, 20, 70, "Caf\xE9 costs \x80" "12", "Caf\u00E9 costs \u20AC12"},
      {1, 300, 120, "((unbalanced\\", "((unbalanced\\"},
      {2, 40, 200, "Second page", "Second page"},
  };
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    DEVMODE mode{};
    // dmFields tells which members of the DEVMODE count; without DM_COLOR the colour choice below
    // would not be marked as given.
    mode.dmFields = DM_COLOR;
    mode.dmColor = monochrome ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    // Both passes print a document called "Text", so each gets a folder of its own.
    fs::path out = root / (monochrome ? "mono" : "colour");
    fs::create_directories(out);
    HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (out.string() + "/").c_str(), &mode);
    ASSERT_NE(printer, 0);
    // A negative height asks for a character height of 30 pixels; a positive one would include the
    // internal leading.
    HFONT font = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ previous = SelectObject(printer, font);
    TEXTMETRIC metrics{};
    // Read with the font selected: the ascent later turns the top of a run into its baseline, and
    // the descent gives the bottom of the word's box.
    GetTextMetrics(printer, &metrics);
    ASSERT_GT(Escape(printer, STARTDOC, 4, "Text", nullptr), 0);
    std::vector<std::vector<COLORREF>> rasters;
    // The font is selected once, before the first page, so the second page also tests that
    // NEWFRAME leaves it selected.
    for (int page = 1; page <= 2; ++page) {
      for (const DrawnRun& run : runs)
        if (run.page == page) TextOut(printer, run.x, run.y, run.text.c_str(), static_cast<int>(run.text.size()));
      // A grey page and a coloured one: the picture takes each sample form.
      HBRUSH paint = CreateSolidBrush(page == 1 ? RGB(128, 128, 128) : RGB(200, 30, 60));
      RECT patch{400, 250, 500, 330};
      FillRect(printer, &patch, paint);
      DeleteObject(paint);
      // The page is read while it is still on the DC, and is later compared with the PNG that
      // NEWFRAME writes.
      rasters.push_back(pageRaster(printer));
      ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    }
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    POINT offset{};
    // The offset is the unprintable border between the paper's corner and the DC's origin. Poppler
    // measures from the paper, drawing calls from the origin, so each expected position below adds
    // it.
    Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
    fs::path pdf = out / "Text.pdf";
    for (int page = 1; page <= 2; ++page) {
      SCOPED_TRACE(page);
      auto png = readSurfacePng((out / ("Text-" + std::to_string(page) + ".png")).string());
      ASSERT_TRUE(png);
      EXPECT_TRUE(surfacePixels(*png) == rasters[page - 1]) << "the PNG is the page as drawn";
      // First the PNG is tied to the drawing, then the PDF page to the PNG, so a failure tells
      // which of the two outputs went wrong. The 100 is the printer's dpi from SetUp.
      expectPdfPageShowsRaster(pdf, page, *png, offset, 100, 50, monochrome ? "text-mono" : "text-colour");

      std::string text = pageText(pdf, page);
      // Where the next search starts; moving it past each match also checks that the runs come in
      // the order they are listed.
      std::size_t from = 0;
      std::vector<Word> words = pageWords(pdf, page);
      for (const DrawnRun& run : runs) {
        SCOPED_TRACE(run.expected);
        std::size_t at = text.find(run.expected, from);
        // A run of the other page must not occur anywhere in this page's text, so this search
        // starts at the beginning and not at the last match.
        if (run.page != page) {
          EXPECT_EQ(text.find(run.expected), std::string::npos) << "only on its own page";
          continue;
        }
        ASSERT_NE(at, std::string::npos) << text;
        // The length counts UTF-8 bytes, as the page text does.
        from = at + run.expected.size();
        // The run's first and last words where their glyphs were drawn, in
        // points from the paper's corner.
        std::string first = run.expected.substr(0, run.expected.find(' '));
        // For a run without a blank, rfind gives npos and adding 1 wraps it to 0, so the last word
        // is the whole run. "((unbalanced\" is thus first and last word at once, and lastLeft
        // comes out equal to left.
        std::string last = run.expected.substr(run.expected.rfind(' ') + 1);
        // The last word is also cut from the Windows-1252 text, because GetTextExtent measures the
        // bytes that were drawn; in UTF-8 the euro sign would count as three characters.
        std::string lastDrawn = run.text.substr(run.text.rfind(' ') + 1);
        // A point is 1/72 inch and a pixel here 1/100 inch, so one pixel is 0.72 points. A run at
        // x = 20 behind a border of 25 starts at 45 * 0.72 = 32.4 points.
        double left = (offset.x + run.x) * 0.72;
        // GetTextExtent packs the width into the low word and the height into the high one.
        double right = (offset.x + run.x + LOWORD(GetTextExtent(printer, run.text.c_str(), static_cast<int>(run.text.size())))) * 0.72;
        double lastLeft = right - LOWORD(GetTextExtent(printer, lastDrawn.c_str(), static_cast<int>(lastDrawn.size()))) * 0.72;
        // TextOut places the top of the character cell at y by default, so the baseline lies one
        // ascent lower.
        double baseline = (offset.y + run.y + metrics.tmAscent) * 0.72;
        // A coarse search within 10 points, which picks the right word when the same text stands
        // elsewhere on the page; the close comparisons follow below. Without a match it gives an
        // empty word, which the two asserts catch.
        auto word = [&](const std::string& wanted, double x) {
          for (const Word& found : words)
            if (found.text == wanted && std::abs(found.yMax - baseline) < 10 && std::abs(found.xMin - x) < 10) return found;
          return Word{0, 0, 0, 0, ""};
        };
        Word head = word(first, left), tail = word(last, lastLeft);
        ASSERT_FALSE(head.text.empty());
        ASSERT_FALSE(tail.text.empty());
        // Within a printer pixel (0.72 points at 100 dpi) of where it was drawn.
        EXPECT_NEAR(head.xMin, left, 0.72);
        EXPECT_NEAR(tail.xMin, lastLeft, 0.72);
        EXPECT_NEAR(tail.xMax, right, 0.72) << "the run spans the drawn width";
        // The word's box should end one descent below the baseline. The tolerance is wider than a
        // pixel, unlike that of the horizontal checks.
        EXPECT_NEAR(head.yMax, baseline + metrics.tmDescent * 0.72, 2.0);
        // The box must reach at least 60 percent of the ascent above the baseline, which rules out
        // text placed correctly but far too small.
        EXPECT_LT(head.yMin, baseline - metrics.tmAscent * 0.72 * 0.6);
      }
    }
    expectEmbeddedFonts(pdf);
    // The old font goes back first, because a GDI object must not be deleted while it is selected
    // into a DC.
    SelectObject(printer, previous);
    DeleteObject(font);
    DeleteDC(printer);
  }
}

// The first word on the page that reads `text` (any text when empty), with
// its left edge near `x` points when x is given; an empty word when there is
// none.
Word findWord(const std::vector<Word>& words, const std::string& text, double x = -1) {
  // A negative x stands for "anywhere", and an empty text for "any word". The first match in the
  // order of the list wins, so a caller with neither condition gets the page's first word.
  for (const Word& word : words)
    if ((text.empty() || word.text == text) && (x < 0 || std::abs(word.xMin - x) < 10)) return word;
  return Word{0, 0, 0, 0, ""};
}

// Only what shows becomes text: clipped characters, runs off the page and
// text blitted from a memory DC do not; DrawText, justification, spacing
// arrays and turned fonts place each glyph where it was drawn.
TEST_F(Printing, OnlyTheTextThatShowsIsTextAndEachGlyphSitsWhereItWasDrawn) {
  if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
  printerSetup().paperWidth = 1524;  // 6 × 4 inches: 550 × 350 pixels inside the border
  printerSetup().paperLength = 1016;
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().append("/").c_str(), nullptr);
  ASSERT_NE(printer, 0);
  HFONT font = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // The 900 is the escapement in tenths of a degree: the baseline is turned 90 degrees
  // counterclockwise and the text runs up the page.
  HFONT upward = CreateFont(-30, 0, 900, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ previous = SelectObject(printer, font);
  POINT offset{};
  Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
  // Turns a device x into points from the paper's left edge. With a border of 25, x = 500 becomes
  // 525 * 0.72 = 378.
  auto points = [&](int x) { return (offset.x + x) * 0.72; };
  // Measures with the font that is selected on the printer at the time of the call, so the
  // selections further down matter to its results.
  auto extent = [&](const char* text) { return static_cast<int>(LOWORD(GetTextExtent(printer, text, static_cast<int>(std::strlen(text))))); };
  ASSERT_GT(Escape(printer, STARTDOC, 6, "Placed", nullptr), 0);

  // The right edge falls just behind the blank after "Shown", so "hidden" lies wholly outside the
  // clip.
  RECT clip{0, 0, 20 + extent("Shown "), 350};
  ExtTextOut(printer, 20, 20, ETO_CLIPPED, &clip, "Shown hidden", 12, nullptr);
  // Twelve characters of a 30-pixel font starting at -400 end before x = 0, so nothing of the run
  // reaches the page.
  TextOut(printer, -400, 70, "Offpage left", 12);
  // The page is 350 pixels high, so y = 500 lies wholly below it.
  TextOut(printer, 20, 500, "Below the page", 14);
  // The page is 550 pixels wide, which leaves 50 pixels for this run: the beginning of "Edge"
  // shows and the rest is cut off.
  TextOut(printer, 500, 70, "Edge overflowing", 16);
  RECT box{20, 110, 530, 150};
  // Without DT_NOPREFIX the ampersand marks the next letter and is not drawn as a character, so
  // the PDF must read "Drawn text". The length -1 means the string ends at its null.
  DrawText(printer, "Drawn &text", -1, &box, DT_CENTER | DT_SINGLELINE);
  // Each letter advances by 40 pixels and so lands at x = 20, 60, 100, 140, 180 and 220, far
  // enough apart for pdftotext to report every one as a word of its own.
  int spacing[] = {40, 40, 40, 40, 40, 40};
  ExtTextOut(printer, 20, 160, 0, nullptr, "Spaced", 6, spacing);
  // Measured before the justification is set, because the extent would otherwise already include
  // the extra 120 pixels that the check adds itself.
  int wideWidth = extent("Wide ");
  // Spreads 120 extra pixels over one break character, the blank, so "gap" moves right by the full
  // 120.
  SetTextJustification(printer, 120, 1);
  TextOut(printer, 20, 210, "Wide gap", 8);
  // Justification stays on the DC until it is cleared, and would widen the blank in "Drawn text"
  // when that is measured for the centring check.
  SetTextJustification(printer, 0, 0);
  HDC memory = CreateCompatibleDC(printer);
  HBITMAP bitmap = CreateCompatibleBitmap(printer, 200, 40);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HGDIOBJ oldFont = SelectObject(memory, font);
  // A new bitmap's content is undefined, so it is painted white before the text goes on.
  PatBlt(memory, 0, 0, 200, 40, WHITENESS);
  TextOut(memory, 0, 0, "Blitted", 7);
  // A blit carries pixels and no characters: "Blitted" has to be missing from the PDF's text, yet
  // visible in the page picture.
  BitBlt(printer, 250, 260, 200, 40, memory, 0, 0, SRCCOPY);
  SelectObject(printer, upward);
  // Measured while the turned font is selected. The value is the length along the baseline, which
  // for this font is a height on the page.
  int upwardLength = extent("Upward");
  TextOut(printer, 480, 340, "Upward", 6);
  // The upright font goes back because extent is called once more after the document has ended, to
  // work out where "Drawn" was centred.
  SelectObject(printer, font);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);

  fs::path pdf = root / "out" / "Placed.pdf";
  std::string text = pageText(pdf, 1);
  std::vector<Word> words = pageWords(pdf, 1);
  EXPECT_NE(findWord(words, "Shown").text, "");
  // "left" is the second word of the run that starts at -400; the others come from the clipped,
  // low, overflowing and blitted texts.
  for (const char* gone : {"hidden", "Offpage", "left", "Below", "overflowing", "Blitted"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in: " << text;
  // Looked up by position alone, as it depends on the glyph widths how many letters fit; what is
  // found must be a beginning of "Edge".
  std::string edge = findWord(words, "", points(500)).text;
  EXPECT_TRUE(!edge.empty() && std::string("Edge").starts_with(edge)) << "the part on the page stays: " << edge;
  EXPECT_NE(text.find("Drawn text"), std::string::npos) << "without the prefix mark: " << text;
  // The box from 20 to 530 is 510 pixels wide, so half of what the text leaves free goes before
  // it.
  EXPECT_NEAR(findWord(words, "Drawn").xMin, points(20 + (510 - extent("Drawn text")) / 2), 0.72);
  // A letter counts as found when a word consisting of just that letter starts within 10 points of
  // its place; neighbours are 40 * 0.72 = 28.8 points apart, so they cannot be confused.
  for (int letter = 0; letter < 6; ++letter) {
    std::string glyph(1, "Spaced"[letter]);
    EXPECT_NE(findWord(words, glyph, points(20 + 40 * letter)).text, "") << glyph << " at " << 20 + 40 * letter;
  }
  EXPECT_NEAR(findWord(words, "gap").xMin, points(20 + wideWidth + 120), 0.72) << "the blank takes the justification";
  Word turned = findWord(words, "Upward");
  // The run starts at y = 340 and climbs, so its starting point is the bottom of the box and its
  // length reaches up from there.
  EXPECT_NEAR(turned.yMax, (offset.y + 340) * 0.72, 0.72) << "read from the bottom up";
  EXPECT_NEAR(turned.yMin, (offset.y + 340 - upwardLength) * 0.72, 0.72);
  auto png = readSurfacePng((root / "out" / "Placed-1.png").string());
  ASSERT_TRUE(png);
  bool blitted = false;
  // Row 280 crosses the blitted strip, which covers rows 260 to 299, about where the letters are;
  // one pixel that is not white is enough.
  for (int x = 250; x < 350; ++x) blitted = blitted || png->row(280)[x] != RGB(255, 255, 255);
  EXPECT_TRUE(blitted) << "the blitted text is in the picture";

  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  SelectObject(printer, previous);
  DeleteObject(font);
  DeleteObject(upward);
  DeleteDC(printer);
}

TEST_F(Printing, EscapesAndPageGeometry) {
  // Set before CreateDC, since a new DC takes its resolution from the settings.
  printerSetup().dpi = 300;
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().c_str(), nullptr);
  ASSERT_NE(printer, 0);
  // QUERYESCSUPPORT reads the code asked about through the data pointer and answers 1 for a
  // supported escape and 0 for another.
  for (int escape : {QUERYESCSUPPORT, SETABORTPROC, STARTDOC, NEWFRAME, NEXTBAND, ENDDOC, ABORTDOC, GETPRINTINGOFFSET,
                     GETPHYSPAGESIZE, DRAWPATTERNRECT})
    EXPECT_EQ(Escape(printer, QUERYESCSUPPORT, sizeof escape, &escape, nullptr), 1) << escape;
  int unknown = 4097;
  EXPECT_EQ(Escape(printer, QUERYESCSUPPORT, sizeof unknown, &unknown, nullptr), 0);
  POINT paper{}, offset{};
  Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper);
  Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
  EXPECT_EQ(paper.x, 2550);  // Letter, 8.5 × 11 inches
  EXPECT_EQ(paper.y, 3300);
  // The same border is taken off on both sides: 2550 - 2 * 76 leaves 2398 printable pixels across
  // and 3300 - 2 * 76 leaves 3148 down.
  EXPECT_EQ(offset.x, 76);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), paper.x - 2 * offset.x);
  EXPECT_EQ(GetDeviceCaps(printer, VERTRES), paper.y - 2 * offset.y);
  EXPECT_TRUE(GetDeviceCaps(printer, RASTERCAPS) & RC_BANDING);
  // A black rule starting at (10, 20), 30 pixels wide and 1 high, covers x = 10 to 39; the two
  // pixels read next lie on either side of its right end.
  DRAWPATRECT rule{{10, 20}, {30, 1}, 0, 0};
  EXPECT_GT(Escape(printer, DRAWPATTERNRECT, sizeof rule, &rule, nullptr), 0);
  EXPECT_EQ(GetPixel(printer, 39, 20), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(printer, 40, 20), RGB(255, 255, 255));
  // The counterpart to the loop above: a screen DC must deny the printing escapes.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  int query = STARTDOC;
  EXPECT_EQ(Escape(screen, QUERYESCSUPPORT, sizeof query, &query, nullptr), 0);
  EXPECT_LE(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0) << "no page outside a document";
  DeleteDC(screen);
  DeleteDC(printer);
}

TEST_F(Printing, AbortedDocumentsLeaveNoFiles) {
  fs::path out = root / "out";
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, out.string().c_str(), nullptr);
  Escape(printer, STARTDOC, 3, "One", nullptr);
  Escape(printer, NEWFRAME, 0, nullptr, nullptr);
  // NEWFRAME writes the page's PNG at once, so ABORTDOC has finished files to remove and not just
  // a buffer to drop.
  EXPECT_TRUE(fs::exists(out / "One-1.png"));
  EXPECT_GT(Escape(printer, ABORTDOC, 0, nullptr, nullptr), 0);
  EXPECT_FALSE(fs::exists(out / "One-1.png"));
  EXPECT_FALSE(fs::exists(out / "One.pdf"));
  // An abort procedure answering FALSE stops the job at the end of a page.
  static int asked = 0;
  // The lambda captures nothing, so it converts to a plain function pointer, and the count
  // therefore lives in a static. The first question is answered TRUE, the second and later ones
  // FALSE.
  ABORTPROC refuse = [](HDC, int) -> BOOL { return ++asked > 1 ? FALSE : TRUE; };
  Escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(refuse), nullptr);
  Escape(printer, STARTDOC, 3, "Two", nullptr);
  // One question is asked for each page: the first page goes through with the count at 1, and the
  // second is refused with the count at 2.
  EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  // A refusal also removes the page that had already been accepted, and leaves no open document
  // for ENDDOC to finish.
  EXPECT_FALSE(fs::exists(out / "Two-1.png"));
  EXPECT_LE(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  EXPECT_TRUE(fs::is_empty(out));
}

// A disk that fills while the document is finished: ENDDOC fails, and
// neither the PDF without its end nor the pages' PNGs stay behind.
TEST_F(Printing, ADocumentThatCannotBeFinishedFailsAndLeavesNoFiles) {
  fs::path out = root / "out";
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, out.string().c_str(), nullptr);
  ASSERT_GT(Escape(printer, STARTDOC, 4, "Full", nullptr), 0);
  TextOut(printer, 10, 10, "lost", 4);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  // The PDF already lies on the disk while the document is still open, which is why a failure at
  // the end has something to clean up.
  EXPECT_TRUE(fs::exists(out / "Full.pdf"));
  // Armed after the page has gone through, so that the failure falls on ENDDOC and not on STARTDOC
  // or NEWFRAME.
  faultArm(FaultPoint::PrintOutput, 1, -1);
  EXPECT_EQ(Escape(printer, ENDDOC, 0, nullptr, nullptr), SP_OUTOFDISK);
  // Disarmed before the next document, which has to be written for real.
  faultReset();
  EXPECT_TRUE(fs::is_empty(out));
  // The failed ENDDOC has already closed the document, so the second call reports a general error
  // and not a full disk again.
  EXPECT_EQ(Escape(printer, ENDDOC, 0, nullptr, nullptr), SP_ERROR) << "the document is gone";
  ASSERT_GT(Escape(printer, STARTDOC, 4, "Next", nullptr), 0) << "the DC prints again";
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(fs::exists(out / "Next.pdf"));
  DeleteDC(printer);
}

// The port is read whole from WIN.INI however long its path, and a port
// whose folder does not exist starts no document rather than one beside it.
TEST_F(Printing, ALongPortIsReadWholeAndAnUnwritablePortStartsNoDocument) {
  // One folder name of 120 characters on top of the scratch path gives a port longer than usual,
  // while the single name stays within what file systems accept.
  fs::path deep = root / "out" / std::string(120, 'd');
  fs::create_directories(deep);
  // This port names a file, so the PDF gets exactly that path and the document name "Deep" plays
  // no part in it.
  ASSERT_TRUE(installDefaultPrinter((deep / "long.pdf").string().c_str()));
  HDC printer = defaultPrinterDC();
  ASSERT_NE(printer, 0);
  ASSERT_GT(Escape(printer, STARTDOC, 4, "Deep", nullptr), 0);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  EXPECT_TRUE(fs::exists(deep / "long.pdf"));
  // Replaces the default printer in WIN.INI. The DC can still be created on such a port; the
  // missing folder shows up at STARTDOC, which answers with a negative value and does not create
  // the folder.
  ASSERT_TRUE(installDefaultPrinter((root / "out" / "missing" / "x.pdf").string().c_str()));
  printer = defaultPrinterDC();
  ASSERT_NE(printer, 0);
  EXPECT_LT(Escape(printer, STARTDOC, 4, "None", nullptr), 0);
  DeleteDC(printer);
  EXPECT_FALSE(fs::exists(root / "out" / "missing"));
}

TEST_F(Printing, FilePortsAndDocumentNames) {
  // The extension makes no difference: the PDF is written under the port's own name, and the page
  // pictures add "-1.png" to the complete name.
  fs::path file = root / "out" / "report.prn";
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, file.string().c_str(), nullptr);
  Escape(printer, STARTDOC, 5, "Ignored", nullptr);
  Escape(printer, NEWFRAME, 0, nullptr, nullptr);
  Escape(printer, ENDDOC, 0, nullptr, nullptr);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(root / "out" / "report.prn-1.png"));
  DeleteDC(printer);
  // A document name cannot lead the files out of the port's directory.
  HDC second = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", nullptr);
  const char* name = "..\\..\\/etc/passwd";
  Escape(second, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr);
  Escape(second, NEWFRAME, 0, nullptr, nullptr);
  Escape(second, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(second);
  // In the name each backslash and slash has become an underscore and the leading dots are gone,
  // so "..\..\/etc/passwd" ends as "_..__etc_passwd". The dots left in the middle are harmless,
  // since no separator remains beside them.
  EXPECT_TRUE(fs::exists(root / "printer" / "_..__etc_passwd.pdf"));
}

TEST_F(Printing, DeviceModesChangeThePage) {
  HDC portrait = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", nullptr);
  DEVMODE mode{};
  // With mode 0 the call fills nothing in and returns the size a DEVMODE buffer needs.
  EXPECT_EQ(ExtDeviceMode(0, 0, nullptr, PRINTER_DEVICE_NAME, "LPT1:", nullptr, nullptr, 0), static_cast<int>(sizeof mode));
  DEVMODE request{};
  // Names the three members the caller has filled in; the others come from the printer's settings.
  request.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COLOR;
  request.dmOrientation = DMORIENT_LANDSCAPE;
  request.dmPaperSize = DMPAPER_A4;
  request.dmColor = DMCOLOR_MONOCHROME;
  // DM_IN_BUFFER merges the request into the settings and DM_OUT_BUFFER writes the complete result
  // to mode, including the device name and the paper size that the request left open.
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, PRINTER_DEVICE_NAME, "LPT1:", &request, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  // A4 is 210 mm wide, or 2100 tenths. The width describes the sheet and is not swapped for
  // landscape; the turned page shows in HORZRES and VERTRES.
  EXPECT_EQ(mode.dmPaperWidth, 2100);
  EXPECT_STREQ(mode.dmDeviceName, PRINTER_DEVICE_NAME);
  HDC landscape = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", &mode);
  ASSERT_NE(landscape, 0);
  EXPECT_GT(GetDeviceCaps(landscape, HORZRES), GetDeviceCaps(landscape, VERTRES));
  EXPECT_LT(GetDeviceCaps(portrait, HORZRES), GetDeviceCaps(portrait, VERTRES));
  // Monochrome reaches the DC itself: one bit for each pixel, hence two colours.
  EXPECT_EQ(GetDeviceCaps(landscape, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(landscape, NUMCOLORS), 2);
  EXPECT_EQ(printerSetup().orientation, DMORIENT_PORTRAIT) << "only DM_UPDATE changes the printer's settings";
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, PRINTER_DEVICE_NAME, "LPT1:", &request, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDCANCEL)
      << "nobody answers the setup dialog";
  // The driver answers for its own device name only and gives -1 for another.
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, "Another Printer", "LPT1:", nullptr, nullptr, DM_OUT_BUFFER), -1);
  DeleteDC(portrait);
  DeleteDC(landscape);
}

TEST_F(Printing, TheDriverIsAModuleAndUnknownPrintersGetNoDC) {
  HINSTANCE driver = LoadLibrary("GFPRINT.DRV");
  // LoadLibrary reports errors as values below 32, so a check against 0 would not be enough.
  ASSERT_GE(driver, 32);
  using ExtDeviceModeEntry = int (*)(HWND, HMODULE, DEVMODE*, LPCSTR, LPCSTR, const DEVMODE*, LPCSTR, WORD);
  // The detour through void (*)() avoids the compiler warning about casting between unlike
  // function types. The signature has to match the driver's entry exactly, as nothing checks it
  // here.
  auto entry = reinterpret_cast<ExtDeviceModeEntry>(reinterpret_cast<void (*)()>(GetProcAddress(driver, "EXTDEVICEMODE")));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(0, driver, nullptr, PRINTER_DEVICE_NAME, "LPT1:", nullptr, nullptr, 0), static_cast<int>(sizeof(DEVMODE)));
  EXPECT_NE(GetProcAddress(driver, "DEVICEMODE"), nullptr);
  // Callers may look the entries up by name or by ordinal, and both ways must lead to the same
  // address.
  EXPECT_EQ(GetProcAddress(driver, exportOrdinal(90)), GetProcAddress(driver, "EXTDEVICEMODE"));
  EXPECT_EQ(GetProcAddress(driver, exportOrdinal(13)), GetProcAddress(driver, "DEVICEMODE"));
  FreeLibrary(driver);
  EXPECT_EQ(CreateDC("NOSUCH", PRINTER_DEVICE_NAME, "LPT1:", nullptr), 0);
  EXPECT_EQ(CreateDC(PRINTER_DRIVER_NAME, "Other", "LPT1:", nullptr), 0);
  // A null port is looked up in WIN.INI, which names no printer yet in this fresh folder. After
  // installDefaultPrinter the same lookup succeeds, also with the driver written in lower case and
  // with its extension.
  EXPECT_EQ(CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, nullptr, nullptr), 0) << "no port in WIN.INI";
  installDefaultPrinter("LPT1:");
  HDC fromProfile = CreateDC("gfprint.drv", PRINTER_DEVICE_NAME, nullptr, nullptr);
  EXPECT_NE(fromProfile, 0);
  DeleteDC(fromProfile);
  // An information context answers questions about the device but cannot print, so STARTDOC must
  // fail on it.
  HDC information = CreateIC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", nullptr);
  EXPECT_EQ(GetDeviceCaps(information, LOGPIXELSX), 100);
  EXPECT_LE(Escape(information, STARTDOC, 1, "x", nullptr), 0);
  DeleteDC(information);
}

}  // namespace

namespace {

// Answers the printer's setup dialog as a person would: what it saw when the
// dialog opened, then landscape, A4, the copies typed and the colour box
// clicked, and OK (or Cancel).
struct SetupResponder : Responder {
  // Typed into the copies box as it stands, so a test can also enter a count the dialog refuses.
  std::string copies = "3";
  // The button pressed at the end: IDOK, or IDCANCEL to test that nothing is kept.
  int button = IDOK;
  bool sawLandscape = false, sawA4 = false;
  std::string caption;
  int boxes = 0;
  // Called when a dialog opens. It notes the caption and the two settings before it clicks,
  // because afterwards they would show its own choices and not what the dialog started with.
  void dialog(HWND dialog) override {
    char text[64] = {};
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    sawLandscape = IsDlgButtonChecked(dialog, PRINTER_SETUP_LANDSCAPE) == BST_CHECKED;
    sawA4 = IsDlgButtonChecked(dialog, PRINTER_SETUP_A4) == BST_CHECKED;
    userClick(GetDlgItem(dialog, PRINTER_SETUP_LANDSCAPE));
    userClick(GetDlgItem(dialog, PRINTER_SETUP_A4));
    // The box is emptied first so that the typed digits do not join the count already there.
    SetDlgItemText(dialog, PRINTER_SETUP_COPIES, "");
    userTypeInto(GetDlgItem(dialog, PRINTER_SETUP_COPIES), copies);
    // A click flips the box. The dialog starts in colour, so this ends in monochrome, which the
    // tests check in dmColor.
    userClick(GetDlgItem(dialog, PRINTER_SETUP_COLOR));
    userPressButton(dialog, button);
  }
  // Counts the messages a dialog raises and answers OK, so that a refused entry does not block the
  // test.
  int messageBox(HWND, const std::string&, const std::string&, UINT) override {
    ++boxes;
    return IDOK;
  }
};

}  // namespace

TEST_F(Printing, TheSetupPromptIsAnsweredByTheResponder) {
  SetupResponder responder;
  // The responder stays installed until the scope ends and answers the prompts of the three calls
  // below.
  ScopedResponder scope(responder);
  DEVMODE request{};
  request.dmFields = DM_ORIENTATION;
  request.dmOrientation = DMORIENT_LANDSCAPE;
  DEVMODE mode{};
  // The three flags work together: the request is merged first, the dialog opens with the merged
  // values, and the answer goes to mode. That is why landscape is already chosen when the
  // responder looks, while A4 is not.
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, PRINTER_DEVICE_NAME, "LPT1:", &request, nullptr,
                          DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(responder.caption, std::string(PRINTER_DEVICE_NAME) + " Setup");
  EXPECT_TRUE(responder.sawLandscape) << "the prompt starts from the input DEVMODE";
  EXPECT_FALSE(responder.sawA4);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(mode.dmPaperWidth, 2100);
  EXPECT_EQ(mode.dmCopies, 3);
  EXPECT_EQ(mode.dmColor, DMCOLOR_MONOCHROME);
  EXPECT_EQ(printerSetup().paperSize, DMPAPER_LETTER) << "without DM_UPDATE the printer keeps its settings";

  // Cancelled, the prompt writes nothing.
  responder.button = IDCANCEL;
  DEVMODE untouched{};
  // A marker value: had the cancelled call written its output, 77 would have been replaced.
  untouched.dmCopies = 77;
  EXPECT_EQ(ExtDeviceMode(0, 0, &untouched, PRINTER_DEVICE_NAME, "LPT1:", nullptr, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDCANCEL);
  EXPECT_EQ(untouched.dmCopies, 77);

  // A copy count of 0 is refused and the dialog stays, until it goes
  // unanswered and is cancelled.
  responder.button = IDOK;
  responder.copies = "0";
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, PRINTER_DEVICE_NAME, "LPT1:", nullptr, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDCANCEL);
  // One message for the refused 0, and none from the two earlier prompts that shared this
  // responder.
  EXPECT_EQ(responder.boxes, 1);
}

TEST_F(Printing, DeviceModeChangesThePrintersOwnSettings) {
  SetupResponder responder;
  ScopedResponder scope(responder);
  HINSTANCE driver = LoadLibrary("GFPRINT.DRV");
  ASSERT_GE(driver, 32);
  using DeviceModeEntry = int (*)(HWND, HMODULE, LPCSTR, LPCSTR);
  // DEVICEMODE has no DEVMODE parameters, so its result can be seen in printerSetup() and in DCs
  // created afterwards.
  auto entry = reinterpret_cast<DeviceModeEntry>(reinterpret_cast<void (*)()>(GetProcAddress(driver, "DEVICEMODE")));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(0, driver, PRINTER_DEVICE_NAME, "LPT1:"), IDOK);
  EXPECT_EQ(printerSetup().orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(printerSetup().paperSize, DMPAPER_A4);
  EXPECT_EQ(printerSetup().copies, 3);
  HDC dc = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", nullptr);
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)) << "new DCs take the new settings";
  DeleteDC(dc);
  responder.button = IDCANCEL;
  // Set back to portrait because the responder chooses landscape again before it cancels; had the
  // cancelled dialog saved anything, the orientation would show it.
  printerSetup().orientation = DMORIENT_PORTRAIT;
  EXPECT_EQ(entry(0, driver, PRINTER_DEVICE_NAME, "LPT1:"), IDCANCEL);
  EXPECT_EQ(printerSetup().orientation, DMORIENT_PORTRAIT);
  FreeLibrary(driver);
}

// The images pdfimages lists on one page of a PDF.
int pageImages(const fs::path& pdf, int page) {
  std::string listing = commandOutput("pdfimages -list -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                      " '" + pdf.string() + "'");
  // pdfimages prints two heading lines and then one line for each image, so three line ends mean
  // one image. The lower bound of 0 covers a listing that is empty because the tool failed.
  int lines = 0;
  for (char c : listing) lines += c == '\n';
  return std::max(0, lines - 2);
}

// Draws figures of every kind the report painters use onto a printer page:
// pens wide, dashed and thin, solid and hatched brushes, rounded figures
// and sectors, polygons, a bitmap stretched, text in plain, bold and
// italic faces, clipping to an ellipse, and a metric mapping mode moved by
// its viewport origin.
void drawFigurePage(HDC printer) {
  // Each object made here is deselected and deleted at the end, and mapping mode, origin and clip
  // are reset, so the function can be called for one page after another.
  HPEN wide = CreatePen(PS_SOLID, 9, RGB(0, 0, 160));
  HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
  HBRUSH yellow = CreateSolidBrush(RGB(250, 220, 40));
  HGDIOBJ oldPen = SelectObject(printer, wide);
  HGDIOBJ oldBrush = SelectObject(printer, yellow);
  Rectangle(printer, 40, 40, 300, 200);
  RoundRect(printer, 340, 40, 600, 200, 60, 40);
  SelectObject(printer, hatch);
  Ellipse(printer, 640, 40, 900, 200);
  SelectObject(printer, GetStockObject(BLACK_PEN));
  // Arcs run counterclockwise from the first radial point to the second: from the right of the
  // centre (150, 350) to straight above it, which gives the upper right quarter.
  Pie(printer, 40, 240, 260, 460, 260, 350, 150, 240);
  Chord(printer, 300, 240, 520, 460, 520, 300, 300, 400);
  // From the right end to the left end of the middle line, counterclockwise: the upper half of the
  // ellipse.
  Arc(printer, 560, 240, 780, 460, 780, 350, 560, 350);
  // A five-pointed star whose edges cross. Under ALTERNATE the middle is enclosed twice and stays
  // empty, which sets it apart from a winding fill.
  POINT star[] = {{900, 240}, {960, 460}, {820, 320}, {980, 320}, {840, 460}};
  SetPolyFillMode(printer, ALTERNATE);
  Polygon(printer, star, 5);
  SelectObject(printer, dashed);
  POINT zigzag[] = {{40, 500}, {200, 560}, {360, 500}, {520, 620}};
  Polyline(printer, zigzag, 4);
  SelectObject(printer, GetStockObject(BLACK_PEN));
  // Six lines that fan out: the tops are 20 pixels apart and the bottoms 50, so each has a
  // different slope.
  for (int i = 0; i < 6; ++i) {
    MoveToEx(printer, 560 + 20 * i, 500, nullptr);
    LineTo(printer, 700 + 50 * i, 640);
  }
  // A bitmap of four coloured quarters, stretched three times.
  HDC memory = CreateCompatibleDC(printer);
  HBITMAP bitmap = CreateCompatibleBitmap(printer, 40, 40);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  const COLORREF quarters[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(90, 90, 90)};
  for (int q = 0; q < 4; ++q) {
    HBRUSH brush = CreateSolidBrush(quarters[q]);
    // The remainder picks the column and the quotient the row: q = 2 gives column 0 and row 1, the
    // square from (0, 20) to (20, 40).
    RECT part{(q % 2) * 20, (q / 2) * 20, (q % 2) * 20 + 20, (q / 2) * 20 + 20};
    FillRect(memory, &part, brush);
    DeleteObject(brush);
  }
  StretchBlt(printer, 40, 680, 120, 120, memory, 0, 0, 40, 40, SRCCOPY);
  // The bitmap has to leave the memory DC before it can be deleted.
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  HFONT plain = CreateFont(-42, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HFONT bold = CreateFont(-42, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
  HFONT italic = CreateFont(-42, 0, 0, 0, FW_NORMAL, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  HGDIOBJ oldFont = SelectObject(printer, plain);
  SetBkMode(printer, TRANSPARENT);
  TextOut(printer, 200, 690, "Plain Arial text", 16);
  SelectObject(printer, bold);
  SetTextColor(printer, RGB(160, 0, 0));
  TextOut(printer, 200, 740, "Bold underlined serif", 21);
  SelectObject(printer, italic);
  // In OPAQUE mode the cells behind the characters are filled with the background colour, so this
  // run needs a filled area as well as text.
  SetBkMode(printer, OPAQUE);
  SetBkColor(printer, RGB(200, 230, 255));
  SetTextColor(printer, RGB(0, 0, 0));
  TextOut(printer, 200, 790, "Italic mono on blue", 19);
  // Everything drawn inside an elliptic clip.
  HRGN oval = CreateEllipticRgn(600, 680, 1000, 860);
  SelectClipRgn(printer, oval);
  SelectObject(printer, hatch);
  // Without an outline and larger than the oval on every side, the rectangle shows nothing but the
  // hatch cut to the clip's shape.
  SelectObject(printer, GetStockObject(NULL_PEN));
  Rectangle(printer, 560, 660, 1040, 880);
  // Region 0 takes the clip away, so that the mapped figures below are drawn in full.
  SelectClipRgn(printer, 0);
  DeleteObject(oval);
  // Tenths of a millimetre, y upwards, from a viewport origin.
  SetMapMode(printer, MM_LOMETRIC);
  // The viewport origin is given in device pixels, so logical (0, 0) lies at (40, 880) whatever
  // the mapping mode.
  SetViewportOrgEx(printer, 40, 880, nullptr);
  SelectObject(printer, yellow);
  SelectObject(printer, wide);
  // At 300 dpi a tenth of a millimetre is 300 / 254 = 1.18 pixels, so 400 by 60 units come to
  // about 472 by 71 pixels. The y axis points up, hence the negative value for the lower edge.
  Rectangle(printer, 0, 0, 400, -60);
  SelectObject(printer, plain);
  SetBkMode(printer, TRANSPARENT);
  TextOut(printer, 450, 0, "Mapped", 6);
  // Back to pixels with the origin at the corner; otherwise the next figures on this DC would be
  // scaled and shifted.
  SetMapMode(printer, MM_TEXT);
  SetViewportOrgEx(printer, 0, 0, nullptr);
  SelectObject(printer, oldFont);
  SelectObject(printer, oldPen);
  SelectObject(printer, oldBrush);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(wide), static_cast<HGDIOBJ>(dashed), static_cast<HGDIOBJ>(hatch),
                         static_cast<HGDIOBJ>(yellow), static_cast<HGDIOBJ>(plain), static_cast<HGDIOBJ>(bold),
                         static_cast<HGDIOBJ>(italic)})
    DeleteObject(object);
}

// A printed page is vector: figures are paths and text is text, so the page
// holds no picture but the bitmap it was given, and it renders as the
// raster printer draws it. A second page adds what PDF cannot paint, a
// focus rectangle and inverted selections (XOR), which show the raster's
// pixels there and still look as the raster does.
TEST_F(Printing, VectorPagesShowWhatTheRasterPrinterDraws) {
  if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
  printerSetup().dpi = 300;
  // 1143 tenths of a millimetre are 4.5 inches or 1350 pixels at 300 dpi, and a border of 76 on
  // both sides leaves 1198.
  printerSetup().paperWidth = 1143;  // 4.5 × 4 inches: 1198 × 1048 pixels inside the border
  printerSetup().paperLength = 1016;
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().append("/").c_str(), nullptr);
  ASSERT_NE(printer, 0);
  POINT offset{};
  Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
  ASSERT_GT(Escape(printer, STARTDOC, 7, "Figures", nullptr), 0);
  drawFigurePage(printer);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  // The same figures again, so that the two pages differ in nothing but the inversions that
  // follow.
  drawFigurePage(printer);
  RECT focus{30, 670, 1010, 870};
  DrawFocusRect(printer, &focus);
  // Covers the bold line at y = 740. The text search at the end still has to find that line on
  // this page, although its area shows pixels.
  RECT selected{190, 735, 700, 785};
  InvertRect(printer, &selected);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  HGDIOBJ oldBrush = SelectObject(printer, grey);
  // Combines the square around the half ellipse with grey by XOR: white becomes 255 xor 128 = 127
  // in each channel.
  PatBlt(printer, 560, 240, 220, 220, PATINVERT);
  SelectObject(printer, oldBrush);
  DeleteObject(grey);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);

  fs::path pdf = root / "out" / "Figures.pdf";
  // TearDown deletes the scratch folder, so setting this variable to a path keeps a copy of the
  // PDF to look at.
  if (const char* keep = std::getenv("GF_KEEP_PRINTED")) fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
  std::vector<std::shared_ptr<Surface>> rasters;
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    // Both pictures are kept, because the first is compared with the second PDF page after the
    // loop, where a difference has to be reported. That proves the comparison can fail.
    rasters.push_back(readSurfacePng((root / "out" / ("Figures-" + std::to_string(page) + ".png")).string()));
    ASSERT_TRUE(rasters.back());
    expectPdfPageShowsRaster(pdf, page, *rasters.back(), offset, 300, 150, "figures-" + std::to_string(page));
  }
  // The second page shows the inverted areas the first page lacks.
  EXPECT_NONFATAL_FAILURE(expectPdfPageShowsRaster(pdf, 2, *rasters[0], offset, 300, 150, "figures-unlike"), "differ");
  EXPECT_EQ(pageImages(pdf, 1), 1) << "the stretched bitmap is the page's only picture";
  EXPECT_GT(pageImages(pdf, 2), 1) << "the inverted areas show the raster's pixels";
  std::string text = commandOutput("pdftotext -f 2 -l 2 '" + pdf.string() + "' -");
  for (const char* shown : {"Plain Arial text", "Bold underlined serif", "Italic mono on blue", "Mapped"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in: " << text;
  expectEmbeddedFonts(pdf);
}

// PNG pages are written only when the printer is set to write them.
TEST_F(Printing, PngPagesOnlyWhenAsked) {
  // Undoes the choice made in SetUp, and does so before CreateDC so that the new DC is set up with
  // it.
  printerSetup().pagePictures = false;
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().append("/").c_str(), nullptr);
  ASSERT_GT(Escape(printer, STARTDOC, 5, "Plain", nullptr), 0);
  Rectangle(printer, 10, 10, 50, 50);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  // The PDF does not depend on the page pictures and must be there in either case.
  EXPECT_TRUE(fs::exists(root / "out" / "Plain.pdf"));
  EXPECT_FALSE(fs::exists(root / "out" / "Plain-1.png"));
}
