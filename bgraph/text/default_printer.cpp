// Opening the default printer from the system settings.
#include "bgraph/text/default_printer.h"

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/profile.h"

namespace {

constexpr int DEVICE_ENTRY_SIZE = 81;

}  // namespace

HDC bgrDefaultPrinterDC() {
  char entry[DEVICE_ENTRY_SIZE] = {};
  GetProfileString("windows", "device", "", entry, sizeof entry);
  const std::string device = entry;
  const size_t firstComma = device.find(',');
  if (firstComma == std::string::npos) return 0;
  const size_t secondComma = device.find(',', firstComma + 1);
  if (secondComma == std::string::npos) return 0;
  const std::string name = device.substr(0, firstComma);
  const std::string driver = device.substr(firstComma + 1, secondComma - firstComma - 1);
  const std::string port = device.substr(secondComma + 1);
  return CreateDC(driver.c_str(), name.c_str(), port.c_str(), nullptr);
}
