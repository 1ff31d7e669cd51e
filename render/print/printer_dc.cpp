// The default printer, its DEVMODE and DC, the print-file permission and
// the print-job block.
#include "render/print/printer_dc.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/dialogs/message_box.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

using ExtDeviceModeEntry = int (*)(HWND, HMODULE, DEVMODE*, LPCSTR, LPCSTR, const DEVMODE*, LPCSTR, WORD);

// gfPrintDeviceMode finds the driver's entry by this export number, not by name.
constexpr WORD EXTDEVICEMODE_ORDINAL = 90;

// Built at first use and shared by the whole process, so a permission holds for every report until
// gfPrintForgetFileNames. Names match as exact strings: another spelling of the same path is a
// different entry.
std::set<std::string>& allowedFileNames() {
  static std::set<std::string> names;
  return names;
}

// Copies the terminating null too, hence length + 1. Null when the pool has no memory; gfPrinterDC
// stores that as it is, and gfPrintDeviceMode checks for it in the driver and device names.
char* poolCopy(ReportObject* report, const char* text) {
  const std::size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length + 1), report->allocTag));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

// Such a report names no label sheet, so fillFields works out the paper length from the label
// measures.
bool labelWithoutSheet(const ReportObject* report) {
  return report->processing == PROCESSING_LABEL && (report->labelName == nullptr || report->labelName[0] == '\0');
}

// Has to cover each setting fillFields acts on, or gfPrinterDC would skip the DEVMODE and the
// setting would be lost. It may say yes where fillFields then sets nothing, as for two uncollated
// copies of a rich text report; gfPrintDeviceMode returns null in that case.
bool wantsDeviceMode(const ReportObject* report, int allowPrompt) {
  const bool collate = (report->modeFlags & MODE_PRINT_COLLATE) != 0;
  const bool prompt = (report->modeFlags & MODE_PRINT_PROMPT) != 0;
  return report->printOrientation != 0 || labelWithoutSheet(report) || (report->printCopies > 1 && !collate) ||
         report->printDuplex != 0 || report->printPaperSize != 0 || report->printPaperSource != 0 ||
         report->printColor != 0 || report->printQuality != 0 || report->printScale != 0 || (prompt && allowPrompt);
}

// Zero does not get here, as fillFields tests for it first; 1 and unknown values become simplex.
int duplexCode(int16_t value) {
  switch (value) {
    case 2: return DMDUP_HORIZONTAL;
    case 3: return DMDUP_VERTICAL;
    default: return DMDUP_SIMPLEX;
  }
}

// As with duplexCode, zero is filtered out by the caller; 1 and unknown values become high
// quality.
int qualityCode(int16_t value) {
  switch (value) {
    case 2: return DMRES_MEDIUM;
    case 3: return DMRES_LOW;
    case 4: return DMRES_DRAFT;
    default: return DMRES_HIGH;
  }
}

// Fills the fields the report's settings ask for; returns the mode bits to
// add (DM_IN_PROMPT when the driver is to ask).
WORD fillFields(ReportObject* report, DEVMODE* mode, int allowPrompt) {
  WORD extra = 0;
  if (labelWithoutSheet(report)) {
    mode->dmFields |= DM_PAPERLENGTH;
    // Top and bottom margins plus one height and one spacing per row. With margins of 10 and 10,
    // labels 100 high, spacing 5 and 4 rows this is 20 + 105 * 4 = 440 report units, which the
    // next line turns into the tenths of a millimetre that dmPaperLength counts in.
    const int32_t length = report->printMarginTop + report->printMarginBottom +
                           (int32_t{report->labelHeight} + report->labelRowsSpacing) * report->labelRows;
    mode->dmPaperLength = gfUnitsToTenthsMm(report, length);
  }
  // Only uncollated copies are left to the driver; a collated job and a rich text report keep
  // DM_COPIES clear.
  if (report->printCopies > 1 && (report->modeFlags & MODE_PRINT_COLLATE) == 0 &&
      report->processing != PROCESSING_RICH_TEXT) {
    mode->dmFields |= DM_COPIES;
    mode->dmCopies = report->printCopies;
  }
  if (report->printDuplex != 0) {
    mode->dmFields |= DM_DUPLEX;
    mode->dmDuplex = duplexCode(report->printDuplex);
  }
  if (report->printPaperSize != 0) {
    mode->dmFields |= DM_PAPERSIZE;
    mode->dmPaperSize = report->printPaperSize;
  }
  if (report->printPaperSource != 0) {
    mode->dmFields |= DM_DEFAULTSOURCE;
    mode->dmDefaultSource = report->printPaperSource;
  }
  if (report->printColor != 0) {
    mode->dmFields |= DM_COLOR;
    mode->dmColor = report->printColor == 1 ? DMCOLOR_COLOR : report->printColor == 2 ? DMCOLOR_MONOCHROME : 0;
  }
  if (report->printQuality != 0) {
    mode->dmFields |= DM_PRINTQUALITY;
    mode->dmPrintQuality = qualityCode(report->printQuality);
  }
  if (report->printScale != 0) {
    mode->dmFields |= DM_SCALE;
    mode->dmScale = report->printScale;
  }
  // The report's 1 is landscape and 2 portrait, the reverse of the DMORIENT values, so the number
  // cannot be passed through. 3 sets no field and leaves the choice to the driver's prompt, if
  // prompting is allowed.
  if (report->printOrientation == 1 || report->printOrientation == 2) {
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = report->printOrientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  } else if (report->printOrientation == 3 && allowPrompt) {
    extra |= DM_IN_PROMPT;
  }
  if ((report->modeFlags & MODE_PRINT_PROMPT) != 0 && allowPrompt) extra |= DM_IN_PROMPT;
  return extra;
}

}  // namespace

int gfPrintGetDefaultPrinter(char** driver, char** device, char** port, std::string* buffer) {
  *buffer = profileString("windows", "device", "");
  char* parts[3] = {nullptr, nullptr, nullptr};
  int found = 0;
  char* cursor = buffer->data();
  // Each part is ended in place by overwriting its comma with a null. "D,GFPRINT,LPT1:" gives D,
  // GFPRINT and LPT1:, while "D,,GFPRINT" yields only two parts and fails below. Text after a
  // third comma is ignored.
  while (found < 3) {
    while (*cursor == ',') ++cursor;
    if (*cursor == '\0') break;
    parts[found++] = cursor;
    while (*cursor != '\0' && *cursor != ',') ++cursor;
    if (*cursor == ',') *cursor++ = '\0';
  }
  // The caller's pointers are written only on full success, so a failure leaves them as they were.
  if (found < 3) return 0;
  *device = parts[0];
  *driver = parts[1];
  *port = parts[2];
  return 1;
}

int gfPrintHasDefaultPrinter() {
  std::string buffer;
  char* driver = nullptr;
  char* device = nullptr;
  char* port = nullptr;
  if (gfPrintGetDefaultPrinter(&driver, &device, &port, &buffer) == 0) return 0;
  HDC dc = CreateDC(driver, device, port, nullptr);
  if (dc == 0) return 0;
  DeleteDC(dc);
  return 1;
}

// Clearing each pointer after the free makes a second call harmless.
void gfPrintFreeJobNames(ReportObject* report) {
  for (char** name : {&report->printDriverName, &report->printDeviceName, &report->printPortName}) {
    if (*name != nullptr) shPoolFree(report->heap, *name);
    *name = nullptr;
  }
}

HDC gfPrinterDC(ReportObject* report, int allowPrompt) {
  std::string buffer;
  char* driver = nullptr;
  char* device = nullptr;
  char* port = nullptr;
  if (gfPrintGetDefaultPrinter(&driver, &device, &port, &buffer) == 0) return 0;
  const char* file = report->printFileName;
  // A print file takes the port's place both in the job names and in the CreateDC calls. The cast
  // only fits the variable's type; nothing here writes through it.
  if (file != nullptr && file[0] != '\0' && gfPrintFileNameAllowed(file)) port = const_cast<char*>(file);
  // The names must be renewed before gfPrintDeviceMode runs, since it reads driver, device and
  // port from the report and not from the locals here.
  gfPrintFreeJobNames(report);
  report->printDriverName = poolCopy(report, driver);
  report->printDeviceName = poolCopy(report, device);
  report->printPortName = poolCopy(report, port);

  HDC dc = 0;
  if (wantsDeviceMode(report, allowPrompt)) {
    if (DEVMODE* mode = gfPrintDeviceMode(report, allowPrompt)) {
      dc = CreateDC(driver, device, port, mode);
      shPoolFree(report->heap, mode);
    }
  }
  // Reached with no DEVMODE, but also when CreateDC failed with one, so the job then prints with
  // the printer's own defaults.
  if (dc == 0) dc = CreateDC(driver, device, port, nullptr);
  return dc;
}

DEVMODE* gfPrintDeviceMode(ReportObject* report, int allowPrompt) {
  if (report->printDriverName == nullptr || report->printDeviceName == nullptr) return nullptr;
  const std::string libraryName = std::string(report->printDriverName) + ".DRV";
  const HINSTANCE library = LoadLibrary(libraryName.c_str());
  // LoadLibrary reports failure as an error code below 32, not as a null handle.
  if (library < 32) return nullptr;
  auto entry = reinterpret_cast<ExtDeviceModeEntry>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, exportOrdinal(EXTDEVICEMODE_ORDINAL))));
  if (entry == nullptr) {
    FreeLibrary(library);
    return nullptr;
  }
  DEVMODE input{};
  // The last byte stays zero from the initializer, so a name that is too long is cut but still
  // terminated.
  std::strncpy(input.dmDeviceName, report->printDeviceName, CCHDEVICENAME - 1);
  input.dmSpecVersion = 0x030A;
  input.dmSize = 68;
  // With mode 0 and no buffers the driver only returns the size of its DEVMODE, private data
  // included.
  const int size = entry(report->window, library, nullptr, report->printDeviceName, report->printPortName, nullptr,
                         nullptr, 0);
  // The driver's size may exceed the public structure; a zero or negative answer is raised to
  // sizeof(DEVMODE).
  const uint32_t bytes = static_cast<uint32_t>(std::max<int>(size, static_cast<int>(sizeof(DEVMODE))));
  auto* output = static_cast<DEVMODE*>(shPoolAlloc(report->heap, bytes, report->allocTag));
  bool ok = output != nullptr;
  if (ok) {
    std::memset(static_cast<void*>(output), 0, bytes);
    const WORD mode = static_cast<WORD>(DM_IN_BUFFER | DM_OUT_BUFFER | fillFields(report, &input, allowPrompt));
    // No field is set and no prompt wanted, so the driver would have nothing to change and the
    // caller does without a DEVMODE.
    if (input.dmFields == 0 && (mode & DM_IN_PROMPT) == 0) {
      ok = false;
    } else {
      const int result = entry(report->window, library, output, report->printDeviceName, report->printPortName,
                               &input, nullptr, mode);
      // IDCANCEL is a positive number, so the test for a negative result alone would take a
      // cancelled prompt for success. It counts as a cancel only if a prompt was asked for.
      ok = result >= 0 && !((mode & DM_IN_PROMPT) != 0 && result == IDCANCEL);
    }
  }
  FreeLibrary(library);
  if (!ok && output != nullptr) {
    shPoolFree(report->heap, output);
    output = nullptr;
  }
  return output;
}

void gfPrintAllowFileName(const char* path) {
  if (path != nullptr && path[0] != '\0') allowedFileNames().insert(path);
}

void gfPrintForgetFileNames() { allowedFileNames().clear(); }

bool gfPrintFileNameAllowed(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  return allowedFileNames().count(path) != 0 || untrustedFileAllowed(path);
}

HGLOBAL gfPrintNewJobBlock(HDC dc) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PrintJobBlock));
  if (block == 0) return 0;
  auto* job = static_cast<PrintJobBlock*>(GlobalLock(block));
  // The block has no owner yet, so it is freed here when it cannot be locked.
  if (job == nullptr) {
    GlobalFree(block);
    return 0;
  }
  job->self = block;
  job->dc = dc;
  GlobalUnlock(block);
  return block;
}

HDC gfPrintJobDC(HGLOBAL block) {
  if (block == static_cast<HGLOBAL>(0xFFFF)) return 0;
  auto* job = static_cast<PrintJobBlock*>(GlobalLock(block));
  if (job == nullptr) return 0;
  // Read before the unlock, because the pointer to a moveable block holds only while it is locked.
  const HDC dc = job->dc;
  GlobalUnlock(block);
  return dc;
}
