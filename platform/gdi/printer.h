// The printer: one configurable printer behind the driver GFPRINT, whose DCs
// write each document as one PDF of vector pages (shapes as paths, text as
// text in embedded subsets of its fonts, bitmaps as images) and, when set
// to, each page as a PNG file of its raster. The port (a Windows or native
// path) names where: a directory receives "<document>.pdf" and
// "<document>-<page>.png"; a device port ("LPT1:", "FILE:") does the same in
// the settings directory's "printer" folder; any other name is a file, which
// receives the PDF, with the pages' PNGs beside it as "<file>-<page>.png".
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdi.h"

constexpr const char* PRINTER_DRIVER_NAME = "GFPRINT";
constexpr const char* PRINTER_DEVICE_NAME = "Gridform Printer";

// The printer's settings, which a DEVMODE given to CreateDC overrides field
// by field. Paper sizes are in tenths of a millimetre.
struct PrinterSetup {
  int dpi = 300;
  int paperSize = 1;              // DMPAPER_LETTER
  int paperWidth = 2159;
  int paperLength = 2794;
  int orientation = 1;            // DMORIENT_PORTRAIT
  int marginTenthsMm = 64;        // the unprintable border on every side
  int color = 2;                  // DMCOLOR_COLOR
  int copies = 1;
  int duplex = 1;
  bool pagePictures = false;      // each page is also written as a PNG file
};

// The settings new printer DCs start from (ExtDeviceMode with DM_UPDATE
// changes them; tests set them).
PrinterSetup& printerSetup();

// The DEVMODE field bits and values the driver knows.
constexpr DWORD DM_ORIENTATION = 0x0000001;
constexpr DWORD DM_PAPERSIZE = 0x0000002;
constexpr DWORD DM_PAPERLENGTH = 0x0000004;
constexpr DWORD DM_PAPERWIDTH = 0x0000008;
constexpr DWORD DM_SCALE = 0x0000010;
constexpr DWORD DM_COPIES = 0x0000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x0000200;
constexpr DWORD DM_PRINTQUALITY = 0x0000400;
constexpr DWORD DM_COLOR = 0x0000800;
constexpr DWORD DM_DUPLEX = 0x0001000;
constexpr DWORD DM_YRESOLUTION = 0x0002000;
constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_LEGAL = 5;
constexpr int DMPAPER_A4 = 9;
constexpr int DMCOLOR_MONOCHROME = 1;
constexpr int DMCOLOR_COLOR = 2;
constexpr int DMDUP_SIMPLEX = 1;
constexpr int DMDUP_VERTICAL = 2;
constexpr int DMDUP_HORIZONTAL = 3;
constexpr int DMRES_DRAFT = -1;
constexpr int DMRES_LOW = -2;
constexpr int DMRES_MEDIUM = -3;
constexpr int DMRES_HIGH = -4;

// ExtDeviceMode's modes.
constexpr WORD DM_UPDATE = 1;
constexpr WORD DM_COPY = 2;
constexpr WORD DM_PROMPT = 4;
constexpr WORD DM_MODIFY = 8;
constexpr WORD DM_OUT_BUFFER = DM_COPY;
constexpr WORD DM_IN_PROMPT = DM_PROMPT;
constexpr WORD DM_IN_BUFFER = DM_MODIFY;

// The driver is a built-in module named GFPRINT (LoadLibrary("GFPRINT.DRV")
// finds it) exporting EXTDEVICEMODE and DEVICEMODE by name.

// The driver's ExtDeviceMode entry. Mode 0 returns the size of its DEVMODE.
// Otherwise the settings (the printer's, changed by `in` under DM_IN_BUFFER)
// go to `out` under DM_OUT_BUFFER and become the printer's under DM_UPDATE.
// DM_IN_PROMPT shows the setup dialog (printer_setup_dialog.h), starting
// from those settings, for the responder to answer: what it chooses is
// applied; when it cancels (as an unanswered dialog is) the result is
// IDCANCEL and nothing is written or changed. Returns IDOK, or -1 for an
// unknown device.
int ExtDeviceMode(HWND owner, HMODULE driver, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                  LPCSTR profile, WORD mode);

// The driver's DEVICEMODE entry: its setup dialog for the printer's own
// settings, which change when the responder answers OK. Returns IDOK,
// IDCANCEL when cancelled, or -1 for an unknown device.
int DeviceMode(HWND owner, HMODULE driver, LPCSTR device, LPCSTR port);

// Writes WIN.INI so that our printer is the default one, printing to
// `port`: [windows] device= and its line in [devices]. FALSE when WIN.INI
// cannot be written.
BOOL installDefaultPrinter(LPCSTR port);

// The default printer as WIN.INI [windows] device= names it
// ("device,driver,port"); FALSE when it names none or a part is missing.
struct PrinterName {
  std::string device;
  std::string driver;
  std::string port;
};
BOOL readDefaultPrinter(PrinterName* name);

// Used by CreateDC and CreateIC: a printer DC of our driver, 0 when `driver`
// or `device` is not ours. A missing port is taken from the device's line
// in WIN.INI [devices]; with none there either, no DC is made.
HDC createPrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init, bool informationOnly);
