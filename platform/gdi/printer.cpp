// The printer driver GFPRINT: printer DCs that draw each page into a raster
// and onto a vector page of the document's PDF, the printer escapes that
// run a print job, and the pages' PNG files when the printer is set to
// write them.
#include "platform/gdi/printer.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/printer_setup_dialog.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/vector_page.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/settings_directory.h"
#include "platform/kernel/windows_path.h"
#include "platform/user/dialogs/message_box.h"

struct PrintJob {
  std::string port;
  PrinterSetup setup;
  ABORTPROC abortProc = nullptr;
  bool started = false;
  bool bandGiven = false;
  int pages = 0;
  std::string pdfPath;
  std::string pagePrefix;  // PNG pages are pagePrefix + "-<n>.png"
  std::vector<std::string> written;
  VectorDocument pdf;

  void discard() {
    pdf.abandon();
    std::error_code ignored;
    for (const std::string& file : written) std::filesystem::remove(file, ignored);
    written.clear();
    started = false;
  }
};

void PrintJobDeleter::operator()(PrintJob* job) const {
  if (job->started) job->discard();
  delete job;
}

namespace {

int tenthsMmToPixels(int tenths, int dpi) { return static_cast<int>((static_cast<long long>(tenths) * dpi + 127) / 254); }

bool isOurDriver(LPCSTR driver) {
  if (!driver) return false;
  std::string name = driver;
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".DRV") == 0) name.resize(name.size() - 4);
  return strcasecmp(name.c_str(), PRINTER_DRIVER_NAME) == 0;
}

bool isOurDevice(LPCSTR device) { return device && strcasecmp(device, PRINTER_DEVICE_NAME) == 0; }

void applyDevMode(PrinterSetup& setup, const DEVMODE* mode) {
  if (!mode) return;
  DWORD fields = mode->dmFields;
  if ((fields & DM_ORIENTATION) && (mode->dmOrientation == DMORIENT_PORTRAIT || mode->dmOrientation == DMORIENT_LANDSCAPE))
    setup.orientation = mode->dmOrientation;
  if (fields & DM_PAPERSIZE) {
    setup.paperSize = mode->dmPaperSize;
    if (mode->dmPaperSize == DMPAPER_A4) setup.paperWidth = 2100, setup.paperLength = 2970;
    else if (mode->dmPaperSize == DMPAPER_LEGAL) setup.paperWidth = 2159, setup.paperLength = 3556;
    else if (mode->dmPaperSize == DMPAPER_LETTER) setup.paperWidth = 2159, setup.paperLength = 2794;
  }
  if ((fields & DM_PAPERLENGTH) && mode->dmPaperLength > 0) setup.paperLength = mode->dmPaperLength;
  if ((fields & DM_PAPERWIDTH) && mode->dmPaperWidth > 0) setup.paperWidth = mode->dmPaperWidth;
  if ((fields & DM_COPIES) && mode->dmCopies > 0) setup.copies = mode->dmCopies;
  if ((fields & DM_COLOR) && (mode->dmColor == DMCOLOR_MONOCHROME || mode->dmColor == DMCOLOR_COLOR))
    setup.color = mode->dmColor;
  if (fields & DM_DUPLEX) setup.duplex = mode->dmDuplex;
  if (fields & DM_PRINTQUALITY) {
    if (mode->dmPrintQuality > 0) setup.dpi = mode->dmPrintQuality;
    else if (mode->dmPrintQuality == DMRES_DRAFT || mode->dmPrintQuality == DMRES_LOW) setup.dpi = 150;
    else setup.dpi = 300;
  }
  if (setup.dpi < 36 || setup.dpi > 1200) setup.dpi = 300;
}

void fillDevMode(const PrinterSetup& setup, DEVMODE& mode) {
  std::memset(&mode, 0, sizeof mode);
  std::strncpy(mode.dmDeviceName, PRINTER_DEVICE_NAME, CCHDEVICENAME - 1);
  mode.dmSpecVersion = 0x030A;
  mode.dmSize = 68;
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY |
                  DM_COLOR | DM_DUPLEX;
  mode.dmOrientation = setup.orientation;
  mode.dmPaperSize = setup.paperSize;
  mode.dmPaperLength = setup.paperLength;
  mode.dmPaperWidth = setup.paperWidth;
  mode.dmScale = 100;
  mode.dmCopies = setup.copies;
  mode.dmPrintQuality = setup.dpi;
  mode.dmColor = setup.color;
  mode.dmDuplex = setup.duplex;
  mode.dmYResolution = setup.dpi;
}

DeviceCaps printerCaps(const PrinterSetup& setup) {
  DeviceCaps caps;
  bool landscape = setup.orientation == DMORIENT_LANDSCAPE;
  int paperWidth = tenthsMmToPixels(landscape ? setup.paperLength : setup.paperWidth, setup.dpi);
  int paperHeight = tenthsMmToPixels(landscape ? setup.paperWidth : setup.paperLength, setup.dpi);
  int margin = tenthsMmToPixels(setup.marginTenthsMm, setup.dpi);
  caps.technology = DT_RASPRINTER;
  caps.physicalWidth = paperWidth;
  caps.physicalHeight = paperHeight;
  caps.offsetX = margin;
  caps.offsetY = margin;
  caps.horzRes = std::max(1, paperWidth - 2 * margin);
  caps.vertRes = std::max(1, paperHeight - 2 * margin);
  caps.logPixelsX = setup.dpi;
  caps.logPixelsY = setup.dpi;
  bool mono = setup.color == DMCOLOR_MONOCHROME;
  caps.bitsPixel = mono ? 1 : 24;
  caps.numColors = mono ? 2 : -1;
  caps.rasterCaps = RC_BITBLT | RC_BANDING | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                    RC_STRETCHBLT | RC_STRETCHDIB;
  return caps;
}

// A document name as a file name part: letters, digits, blanks, dots,
// dashes and underscores kept, anything else (path separators included)
// made an underscore, and no leading dot.
std::string safeFilePart(const std::string& name) {
  std::string result;
  for (char c : name.substr(0, 64)) {
    bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '.' || c == '-' || c == '_';
    result += keep ? c : '_';
  }
  while (!result.empty() && result.front() == '.') result.erase(result.begin());
  return result.empty() ? "document" : result;
}

// Decides where a document goes: a device port ("LPT1:", "FILE:") and a
// directory receive files named after the document; any other port is the
// PDF file itself.
void chooseOutput(PrintJob& job, const std::string& document) {
  namespace fs = std::filesystem;
  const std::string& given = job.port;
  bool devicePort = given.back() == ':' && given.find_first_of("/\\") == std::string::npos;
  std::string port = nativePath(given);
  fs::path directory;
  if (devicePort) directory = settingsPath("printer");
  else if (fs::is_directory(port) || given.back() == '/' || given.back() == '\\') directory = port;
  if (!directory.empty()) {
    std::error_code ignored;
    fs::create_directories(directory, ignored);
    std::string stem = safeFilePart(document);
    job.pdfPath = (directory / (stem + ".pdf")).string();
    job.pagePrefix = (directory / stem).string();
    return;
  }
  job.pdfPath = port;
  job.pagePrefix = port;
}

int startDocument(PrintJob& job, const char* name, int length) {
  if (job.started) return SP_ERROR;
  std::string document = name ? std::string(name, length > 0 ? strnlen(name, static_cast<std::size_t>(length)) : std::strlen(name))
                              : std::string("document");
  chooseOutput(job, document);
  DeviceCaps caps = printerCaps(job.setup);
  double pointsPerPixel = 72.0 / job.setup.dpi;
  if (!job.pdf.open(job.pdfPath, caps.physicalWidth * pointsPerPixel, caps.physicalHeight * pointsPerPixel,
                    {caps.offsetX, caps.offsetY}, job.setup.dpi))
    return SP_ERROR;
  job.written.push_back(job.pdfPath);
  job.started = true;
  job.pages = 0;
  return 1;
}

// Ends the page: asks the abort procedure, writes the page out (its PNG
// only when the printer is set to) and clears the surface for the next one.
int endPage(HDC hdc, DeviceContext& dc) {
  PrintJob& job = *dc.job;
  if (!job.started) return SP_ERROR;
  if (job.abortProc && !job.abortProc(hdc, 0)) {
    job.discard();
    return SP_APPABORT;
  }
  ++job.pages;
  if (job.setup.pagePictures) {
    std::string png = job.pagePrefix + "-" + std::to_string(job.pages) + ".png";
    if (!writeSurfacePng(*dc.surface, png, PngSpeed::Fast)) return SP_OUTOFDISK;
    job.written.push_back(png);
  }
  if (!job.pdf.endPage(job.setup.copies)) return SP_OUTOFDISK;
  std::fill(dc.surface->pixels.begin(), dc.surface->pixels.end(), 0xFFFFFF);
  return 1;
}

bool supportsEscape(int escape) {
  switch (escape) {
    case NEWFRAME: case ABORTDOC: case NEXTBAND: case FLUSHOUTPUT: case DRAFTMODE: case QUERYESCSUPPORT:
    case SETABORTPROC: case STARTDOC: case ENDDOC: case GETPHYSPAGESIZE: case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: case SETCOPYCOUNT: case DRAWPATTERNRECT:
      return true;
    default: return false;
  }
}

void drawPatternRect(DeviceContext& dc, const DRAWPATRECT& rect) {
  BrushPaint paint;
  paint.kind = BrushPaint::Solid;
  int grey = rect.wStyle == 2 ? 255 - std::min<int>(rect.wPattern, 100) * 255 / 100 : 0;
  uint32_t color = rect.wStyle == 1 ? 0xFFFFFF : RGB(static_cast<BYTE>(grey), static_cast<BYTE>(grey), static_cast<BYTE>(grey));
  paint.color = devicePixel(dc, color);
  for (int y = rect.ptPosition.y; y < rect.ptPosition.y + rect.ptSize.y; ++y)
    paintSpan(dc, y, rect.ptPosition.x, rect.ptPosition.x + rect.ptSize.x, paint, R2_COPYPEN);
  if (PageDrawing page{dc}) {
    addRectPath(page.canvas(), {rect.ptPosition.x, rect.ptPosition.y, rect.ptPosition.x + rect.ptSize.x,
                                rect.ptPosition.y + rect.ptSize.y});
    page.fill(paint, R2_COPYPEN);
  }
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The comma-separated parts of a WIN.INI value, trimmed.
std::vector<std::string> profileParts(LPCSTR section, LPCSTR key) {
  std::vector<std::string> parts;
  std::string value = profileString(section, key, "");
  for (std::size_t start = 0;;) {
    std::size_t comma = value.find(',', start);
    parts.push_back(trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// The port of our device in WIN.INI [devices] ("GFPRINT,port[,port...]").
std::string profilePort() {
  std::vector<std::string> parts = profileParts("devices", PRINTER_DEVICE_NAME);
  return parts.size() < 2 ? std::string() : parts[1];
}

// Exports travel as FARPROC; callers cast them back to the entry's type.
template <typename Function>
FARPROC exported(Function* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

const ModuleExport kDriverExports[] = {
    {"EXTDEVICEMODE", exported(&ExtDeviceMode), 90},
    {"DEVICEMODE", exported(&DeviceMode), 13},
};

// The driver is there as soon as the GDI is: registered at start-up.
const HMODULE kDriverModule = [] {
  ModuleDefinition definition;
  definition.name = PRINTER_DRIVER_NAME;
  definition.codeAddress = reinterpret_cast<const void*>(&ExtDeviceMode);
  definition.exports = kDriverExports;
  definition.exportCount = std::size(kDriverExports);
  return registerModule(definition);
}();

}  // namespace

cairo_t* vectorCanvas(const DeviceContext& dc) {
  return dc.dcKind == DcKind::Printer && dc.job && dc.job->started ? dc.job->pdf.canvas() : nullptr;
}

BOOL installDefaultPrinter(LPCSTR port) {
  if (!port || !*port) return FALSE;
  std::string device = std::string(PRINTER_DEVICE_NAME) + "," + PRINTER_DRIVER_NAME + "," + port;
  std::string devices = std::string(PRINTER_DRIVER_NAME) + "," + port;
  return WriteProfileString("windows", "device", device.c_str()) &&
         WriteProfileString("devices", PRINTER_DEVICE_NAME, devices.c_str());
}

BOOL readDefaultPrinter(PrinterName* name) {
  std::vector<std::string> parts = profileParts("windows", "device");
  if (!name || parts.size() < 3 || parts[0].empty() || parts[1].empty() || parts[2].empty()) return FALSE;
  *name = PrinterName{parts[0], parts[1], parts[2]};
  return TRUE;
}

PrinterSetup& printerSetup() {
  static PrinterSetup setup;
  return setup;
}

HDC createPrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init, bool informationOnly) {
  if (!isOurDriver(driver) || !isOurDevice(device)) return 0;
  std::string output = port && *port ? port : profilePort();
  if (output.empty()) return 0;
  PrinterSetup setup = printerSetup();
  applyDevMode(setup, init);
  DeviceCaps caps = printerCaps(setup);
  std::shared_ptr<Surface> page;
  if (!informationOnly) {
    page = makeSurface(caps.horzRes, caps.vertRes, caps.bitsPixel, 0xFFFFFF);
    if (!page) return 0;
  }
  DeviceContext* dc = nullptr;
  HDC hdc = addDc(informationOnly ? DcKind::Information : DcKind::Printer, page, {0, 0},
                  Region(RECT{0, 0, caps.horzRes, caps.vertRes}), caps, &dc);
  if (hdc == 0) return 0;
  dc->job.reset(new PrintJob);
  dc->job->port = output;
  dc->job->setup = setup;
  return hdc;
}

int Escape(HDC hdc, int escape, int inCount, const void* in, void* out) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !dc->job) return 0;
  PrintJob& job = *dc->job;
  bool drawable = dc->dcKind == DcKind::Printer;
  switch (escape) {
    case QUERYESCSUPPORT: return in && supportsEscape(*static_cast<const int*>(in)) ? 1 : 0;
    case GETPHYSPAGESIZE:
      if (!out) return SP_ERROR;
      *static_cast<POINT*>(out) = {dc->caps.physicalWidth, dc->caps.physicalHeight};
      return 1;
    case GETPRINTINGOFFSET:
      if (!out) return SP_ERROR;
      *static_cast<POINT*>(out) = {dc->caps.offsetX, dc->caps.offsetY};
      return 1;
    case GETSCALINGFACTOR:
      if (out) *static_cast<POINT*>(out) = {0, 0};
      return 1;
    case SETCOPYCOUNT:
      if (in) job.setup.copies = std::max(1, *static_cast<const int*>(in));
      if (out) *static_cast<int*>(out) = job.setup.copies;
      return 1;
    case FLUSHOUTPUT: case DRAFTMODE: return 1;
    default: break;
  }
  if (!drawable) return SP_ERROR;
  switch (escape) {
    case SETABORTPROC:
      job.abortProc = reinterpret_cast<ABORTPROC>(const_cast<void*>(in));
      return 1;
    case STARTDOC: return startDocument(job, static_cast<const char*>(in), inCount);
    case NEWFRAME: return endPage(hdc, *dc);
    case NEXTBAND: {
      if (!out || !job.started) return SP_ERROR;
      RECT* band = static_cast<RECT*>(out);
      if (!job.bandGiven) {
        job.bandGiven = true;
        *band = {0, 0, dc->caps.horzRes, dc->caps.vertRes};
        return 1;
      }
      job.bandGiven = false;
      *band = {0, 0, 0, 0};
      return endPage(hdc, *dc);
    }
    case ENDDOC: {
      if (!job.started) return SP_ERROR;
      if (!job.pdf.close()) {
        // A document without its end is no document: nothing of it stays.
        job.discard();
        return SP_OUTOFDISK;
      }
      job.started = false;
      job.written.clear();
      return 1;
    }
    case ABORTDOC:
      if (!job.started) return SP_ERROR;
      job.discard();
      return 1;
    case DRAWPATTERNRECT:
      if (!in) return SP_ERROR;
      drawPatternRect(*dc, *static_cast<const DRAWPATRECT*>(in));
      return 1;
    default: return 0;
  }
}

int ExtDeviceMode(HWND owner, HMODULE, DEVMODE* out, LPCSTR device, LPCSTR, const DEVMODE* in, LPCSTR, WORD mode) {
  if (mode == 0) return static_cast<int>(sizeof(DEVMODE));
  if (device && !isOurDevice(device)) return -1;
  PrinterSetup setup = printerSetup();
  if (mode & DM_IN_BUFFER) applyDevMode(setup, in);
  if (mode & DM_IN_PROMPT) {
    DEVMODE choices{};
    if (printerSetupDialog(owner, setup, choices) != IDOK) return IDCANCEL;
    applyDevMode(setup, &choices);
  }
  if ((mode & DM_OUT_BUFFER) && out) fillDevMode(setup, *out);
  if (mode & DM_UPDATE) printerSetup() = setup;
  return IDOK;
}

int DeviceMode(HWND owner, HMODULE, LPCSTR device, LPCSTR) {
  if (device && !isOurDevice(device)) return -1;
  DEVMODE choices{};
  if (printerSetupDialog(owner, printerSetup(), choices) != IDOK) return IDCANCEL;
  applyDevMode(printerSetup(), &choices);
  return IDOK;
}
