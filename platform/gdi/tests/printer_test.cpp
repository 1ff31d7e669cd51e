// Printing: the default printer from WIN.INI, a job run through the
// escapes, pages as PNG files and one PDF, aborts, DEVMODEs and the driver
// module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/printer_setup_dialog.h"
#include "platform/gdi/surface.h"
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

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("gdi_printer_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    setSettingsDirectory(root.string());
    saved = printerSetup();
    printerSetup().dpi = 100;  // small pages keep the tests quick
  }
  void TearDown() override {
    printerSetup() = saved;
    setSettingsDirectory("");
    fs::remove_all(root);
  }

  // The default printer as WIN.INI names it.
  HDC defaultPrinterDC(const DEVMODE* mode = nullptr) {
    PrinterName name;
    if (!readDefaultPrinter(&name)) return 0;
    return CreateDC(name.driver.c_str(), name.device.c_str(), name.port.c_str(), mode);
  }

  fs::path root;
  PrinterSetup saved;
};

int pdfPages(const fs::path& pdf) {
  std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null | grep '^Pages:' | tr -s ' ' | cut -d' ' -f2";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[32] = {};
  if (!pipe) return -1;
  bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  return read ? std::atoi(buffer) : -1;
}

TEST_F(Printing, TwoPageDocumentGivesTwoPngPagesAndOnePdf) {
  ASSERT_TRUE(installDefaultPrinter((root / "out").string().append("/").c_str()));
  HDC printer = defaultPrinterDC();
  ASSERT_NE(printer, 0);
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 100);
  const char* name = "Quarterly report";
  ASSERT_GT(Escape(printer, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
  SelectObject(printer, GetStockObject(BLACK_BRUSH));
  Rectangle(printer, 0, 0, 100, 100);
  EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  // The second page through banding: one band for the page, then an empty one.
  RECT band{};
  ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_EQ(band.right, GetDeviceCaps(printer, HORZRES));
  Ellipse(printer, 200, 200, 300, 300);
  ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_EQ(band.right - band.left, 0);
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  auto first = readSurfacePng((root / "out" / "Quarterly report-1.png").string());
  auto second = readSurfacePng((root / "out" / "Quarterly report-2.png").string());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->row(50)[50], RGB(0, 0, 0));
  EXPECT_EQ(first->row(250)[250], RGB(255, 255, 255));
  EXPECT_EQ(second->row(250)[250], RGB(0, 0, 0));
  EXPECT_EQ(second->row(50)[50], RGB(255, 255, 255)) << "each page starts blank";
  fs::path pdf = root / "out" / "Quarterly report.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdfinfo (Debian package poppler-utils) is not installed: the PDF's page count is not checked";
  EXPECT_EQ(pdfPages(pdf), 2);
}

TEST_F(Printing, EscapesAndPageGeometry) {
  printerSetup().dpi = 300;
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().c_str(), nullptr);
  ASSERT_NE(printer, 0);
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
  EXPECT_EQ(offset.x, 76);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), paper.x - 2 * offset.x);
  EXPECT_EQ(GetDeviceCaps(printer, VERTRES), paper.y - 2 * offset.y);
  EXPECT_TRUE(GetDeviceCaps(printer, RASTERCAPS) & RC_BANDING);
  DRAWPATRECT rule{{10, 20}, {30, 1}, 0, 0};
  EXPECT_GT(Escape(printer, DRAWPATTERNRECT, sizeof rule, &rule, nullptr), 0);
  EXPECT_EQ(GetPixel(printer, 39, 20), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(printer, 40, 20), RGB(255, 255, 255));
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
  EXPECT_TRUE(fs::exists(out / "One-1.png"));
  EXPECT_GT(Escape(printer, ABORTDOC, 0, nullptr, nullptr), 0);
  EXPECT_FALSE(fs::exists(out / "One-1.png"));
  EXPECT_FALSE(fs::exists(out / "One.pdf"));
  // An abort procedure answering FALSE stops the job at the end of a page.
  static int asked = 0;
  ABORTPROC refuse = [](HDC, int) -> BOOL { return ++asked > 1 ? FALSE : TRUE; };
  Escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(refuse), nullptr);
  Escape(printer, STARTDOC, 3, "Two", nullptr);
  EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  EXPECT_FALSE(fs::exists(out / "Two-1.png"));
  EXPECT_LE(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(Printing, FilePortsAndDocumentNames) {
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
  EXPECT_TRUE(fs::exists(root / "printer" / "_..__etc_passwd.pdf"));
}

TEST_F(Printing, DeviceModesChangeThePage) {
  HDC portrait = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", nullptr);
  DEVMODE mode{};
  EXPECT_EQ(ExtDeviceMode(0, 0, nullptr, PRINTER_DEVICE_NAME, "LPT1:", nullptr, nullptr, 0), static_cast<int>(sizeof mode));
  DEVMODE request{};
  request.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COLOR;
  request.dmOrientation = DMORIENT_LANDSCAPE;
  request.dmPaperSize = DMPAPER_A4;
  request.dmColor = DMCOLOR_MONOCHROME;
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, PRINTER_DEVICE_NAME, "LPT1:", &request, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode.dmPaperWidth, 2100);
  EXPECT_STREQ(mode.dmDeviceName, PRINTER_DEVICE_NAME);
  HDC landscape = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "LPT1:", &mode);
  ASSERT_NE(landscape, 0);
  EXPECT_GT(GetDeviceCaps(landscape, HORZRES), GetDeviceCaps(landscape, VERTRES));
  EXPECT_LT(GetDeviceCaps(portrait, HORZRES), GetDeviceCaps(portrait, VERTRES));
  EXPECT_EQ(GetDeviceCaps(landscape, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(landscape, NUMCOLORS), 2);
  EXPECT_EQ(printerSetup().orientation, DMORIENT_PORTRAIT) << "only DM_UPDATE changes the printer's settings";
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, PRINTER_DEVICE_NAME, "LPT1:", &request, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDCANCEL)
      << "nobody answers the setup dialog";
  EXPECT_EQ(ExtDeviceMode(0, 0, &mode, "Another Printer", "LPT1:", nullptr, nullptr, DM_OUT_BUFFER), -1);
  DeleteDC(portrait);
  DeleteDC(landscape);
}

TEST_F(Printing, TheDriverIsAModuleAndUnknownPrintersGetNoDC) {
  HINSTANCE driver = LoadLibrary("GFPRINT.DRV");
  ASSERT_GE(driver, 32);
  using ExtDeviceModeEntry = int (*)(HWND, HMODULE, DEVMODE*, LPCSTR, LPCSTR, const DEVMODE*, LPCSTR, WORD);
  auto entry = reinterpret_cast<ExtDeviceModeEntry>(reinterpret_cast<void (*)()>(GetProcAddress(driver, "EXTDEVICEMODE")));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(0, driver, nullptr, PRINTER_DEVICE_NAME, "LPT1:", nullptr, nullptr, 0), static_cast<int>(sizeof(DEVMODE)));
  EXPECT_NE(GetProcAddress(driver, "DEVICEMODE"), nullptr);
  EXPECT_EQ(GetProcAddress(driver, exportOrdinal(90)), GetProcAddress(driver, "EXTDEVICEMODE"));
  EXPECT_EQ(GetProcAddress(driver, exportOrdinal(13)), GetProcAddress(driver, "DEVICEMODE"));
  FreeLibrary(driver);
  EXPECT_EQ(CreateDC("NOSUCH", PRINTER_DEVICE_NAME, "LPT1:", nullptr), 0);
  EXPECT_EQ(CreateDC(PRINTER_DRIVER_NAME, "Other", "LPT1:", nullptr), 0);
  EXPECT_EQ(CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, nullptr, nullptr), 0) << "no port in WIN.INI";
  installDefaultPrinter("LPT1:");
  HDC fromProfile = CreateDC("gfprint.drv", PRINTER_DEVICE_NAME, nullptr, nullptr);
  EXPECT_NE(fromProfile, 0);
  DeleteDC(fromProfile);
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
  std::string copies = "3";
  int button = IDOK;
  bool sawLandscape = false, sawA4 = false;
  std::string caption;
  int boxes = 0;
  void dialog(HWND dialog) override {
    char text[64] = {};
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    sawLandscape = IsDlgButtonChecked(dialog, PRINTER_SETUP_LANDSCAPE) == BST_CHECKED;
    sawA4 = IsDlgButtonChecked(dialog, PRINTER_SETUP_A4) == BST_CHECKED;
    userClick(GetDlgItem(dialog, PRINTER_SETUP_LANDSCAPE));
    userClick(GetDlgItem(dialog, PRINTER_SETUP_A4));
    SetDlgItemText(dialog, PRINTER_SETUP_COPIES, "");
    userTypeInto(GetDlgItem(dialog, PRINTER_SETUP_COPIES), copies);
    userClick(GetDlgItem(dialog, PRINTER_SETUP_COLOR));
    userPressButton(dialog, button);
  }
  int messageBox(HWND, const std::string&, const std::string&, UINT) override {
    ++boxes;
    return IDOK;
  }
};

}  // namespace

TEST_F(Printing, TheSetupPromptIsAnsweredByTheResponder) {
  SetupResponder responder;
  ScopedResponder scope(responder);
  DEVMODE request{};
  request.dmFields = DM_ORIENTATION;
  request.dmOrientation = DMORIENT_LANDSCAPE;
  DEVMODE mode{};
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
  EXPECT_EQ(responder.boxes, 1);
}

TEST_F(Printing, DeviceModeChangesThePrintersOwnSettings) {
  SetupResponder responder;
  ScopedResponder scope(responder);
  HINSTANCE driver = LoadLibrary("GFPRINT.DRV");
  ASSERT_GE(driver, 32);
  using DeviceModeEntry = int (*)(HWND, HMODULE, LPCSTR, LPCSTR);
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
  printerSetup().orientation = DMORIENT_PORTRAIT;
  EXPECT_EQ(entry(0, driver, PRINTER_DEVICE_NAME, "LPT1:"), IDCANCEL);
  EXPECT_EQ(printerSetup().orientation, DMORIENT_PORTRAIT);
  FreeLibrary(driver);
}
