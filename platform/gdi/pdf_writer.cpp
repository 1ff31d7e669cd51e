// The PDF writer: objects are written as they come (fonts when added, each
// page's picture, content and page dictionary when the page ends), so a long
// document never waits in memory; the catalog and the page tree, which must
// list every page, are written when the document closes. Pictures and page
// contents are compressed with zlib.
#include "platform/gdi/pdf_writer.h"

#include <zlib.h>

#include <charconv>
#include <cmath>

namespace {

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;

// The colour space and sample size of each PdfPicture kind.
const char* const kSampleForms[] = {"/ColorSpace/DeviceRGB/BitsPerComponent 8", "/ColorSpace/DeviceGray/BitsPerComponent 8",
                                    "/ColorSpace/DeviceGray/BitsPerComponent 1"};

// A number as PDF writes it: fixed point, at most three decimals, no
// trailing zeros, independent of the C locale.
std::string number(double value) {
  if (std::abs(value) < 0.0005) return "0";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string reference(int object) { return std::to_string(object) + " 0 R"; }

// The deflated form of `data`; empty when zlib fails.
std::vector<uint8_t> deflated(const uint8_t* data, std::size_t size) {
  uLongf length = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, data, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK) return {};
  out.resize(length);
  return out;
}

// The TJ array that shows `run`'s glyphs each at its own offset: a glyph
// whose offset differs from where the previous glyph's width leaves the pen
// is preceded by the adjustment that moves it there.
std::string showGlyphs(const PdfTextRun& run, const std::array<int, 256>& widths) {
  std::string array = "[";
  std::string pending;
  double pen = run.glyphs.empty() ? 0 : run.glyphs.front().offset;
  for (const PdfGlyph& glyph : run.glyphs) {
    double shift = glyph.offset - pen;
    if (std::abs(shift) >= 0.01) {
      array += "(" + pdfLiteral(pending) + ")" + number(-shift);
      pending.clear();
    }
    pending += static_cast<char>(glyph.code);
    pen = glyph.offset + widths[glyph.code];
  }
  return array + "(" + pdfLiteral(pending) + ")]TJ\n";
}

}  // namespace

std::string pdfLiteral(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7))};
      out.append(octal, sizeof octal);
    } else {
      out += c;
    }
  }
  return out;
}

PdfWriter::~PdfWriter() {
  if (file_) std::fclose(file_);
}

bool PdfWriter::open(const std::string& path, double width, double height) {
  if (file_) return false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  failed_ = false;
  written_ = 0;
  offsets_.assign(2, 0);  // the catalog and the page tree, written last
  pages_.clear();
  fontObjects_.clear();
  fontWidths_.clear();
  width_ = width;
  height_ = height;
  write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  return !failed_;
}

int PdfWriter::beginObject() {
  offsets_.push_back(0);
  int object = static_cast<int>(offsets_.size());
  beginObject(object);
  return object;
}

void PdfWriter::beginObject(int number) {
  offsets_[static_cast<std::size_t>(number - 1)] = written_;
  write(std::to_string(number) + " 0 obj\n");
}

void PdfWriter::write(const std::string& text) { write(text.data(), text.size()); }

void PdfWriter::write(const void* bytes, std::size_t count) {
  if (!file_ || failed_) return;
  if (std::fwrite(bytes, 1, count, file_) != count) failed_ = true;
  written_ += count;
}

void PdfWriter::writeStream(const std::string& dictionary, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> packed = deflated(data.data(), data.size());
  if (packed.empty() && !data.empty()) failed_ = true;
  write("<<" + dictionary + "/Filter/FlateDecode/Length " + std::to_string(packed.size()) + ">>\nstream\n");
  write(packed.data(), packed.size());
  write("\nendstream\nendobj\n");
}

int PdfWriter::addFont(const PdfFont& font) {
  int object = beginObject();
  std::string widths;
  for (std::size_t code = 0; code < font.widths.size(); ++code)
    widths += std::to_string(font.widths[code]) + (code % 16 == 15 ? "\n" : " ");
  write("<</Type/Font/Subtype/Type1/BaseFont/" + font.baseFont +
        "/Encoding/WinAnsiEncoding/FirstChar 0/LastChar 255/Widths[" + widths + "]>>\nendobj\n");
  fontObjects_.push_back(object);
  fontWidths_.push_back(font.widths);
  return static_cast<int>(fontObjects_.size()) - 1;
}

// The page's drawing: the picture stretched over `box`, then each run in
// invisible render mode (3 Tr) with its own text matrix.
std::string PdfWriter::pageContent(const std::vector<PdfTextRun>& runs, const std::array<double, 4>& box) const {
  std::string content = "q " + number(box[2]) + " 0 0 " + number(box[3]) + " " + number(box[0]) + " " +
                        number(box[1]) + " cm /Picture Do Q\n";
  if (runs.empty()) return content;
  content += "BT 3 Tr\n";
  int font = -1;
  double size = 0;
  for (const PdfTextRun& run : runs) {
    if (run.glyphs.empty() || run.font < 0 || run.font >= static_cast<int>(fontWidths_.size())) continue;
    if (run.font != font || run.size != size) {
      font = run.font;
      size = run.size;
      content += "/F" + std::to_string(font) + " " + number(size) + " Tf\n";
    }
    double cosine = std::cos(run.angle), sine = std::sin(run.angle);
    double start = run.glyphs.front().offset * run.size / 1000;
    content += number(cosine) + " " + number(sine) + " " + number(-sine) + " " + number(cosine) + " " +
               number(run.x + start * cosine) + " " + number(run.y + start * sine) + " Tm\n";
    content += showGlyphs(run, fontWidths_[static_cast<std::size_t>(run.font)]);
  }
  return content + "ET\n";
}

bool PdfWriter::addPage(const PdfPicture& picture, const std::array<double, 4>& box, const std::vector<PdfTextRun>& runs,
                        int copies) {
  if (!file_) return false;
  int image = beginObject();
  writeStream("/Type/XObject/Subtype/Image/Width " + std::to_string(picture.width) + "/Height " +
                  std::to_string(picture.height) + kSampleForms[picture.kind],
              picture.bytes);
  std::string text = pageContent(runs, box);
  int content = beginObject();
  writeStream("", std::vector<uint8_t>(text.begin(), text.end()));
  std::string fonts;
  std::vector<bool> used(fontObjects_.size(), false);
  for (const PdfTextRun& run : runs)
    if (run.font >= 0 && run.font < static_cast<int>(used.size())) used[static_cast<std::size_t>(run.font)] = true;
  for (std::size_t font = 0; font < used.size(); ++font)
    if (used[font]) fonts += "/F" + std::to_string(font) + " " + reference(fontObjects_[font]);
  std::string resources = "/Resources<</XObject<</Picture " + reference(image) + ">>" +
                          (fonts.empty() ? "" : "/Font<<" + fonts + ">>") + ">>";
  // Copies share the picture and the content: only the page dictionary repeats.
  for (int copy = 0; copy < std::max(1, copies); ++copy) {
    pages_.push_back(beginObject());
    write("<</Type/Page/Parent " + reference(kPageTree) + "/MediaBox[0 0 " + number(width_) + " " + number(height_) +
          "]" + resources + "/Contents " + reference(content) + ">>\nendobj\n");
  }
  return !failed_;
}

void PdfWriter::abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool PdfWriter::close() {
  if (!file_) return false;
  beginObject(kCatalog);
  write("<</Type/Catalog/Pages " + reference(kPageTree) + ">>\nendobj\n");
  beginObject(kPageTree);
  std::string kids;
  for (std::size_t page = 0; page < pages_.size(); ++page)
    kids += reference(pages_[page]) + (page % 8 == 7 ? "\n" : " ");
  write("<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages_.size()) + ">>\nendobj\n");
  std::size_t table = written_;
  write("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
  for (std::size_t offset : offsets_) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    write(entry);
  }
  write("trailer\n<</Size " + std::to_string(offsets_.size() + 1) + "/Root " + reference(kCatalog) +
        ">>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
  bool ok = !failed_ && std::fflush(file_) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}
