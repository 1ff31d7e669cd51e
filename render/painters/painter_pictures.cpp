// Loading and drawing the pictures that reports name, refusing every name
// that could reach outside the places a downloaded report may read.
#include "render/painters/painter_pictures.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/util/color_values.h"
#include "platform/policy/untrusted_content.h"
#include "render/paint_context.h"
#include "render/painters/painter_shared.h"
#include "runtime/images/image_object.h"

// Checks picture names, then loads, draws and frees the pictures. Loads go through
// gfPaintLoadPicture, which applies the name check before it calls the image loader. A picture has
// one of two lifetimes: gfPaintPictureOnce loads, draws and frees within one call, while
// gfPaintKeptPicture fills a slot owned by the caller. For a kept picture,
// gfPaintReleaseRowPicture must run after drawing, or a picture chosen by an expression would
// carry over to the next row.
bool gfPaintPictureNameAllowed(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (name[0] == '/' || name[0] == '\\') return false;  // absolute, or UNC
  // The cast matters because isalpha is undefined for negative char values.
  if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;  // a drive
  const char* part = name;
  while (true) {
    // Parts are compared whole: "a/../b" is refused at its second part, while "a..b" is one part
    // of length 4 and passes.
    const std::size_t length = std::strcspn(part, "/\\");
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    if (part[length] == '\0') return true;
    part += length + 1;
  }
}

ImageObject* gfPaintLoadPicture(ReportObject* report, HDC hdc, const char* name, int32_t width, int32_t height,
                                const PictureOptions& options) {
  // An empty name or size ends here quietly; only a name that fails the check is reported as
  // refused.
  if (width <= 0 || height <= 0 || name == nullptr || name[0] == '\0') return nullptr;
  if (!gfPaintPictureNameAllowed(name)) {
    untrustedTellRefused(name);
    return nullptr;
  }
  ImageRequest request{};
  request.heap = report->heap;
  request.tag = report->allocTag;
  request.dc = hdc;
  request.name = name;
  // The report's libraries are searched before the file system.
  request.libraries = report->libraries;
  request.libraryOwner = report->ownerContext;
  // Capped before the cast, since a width of 70000 would otherwise wrap to 4464.
  request.displayWidth = static_cast<uint16_t>(width > 0xFFFF ? 0xFFFF : width);
  request.displayHeight = static_cast<uint16_t>(height > 0xFFFF ? 0xFFFF : height);
  if (options.hasTransparent) {
    request.style |= SH_IMAGE_TRANSPARENT;
    request.background = gfModelColorToRGB(options.transparentColour);
  }
  return shImageLoadFile(&request);
}

void gfPaintDrawPicture(ReportObject* report, PaintContext* pc, ImageObject* image, int x, int y) {
  // A printer may have no transparent mode: masks leave the transparent
  // colour out on every device.
  if (gfPaintPrinting(report)) {
    shImageDrawMasked(image, pc->hdc, x, y);
  } else {
    shImageDraw(image, pc->hdc, x, y);
  }
}

void gfPaintPictureOnce(ReportObject* report, PaintContext* pc, const char* name, const RECT* rect) {
  // The empty options mean no transparent colour. A rectangle without width or height loads
  // nothing, so nothing is drawn.
  ImageObject* image =
      gfPaintLoadPicture(report, pc->hdc, name, rect->right - rect->left, rect->bottom - rect->top, {});
  if (image == nullptr) return;
  gfPaintDrawPicture(report, pc, image, rect->left, rect->top);
  shImageFree(image);
}

ImageObject* gfPaintKeptPicture(ReportObject* report, HDC hdc, ImageObject** kept, const PictureAttributes& picture,
                                int32_t width, int32_t height) {
  // A kept picture is returned as it is, even if the size or attributes differ from those it was
  // loaded with.
  if (*kept != nullptr) return *kept;
  PictureOptions options{};
  if (picture.transparentColor != nullptr) {
    options.hasTransparent = true;
    options.transparentColour = static_cast<uint32_t>(gfEvalInteger(report, picture.transparentColor));
  }
  *kept = gfPaintLoadPicture(report, hdc, gfEvalString(report, picture.fileName), width, height, options);
  // After a failed load the slot is still null, so the next call tries again.
  return *kept;
}

void gfPaintReleaseRowPicture(ImageObject** kept, const PictureAttributes& picture) {
  bool varies = false;
  // A tree marks an attribute that holds an expression, and one among the four is enough. With
  // none, the picture stays in its slot for the following rows.
  for (const CompiledExpr* value : {picture.fileName, picture.transparentColor, picture.page, picture.rotation}) {
    varies = varies || (value != nullptr && value->tree != nullptr);
  }
  if (!varies || *kept == nullptr) return;
  shImageFree(*kept);
  *kept = nullptr;
}
