// A PDF file written page by page: each page is one picture over the whole
// printable area with, above it, text in invisible render mode, so that the
// page looks exactly like its picture while readers can search, select and
// copy its words. Text is Windows-1252 bytes shown in standard Type 1 fonts
// (never embedded) with WinAnsiEncoding and the widths the caller gives.
// Knows nothing of the GDI; the printer driver feeds it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A page picture: `width` × `height` pixels, rows top to bottom, in one of
// PDF's sample forms: 8-bit RGB triples, 8-bit grey levels, or 1 bit a
// pixel for black and white (1 = white) with each row padded to a whole
// byte.
struct PdfPicture {
  enum Kind { Rgb, Grey, BlackAndWhite };
  int width = 0;
  int height = 0;
  Kind kind = Rgb;
  std::vector<uint8_t> bytes;
};

// A font for invisible text: a standard font name and the advance of each
// code in thousandths of the font size.
struct PdfFont {
  std::string baseFont = "Helvetica";
  std::array<int, 256> widths{};
};

// One glyph of a run: its code and where its pen starts, in thousandths of
// the font size along the baseline from the run's start.
struct PdfGlyph {
  uint8_t code;
  double offset;
};

// A run of text on one baseline. (x, y) is the baseline start in points
// from the page's bottom-left corner, `angle` turns the baseline counter-
// clockwise (radians), `size` is the font size in points.
struct PdfTextRun {
  int font = 0;  // as addFont returned it
  double size = 0;
  double x = 0;
  double y = 0;
  double angle = 0;
  std::vector<PdfGlyph> glyphs;
};

class PdfWriter {
 public:
  PdfWriter() = default;
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Starts a document at `path` whose pages are `width` × `height` points.
  // False when the file cannot be created; the writer then stays closed.
  bool open(const std::string& path, double width, double height);
  bool isOpen() const { return file_ != nullptr; }

  // Writes a font resource and returns the number runs name it by.
  int addFont(const PdfFont& font);

  // Adds `copies` (at least one) pages that show `picture` in the rectangle
  // of `box` (left, bottom, width, height in points) with `runs` over it.
  // Returns false when writing failed (the document is then unusable).
  bool addPage(const PdfPicture& picture, const std::array<double, 4>& box, const std::vector<PdfTextRun>& runs,
               int copies);

  // Writes the page tree, the cross-reference table and the trailer and
  // closes the file. False when anything since open failed to write.
  bool close();
  // Closes the file as it stands, for a document that is being thrown away.
  void abandon();

 private:
  int beginObject();
  void beginObject(int number);
  void write(const std::string& text);
  void write(const void* bytes, std::size_t count);
  void writeStream(const std::string& dictionary, const std::vector<uint8_t>& data);
  std::string pageContent(const std::vector<PdfTextRun>& runs, const std::array<double, 4>& box) const;

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::size_t written_ = 0;
  std::vector<std::size_t> offsets_;  // by object number less one
  std::vector<int> pages_;
  std::vector<int> fontObjects_;
  std::vector<std::array<int, 256>> fontWidths_;
  double width_ = 0;
  double height_ = 0;
};

// `text` as the body of a PDF literal string: ( ) and \ escaped, and bytes
// outside printable ASCII as octal escapes, so that no reader can take a
// byte of the text for the string's end or normalise its line ends.
std::string pdfLiteral(const std::string& text);
