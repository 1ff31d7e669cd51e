// The printer-setup dialog: the printers WIN.INI [devices] lists, one item
// per device and port, the driver's own setup for the selected one, and the
// choice written as WIN.INI [windows] device.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"
#include "render/print/print_dialog.h"
#include "render/print/print_dialog_resources.h"
#include "render/print/print_strings.h"
#include "runtime/library_instance.h"
#include "runtime/ui/dialog_placement.h"

namespace {

// Room for the short strings name() loads, null included; "DEVICEMODE" needs 11 bytes. A longer
// string would be cut.
constexpr int kNameSize = 16;
constexpr int kKeyListSize = 4000;
constexpr int kDeviceValueSize = 201;
constexpr int kDefaultDeviceSize = 101;

using DeviceModeEntry = int (*)(HWND owner, HMODULE driver, LPCSTR device, LPCSTR port);

std::string name(unsigned id) {
  char text[kNameSize] = "";
  LoadString(shGetLibraryInstance(), id, text, sizeof text);
  return text;
}

// The value is the driver followed by its ports, such as "GFPRINT,LPT1:,FILE:", and empty when the
// device is not listed.
std::string deviceValue(const std::string& device) {
  char value[kDeviceValueSize] = "";
  GetProfileString(name(GF_STR_DEVICES_SECTION).c_str(), device.c_str(), "", value, sizeof value);
  return value;
}

// Keeps empty parts, unlike gfPrintGetDefaultPrinter: "a,,b" gives three parts. Text without a
// comma gives one, so the result is never empty and parts[0] can always be read.
std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

void addItem(HWND dialog, const std::string& item) {
  SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void listPrinters(HWND dialog) {
  const std::string on = name(GF_STR_DEVICE_ON_PORT);
  std::vector<char> keys(kKeyListSize, '\0');
  // A null key asks for the names of all keys in the section, each ended by a null and the list by
  // an empty name, which is where the loop below stops.
  GetProfileString(name(GF_STR_DEVICES_SECTION).c_str(), nullptr, "", keys.data(), kKeyListSize);
  for (const char* key = keys.data(); *key != '\0'; key += std::strlen(key) + 1) {
    const std::vector<std::string> parts = splitAtCommas(deviceValue(key));
    // Part 0 is the driver, so ports start at 1: D with "GFPRINT,LPT1:,FILE:" gives "D on LPT1:"
    // and "D on FILE:". A device without a port gets no item.
    for (std::size_t i = 1; i < parts.size(); ++i) addItem(dialog, key + on + parts[i]);
  }
  char current[kDefaultDeviceSize] = "";
  GetProfileString(name(GF_STR_WINDOWS_SECTION).c_str(), name(GF_STR_DEVICE_KEY).c_str(), "", current,
                   sizeof current);
  const std::vector<std::string> parts = splitAtCommas(current);
  if (parts.size() < 2) return;
  // The default is stored as device, driver, port, so the driver in the middle is skipped:
  // "D,GFPRINT,LPT1:" looks for "D on LPT1:". Without a port the device name alone is searched,
  // and LB_FINDSTRING matches it as the start of an item.
  const std::string item = parts.size() > 2 ? parts[0] + on + parts[2] : parts[0];
  const LRESULT found =
      SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(item.c_str()));
  if (found == LB_ERR) return;
  SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  SetFocus(GetDlgItem(dialog, GF_IDC_PRINTER_LIST));
}

// The selected item's device and port; false with no selection.
bool selected(HWND dialog, std::string* device, std::string* port) {
  const LRESULT index = SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return false;
  char item[kDeviceValueSize + kDefaultDeviceSize] = "";
  SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(item));
  // Both parts are as large as the item, so the split cannot cut either.
  char deviceText[sizeof item];
  char portText[sizeof item];
  gfPrintSplitDeviceItem(item, deviceText, sizeof deviceText, portText, sizeof portText);
  *device = deviceText;
  *port = portText;
  return true;
}

void runDriverSetup(HWND dialog) {
  std::string device;
  std::string port;
  if (!selected(dialog, &device, &port)) return;
  const std::string value = deviceValue(device);
  // The text before the first comma names the driver: "GFPRINT,LPT1:" loads GFPRINT.DRV.
  const std::string driver = value.substr(0, value.find(',')) + name(GF_STR_DRIVER_SUFFIX);
  HINSTANCE library = LoadLibrary(driver.c_str());
  if (library < 32) return;
  const auto entry = reinterpret_cast<DeviceModeEntry>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, name(GF_STR_DEVICEMODE_ENTRY).c_str())));
  // The library is freed only after the call has returned, as the driver's dialog runs code inside
  // it.
  if (entry != nullptr) entry(dialog, library, device.c_str(), port.c_str());
  FreeLibrary(library);
}

void writeDefault(HWND dialog) {
  std::string device;
  std::string port;
  if (!selected(dialog, &device, &port)) return;
  std::string value = deviceValue(device);
  // Keeps the driver but replaces the full port list by the chosen port. For D with
  // "GFPRINT,LPT1:,FILE:" and port FILE: the line becomes "D,GFPRINT,FILE:".
  if (!port.empty()) value = value.substr(0, value.find(',')) + "," + port;
  const std::string line = device + "," + value;
  WriteProfileString(name(GF_STR_WINDOWS_SECTION).c_str(), name(GF_STR_DEVICE_KEY).c_str(), line.c_str());
}

}  // namespace

// Splits at the last separator, because a device name may hold " on " itself: "Desk on Floor on
// FILE:" gives "Desk on Floor" and "FILE:". Without a separator the whole item is the device and
// the port is empty. Results longer than the given sizes are cut and terminated.
void gfPrintSplitDeviceItem(const char* item, char* device, int deviceSize, char* port, int portSize) {
  const std::string text = item;
  const std::string on = name(GF_STR_DEVICE_ON_PORT);
  // Searching for an empty string would match at the end of the text, so a separator that did not
  // load counts as not found.
  const std::size_t at = on.empty() ? std::string::npos : text.rfind(on);
  const std::string devicePart = at == std::string::npos ? text : text.substr(0, at);
  const std::string portPart = at == std::string::npos ? "" : text.substr(at + on.size());
  std::snprintf(device, static_cast<std::size_t>(deviceSize), "%s", devicePart.c_str());
  std::snprintf(port, static_cast<std::size_t>(portSize), "%s", portPart.c_str());
}

BOOL gfPrintSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      shCenterDialog(dialog);
      listPrinters(dialog);
      // FALSE tells the dialog manager to leave the focus where listPrinters put it; TRUE would
      // move it to the default control.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case GF_IDC_DRIVER_SETUP: runDriverSetup(dialog); return FALSE;
        case IDOK:
          writeDefault(dialog);
          EndDialog(dialog, TRUE);
          return FALSE;
        case IDCANCEL: EndDialog(dialog, FALSE); return FALSE;
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}

// Returns 0 whichever button closed the dialog, so a caller learns of a new choice only from
// WIN.INI.
int gfPrintSetupDialog(HWND owner, LPARAM parameter) {
  shDialogBoxParam(gfPrintDialogInstance(), MAKEINTRESOURCE(GF_DLG_PRINT_SETUP), owner, gfPrintSetupDlgProc,
                   parameter);
  return 0;
}
