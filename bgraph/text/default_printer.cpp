// Opening the default printer from the system settings.
#include "bgraph/text/default_printer.h"

#include "runtime/fonts/printer_dc.h"

HDC bgrDefaultPrinterDC() { return shPrinterDC(nullptr); }
