// The printer driver's setup dialog, built from a template and run as a
// modal dialog box. A copy count that is no number of at least 1 is refused
// with a message box and the dialog stays.
#include "platform/gdi/printer_setup_dialog.h"

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"

namespace {

struct SetupRun {
  const PrinterSetup* setup;
  DEVMODE* choices;
};

DialogTemplate setupTemplate() {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 200;
  dialog.cy = 96;
  dialog.caption = std::string(PRINTER_DEVICE_NAME) + " Setup";
  dialog.fontName = "MS Sans Serif";
  dialog.pointSize = 8;
  DWORD visible = WS_VISIBLE;
  dialog.items = {
      {"button", "Orientation", -1, 6, 4, 70, 42, visible | BS_GROUPBOX},
      {"button", "&Portrait", PRINTER_SETUP_PORTRAIT, 12, 16, 60, 12,
       visible | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
      {"button", "&Landscape", PRINTER_SETUP_LANDSCAPE, 12, 30, 60, 12, visible | BS_AUTORADIOBUTTON},
      {"button", "Paper", -1, 82, 4, 60, 56, visible | BS_GROUPBOX},
      {"button", "Le&tter", PRINTER_SETUP_LETTER, 88, 16, 50, 12, visible | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
      {"button", "L&egal", PRINTER_SETUP_LEGAL, 88, 30, 50, 12, visible | BS_AUTORADIOBUTTON},
      {"button", "&A4", PRINTER_SETUP_A4, 88, 44, 50, 12, visible | BS_AUTORADIOBUTTON},
      {"static", "C&opies:", -1, 6, 54, 30, 9, visible},
      {"edit", "", PRINTER_SETUP_COPIES, 38, 52, 24, 12, visible | WS_BORDER | WS_TABSTOP | WS_GROUP},
      {"button", "&Colour", PRINTER_SETUP_COLOR, 6, 70, 70, 12, visible | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX},
      {"button", "OK", IDOK, 146, 6, 48, 14, visible | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
      {"button", "Cancel", IDCANCEL, 146, 24, 48, 14, visible | WS_TABSTOP | WS_GROUP},
  };
  return dialog;
}

void initialise(HWND dialog, const PrinterSetup& setup) {
  CheckRadioButton(dialog, PRINTER_SETUP_PORTRAIT, PRINTER_SETUP_LANDSCAPE,
                   setup.orientation == DMORIENT_LANDSCAPE ? PRINTER_SETUP_LANDSCAPE : PRINTER_SETUP_PORTRAIT);
  int paper = setup.paperSize == DMPAPER_A4      ? PRINTER_SETUP_A4
              : setup.paperSize == DMPAPER_LEGAL ? PRINTER_SETUP_LEGAL
                                                 : PRINTER_SETUP_LETTER;
  CheckRadioButton(dialog, PRINTER_SETUP_LETTER, PRINTER_SETUP_A4, paper);
  SetDlgItemInt(dialog, PRINTER_SETUP_COPIES, static_cast<UINT>(setup.copies), FALSE);
  CheckDlgButton(dialog, PRINTER_SETUP_COLOR, setup.color == DMCOLOR_COLOR ? BST_CHECKED : BST_UNCHECKED);
}

// Reads the choices into the run's DEVMODE and ends the dialog; refuses a
// copy count that is no number of at least 1.
void accept(HWND dialog, SetupRun& run) {
  BOOL read = FALSE;
  UINT copies = GetDlgItemInt(dialog, PRINTER_SETUP_COPIES, &read, FALSE);
  if (!read || copies == 0) {
    MessageBox(dialog, "The number of copies must be 1 or more.", PRINTER_DEVICE_NAME, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  DEVMODE& choices = *run.choices;
  choices.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR;
  choices.dmOrientation = IsDlgButtonChecked(dialog, PRINTER_SETUP_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  choices.dmPaperSize = IsDlgButtonChecked(dialog, PRINTER_SETUP_A4)      ? DMPAPER_A4
                        : IsDlgButtonChecked(dialog, PRINTER_SETUP_LEGAL) ? DMPAPER_LEGAL
                                                                          : DMPAPER_LETTER;
  choices.dmCopies = static_cast<int>(copies);
  choices.dmColor = IsDlgButtonChecked(dialog, PRINTER_SETUP_COLOR) ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  EndDialog(dialog, IDOK);
}

BOOL setupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLong(dialog, DWL_USER, lParam);
    initialise(dialog, *reinterpret_cast<SetupRun*>(lParam)->setup);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* run = reinterpret_cast<SetupRun*>(GetWindowLong(dialog, DWL_USER));
  if (wParam == IDOK && run) accept(dialog, *run);
  else if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
  else return FALSE;
  return TRUE;
}

}  // namespace

int printerSetupDialog(HWND owner, const PrinterSetup& setup, DEVMODE& choices) {
  DEVMODE chosen = choices;
  SetupRun run{&setup, &chosen};
  DialogTemplate dialog = setupTemplate();
  if (DialogBoxIndirectParam(0, &dialog, owner, setupProc, reinterpret_cast<LPARAM>(&run)) != IDOK) return IDCANCEL;
  choices = chosen;
  return IDOK;
}
