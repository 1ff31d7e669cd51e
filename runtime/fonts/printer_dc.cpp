// The default printer's DC, from the line the print code splits.
#include "runtime/fonts/printer_dc.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"

HDC shPrinterDC(char* deviceValue) {
  if (deviceValue) GetProfileString("windows", "device", "", deviceValue, SH_PRINTER_NAME_LENGTH + 1);
  PrinterName name;
  if (!readDefaultPrinter(&name)) return 0;
  return CreateDC(name.driver.c_str(), name.device.c_str(), name.port.c_str(), nullptr);
}
