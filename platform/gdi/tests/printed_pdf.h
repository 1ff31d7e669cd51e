// Holding a printed PDF to the raster printer's pages, for the tests of
// printing: poppler's tools read the PDF (pdftoppm renders a page, pdffonts
// lists its fonts, pdfinfo reads it), and a rendered page is compared with
// the PNG page of the same job, reduced to the rendering's resolution, with
// a diff picture written to the temporary directory when they differ.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/surface.h"

// Whether pdftoppm, pdffonts, pdfinfo and pdftotext are installed.
inline bool havePopplerTools() {
  return std::system("command -v pdftoppm >/dev/null && command -v pdffonts >/dev/null && command -v pdfinfo >/dev/null &&"
                     " command -v pdftotext >/dev/null") == 0;
}

// What a command prints on its standard output and, with `withErrors`, on
// its standard error.
inline std::string commandOutput(const std::string& command, bool withErrors = false) {
  std::string output;
  FILE* pipe = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// Page `page` of the PDF as pdftoppm renders it at `dpi`, or null.
inline std::shared_ptr<Surface> renderPdfPage(const std::filesystem::path& pdf, int page, int dpi) {
  const std::filesystem::path prefix =
      std::filesystem::temp_directory_path() / ("rendered-" + std::to_string(::getpid()) + "-" + std::to_string(page));
  commandOutput("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                std::to_string(page) + " '" + pdf.string() + "' '" + prefix.string() + "'");
  std::shared_ptr<Surface> rendered = readSurfacePng(prefix.string() + ".png");
  std::filesystem::remove(prefix.string() + ".png");
  return rendered;
}

// The grey level of a pixel (red in the low byte).
inline int printedGrey(uint32_t pixel) {
  return ((pixel & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + ((pixel >> 16) & 0xFF) * 11) / 100;
}

// Fails the test unless page `page` of `pdf`, rendered at `renderDpi`, shows
// the raster page `raster` (the printable area, `offset` printer pixels from
// the paper's corner, at `printerDpi`, a whole multiple of `renderDpi`):
// each block of paper pixels is averaged to one rendered pixel, and at most
// `differingShare` of the printable area's pixels may differ by more than
// `tolerance` grey levels from the raster's at that pixel and its
// neighbours. On failure the rendered page and a diff picture
// (red where they differ) go to the temporary directory, named after `name`,
// with the raster reduced to the rendering's resolution.
inline void expectPdfPageShowsRaster(const std::filesystem::path& pdf, int page, const Surface& raster, POINT offset,
                                     int printerDpi, int renderDpi, const std::string& name, int tolerance = 64,
                                     double differingShare = 0.004) {
  ASSERT_EQ(printerDpi % renderDpi, 0);
  const int factor = printerDpi / renderDpi;
  std::shared_ptr<Surface> rendered = renderPdfPage(pdf, page, renderDpi);
  ASSERT_NE(rendered, nullptr) << "pdftoppm rendered no page " << page << " of " << pdf;
  // Rendered pixels cover whole blocks of paper pixels; those that cover
  // the printable area are compared, paper outside it counting as white.
  const int left = offset.x / factor, top = offset.y / factor;
  const int width = (offset.x + raster.width + factor - 1) / factor - left;
  const int height = (offset.y + raster.height + factor - 1) / factor - top;
  ASSERT_GE(rendered->width, left + width);
  ASSERT_GE(rendered->height, top + height);
  auto paperGrey = [&](int x, int y) {
    int rx = x - offset.x, ry = y - offset.y;
    bool inside = rx >= 0 && ry >= 0 && rx < raster.width && ry < raster.height;
    return inside ? printedGrey(raster.row(ry)[rx]) : 255;
  };
  std::shared_ptr<Surface> reduced = makeSurface(width, height, 24, 0xFFFFFF);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int total = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) total += paperGrey((left + x) * factor + dx, (top + y) * factor + dy);
      const int expected = total / (factor * factor);
      reduced->row(y)[x] = RGB(expected, expected, expected);
    }
  // A rendered pixel matches when it is near the raster's grey there or at
  // a neighbour: renderers may move an edge by a pixel.
  std::shared_ptr<Surface> diff = makeSurface(width, height, 24, 0xFFFFFF);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int shown = printedGrey(rendered->row(top + y)[left + x]);
      bool near = false;
      for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1) && !near; ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1) && !near; ++nx)
          near = std::abs(int(reduced->row(ny)[nx] & 0xFF) - shown) <= tolerance;
      if (!near) {
        ++differing;
        diff->row(y)[x] = 0x0000FF;
      } else if ((reduced->row(y)[x] & 0xFF) < 250) {
        diff->row(y)[x] = 0xD0D0D0;
      }
    }
  if (differing > width * height * differingShare) {
    const auto directory = std::filesystem::temp_directory_path();
    const std::string renderedPath = (directory / (name + ".rendered.png")).string();
    const std::string diffPath = (directory / (name + ".diff.png")).string();
    const std::string rasterPath = (directory / (name + ".raster.png")).string();
    writeSurfacePng(*rendered, renderedPath);
    writeSurfacePng(*diff, diffPath);
    writeSurfacePng(*reduced, rasterPath);
    ADD_FAILURE() << differing << " of " << width * height << " pixels of page " << page << " differ from the raster;"
                  << " rendered: " << renderedPath << ", the raster reduced: " << rasterPath
                  << ", differences in red: " << diffPath;
  }
}

// The fonts pdffonts lists, one line each after its two heading lines.
inline std::string pdfFontLines(const std::filesystem::path& pdf) {
  std::string listing = commandOutput("pdffonts '" + pdf.string() + "'");
  for (int heading = 0; heading < 2; ++heading) {
    std::size_t end = listing.find('\n');
    listing.erase(0, end == std::string::npos ? listing.size() : end + 1);
  }
  return listing;
}
