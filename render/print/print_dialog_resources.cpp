// The compiled-in templates of the print and printer-setup dialogs.
#include "render/print/print_dialog_resources.h"

#include <set>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"

namespace {

// Builds the templates of the two print dialogs in code and registers them with the dialog
// manager. gfPrintDialogInstance is the way in: a caller opens its dialog with the instance
// returned, and the first call for an instance registers both templates before it returns.
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_TABSTOP | WS_VISIBLE;

// Positions and sizes are in dialog units. The order of the items is the tab order, and a label
// with a mnemonic passes the focus to the control after it, so "P&rint:" must stay just before the
// combo box.
DialogTemplate printTemplate() {
  DialogTemplate dialog;
  dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.cx = 260;
  dialog.cy = 150;
  dialog.caption = "Print";
  // Labels that the code does not address share the id -1. WS_GROUP on "&All" opens the radio
  // group and WS_GROUP on the page edit closes it, so that checking one of the three automatic
  // buttons clears just the other two.
  dialog.items = {
      {"static", "Printer:", -1, 6, 8, 40, 10, SS_LEFT | kShown, 0},
      {"static", "", GF_IDC_PRINTER_TEXT, 48, 8, 150, 10, SS_LEFTNOWORDWRAP | kShown, 0},
      {"static", "Copies:", -1, 6, 24, 40, 10, SS_LEFT | kShown, 0},
      {"edit", "", GF_IDC_COPIES, 48, 22, 30, 12, ES_AUTOHSCROLL | WS_BORDER | kTab, 0},
      {"button", "Page Range", -1, 6, 40, 192, 74, BS_GROUPBOX | kShown, 0},
      {"button", "&All", GF_IDC_RANGE_ALL, 12, 52, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | kTab, 0},
      {"button", "Curr&ent Page", GF_IDC_RANGE_CURRENT, 12, 64, 60, 10, BS_AUTORADIOBUTTON | kShown, 0},
      {"button", "Pa&ges:", GF_IDC_RANGE_PAGES, 12, 76, 40, 10, BS_AUTORADIOBUTTON | kShown, 0},
      {"edit", "", GF_IDC_PAGES, 54, 75, 138, 12, ES_AUTOHSCROLL | WS_BORDER | WS_GROUP | kTab, 0},
      {"static", "Enter page numbers and/or page ranges separated by commas. For example, 2,5,8-10 ", -1, 12, 90,
       180, 20, SS_LEFT | kShown, 0},
      {"static", "P&rint:", -1, 6, 122, 40, 10, SS_LEFT | kShown, 0},
      {"combobox", "", GF_IDC_PAGES_INCLUDE, 48, 120, 100, 60, CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | kTab,
       0},
      {"button", "OK", IDOK, 206, 6, 48, 14, BS_DEFPUSHBUTTON | WS_GROUP | kTab, 0},
      {"button", "Cancel", IDCANCEL, 206, 24, 48, 14, BS_PUSHBUTTON | kTab, 0},
      {"button", "Prin&ter...", GF_IDC_PRINTER_SETUP, 206, 42, 48, 14, BS_PUSHBUTTON | kTab, 0},
      {"button", "Print to Fi&le", GF_IDC_PRINT_TO_FILE, 160, 122, 70, 10, BS_AUTOCHECKBOX | kTab, 0},
      {"button", "Collate Cop&ies", GF_IDC_COLLATE, 160, 136, 70, 10, BS_AUTOCHECKBOX | kTab, 0},
  };
  return dialog;
}

DialogTemplate printerSetupTemplate() {
  DialogTemplate dialog;
  dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.cx = 220;
  dialog.cy = 90;
  dialog.caption = "Printer Setup";
  // The "&Printer:" label comes just before the list box for its mnemonic. LBS_NOTIFY makes the
  // list report selection changes and double clicks to the dialog procedure.
  dialog.items = {
      {"static", "&Printer:", -1, 6, 6, 150, 10, SS_LEFT | kShown, 0},
      {"listbox", "", GF_IDC_PRINTER_LIST, 6, 18, 150, 66, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | kTab, 0},
      {"button", "OK", IDOK, 164, 6, 50, 14, BS_DEFPUSHBUTTON | kTab, 0},
      {"button", "Cancel", IDCANCEL, 164, 24, 50, 14, BS_PUSHBUTTON | kTab, 0},
      {"button", "&Setup...", GF_IDC_DRIVER_SETUP, 164, 42, 50, 14, BS_PUSHBUTTON | kTab, 0},
  };
  return dialog;
}

}  // namespace

HINSTANCE gfPrintDialogInstance() {
  static std::set<HINSTANCE> registered;
  HINSTANCE instance = shGetLibraryInstance();
  // insert reports true only for an instance not yet in the set, so each instance has its
  // templates registered once.
  if (registered.insert(instance).second) {
    registerDialogResource(instance, MAKEINTRESOURCE(GF_DLG_PRINT), printTemplate());
    registerDialogResource(instance, MAKEINTRESOURCE(GF_DLG_PRINT_SETUP), printerSetupTemplate());
  }
  return instance;
}
