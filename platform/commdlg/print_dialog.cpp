// The Print dialog: the page range (all, selection, pages from..to), the
// number of copies, collation and printing to a file, for the printer the
// caller names or the default one of WIN.INI, whose names, settings and DC
// it hands back. Page numbers outside nMinPage..nMaxPage are refused with a
// message box and the dialog stays.
#include <cstring>
#include <string>

#include "platform/commdlg/common_dialog.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"

namespace {

// The names a DEVNAMES block holds; false when the block is too small or
// an offset points outside it or at a name without its NUL.
bool readDevNames(HGLOBAL block, PrinterName* name) {
  DWORD size = GlobalSize(block);
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return false;
  bool read = size >= sizeof(DEVNAMES);
  if (read) {
    DEVNAMES names;
    std::memcpy(&names, bytes, sizeof names);
    auto text = [&](WORD offset, std::string& out) {
      if (offset < sizeof(DEVNAMES) || offset >= size) return false;
      std::size_t length = strnlen(bytes + offset, size - offset);
      if (offset + length >= size) return false;
      out.assign(bytes + offset, length);
      return true;
    };
    read = text(names.wDriverOffset, name->driver) && text(names.wDeviceOffset, name->device) &&
           text(names.wOutputOffset, name->port);
  }
  GlobalUnlock(block);
  return read;
}

// A new DEVNAMES block naming `name` as the default printer; 0 when memory
// runs out.
HGLOBAL makeDevNames(const PrinterName& name) {
  std::string strings = name.driver + '\0' + name.device + '\0' + name.port + '\0';
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(sizeof(DEVNAMES) + strings.size()));
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) return block;
  WORD driver = sizeof(DEVNAMES);
  WORD device = static_cast<WORD>(driver + name.driver.size() + 1);
  WORD port = static_cast<WORD>(device + name.device.size() + 1);
  DEVNAMES names{driver, device, port, DN_DEFAULTPRN};
  std::memcpy(bytes, &names, sizeof names);
  std::memcpy(bytes + sizeof names, strings.data(), strings.size());
  GlobalUnlock(block);
  return block;
}

// A new block with the printer driver's DEVMODE for `name`; 0 when the
// driver does not know the device or memory runs out.
HGLOBAL makeDevMode(const PrinterName& name) {
  DEVMODE mode{};
  if (ExtDeviceMode(0, 0, &mode, name.device.c_str(), name.port.c_str(), nullptr, nullptr, DM_OUT_BUFFER) != IDOK)
    return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof mode);
  if (void* bytes = GlobalLock(block)) {
    std::memcpy(bytes, &mode, sizeof mode);
    GlobalUnlock(block);
  }
  return block;
}

// The printer the dialog is for: the one hDevNames names, else the default.
bool chosenPrinter(const PRINTDLG& pd, PrinterName* name) {
  return pd.hDevNames ? readDevNames(pd.hDevNames, name) : readDefaultPrinter(name) != FALSE;
}

// The printer DC or information context the flags ask for, with the
// settings of hDevMode; 0 when it cannot be made.
HDC makePrinterDC(const PRINTDLG& pd, const PrinterName& name) {
  DEVMODE mode{};
  const DEVMODE* init = nullptr;
  if (pd.hDevMode && GlobalSize(pd.hDevMode) >= sizeof mode) {
    if (const void* bytes = GlobalLock(pd.hDevMode)) {
      std::memcpy(&mode, bytes, sizeof mode);
      GlobalUnlock(pd.hDevMode);
      init = &mode;
    }
  }
  auto create = (pd.Flags & PD_RETURNDC) ? CreateDC : CreateIC;
  return create(name.driver.c_str(), name.device.c_str(), name.port.c_str(), init);
}

// Hands back what the caller asked for of the chosen printer: its names and
// settings (when the caller gave none) and its DC. FALSE with the extended
// error set when that fails.
BOOL describePrinter(PRINTDLG& pd, const PrinterName& name) {
  if (!pd.hDevNames) pd.hDevNames = makeDevNames(name);
  if (!pd.hDevMode) pd.hDevMode = makeDevMode(name);
  if (!(pd.Flags & (PD_RETURNDC | PD_RETURNIC))) return TRUE;
  pd.hDC = makePrinterDC(pd, name);
  if (pd.hDC) return TRUE;
  setCommDlgError(PDERR_CREATEICFAILURE);
  return FALSE;
}

class PrintDialog : public CommonDialog {
 public:
  explicit PrintDialog(PRINTDLG& pd)
      : CommonDialog((pd.Flags & PD_ENABLEPRINTHOOK) ? pd.lpfnPrintHook : nullptr, reinterpret_cast<LPARAM>(&pd)), pd_(pd) {}

  DialogTemplate dialogTemplate() const {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.cx = 232;
    dialog.cy = 134;
    dialog.caption = "Print";
    DWORD visible = WS_VISIBLE;
    DWORD selection = (pd_.Flags & PD_NOSELECTION) ? WS_DISABLED : 0;
    DWORD pages = (pd_.Flags & PD_NOPAGENUMS) ? WS_DISABLED : 0;
    DWORD toFile = (pd_.Flags & PD_HIDEPRINTTOFILE) ? 0 : (visible | ((pd_.Flags & PD_DISABLEPRINTTOFILE) ? WS_DISABLED : 0));
    DWORD help = (pd_.Flags & PD_SHOWHELP) ? visible : 0;
    dialog.items = {
        dialogItem("button", "Print Range", -1, 6, 20, 132, 64, visible | BS_GROUPBOX),
        dialogItem("button", "&All", rad1, 12, 32, 76, 12, visible | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON),
        dialogItem("button", "S&election", rad2, 12, 46, 76, 12, visible | selection | BS_AUTORADIOBUTTON),
        dialogItem("button", "&Pages", rad3, 12, 60, 76, 12, visible | pages | BS_AUTORADIOBUTTON),
        dialogItem("static", "&From:", -1, 20, 74, 20, 9, visible),
        dialogItem("edit", "", edt1, 42, 72, 26, 12, visible | pages | WS_BORDER | WS_TABSTOP | WS_GROUP),
        dialogItem("static", "&To:", -1, 72, 74, 16, 9, visible),
        dialogItem("edit", "", edt2, 90, 72, 26, 12, visible | pages | WS_BORDER | WS_TABSTOP),
        dialogItem("static", "&Copies:", -1, 144, 92, 30, 9, visible),
        dialogItem("edit", "", edt3, 176, 90, 22, 12, visible | WS_BORDER | WS_TABSTOP | WS_GROUP),
        dialogItem("button", "Print to Fi&le", chx1, 6, 92, 120, 12, toFile | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX),
        dialogItem("button", "Collate Cop&ies", chx2, 6, 106, 120, 12, visible | WS_TABSTOP | BS_AUTOCHECKBOX),
        dialogItem("button", "OK", IDOK, 176, 6, 50, 14, visible | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON),
        dialogItem("button", "Cancel", IDCANCEL, 176, 24, 50, 14, visible | WS_TABSTOP | WS_GROUP),
        dialogItem("button", "&Help", pshHelp, 176, 46, 50, 14, help | WS_TABSTOP | WS_GROUP),
    };
    return dialog;
  }

 protected:
  void initialise(HWND dialog) override {
    int range = (pd_.Flags & PD_PAGENUMS) ? rad3 : (pd_.Flags & PD_SELECTION) ? rad2 : rad1;
    CheckRadioButton(dialog, rad1, rad3, range);
    SetDlgItemInt(dialog, edt1, pd_.nFromPage, FALSE);
    SetDlgItemInt(dialog, edt2, pd_.nToPage, FALSE);
    SetDlgItemInt(dialog, edt3, pd_.nCopies ? pd_.nCopies : 1, FALSE);
    CheckDlgButton(dialog, chx1, (pd_.Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, chx2, (pd_.Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
  }

  BOOL command(HWND dialog, int id) override {
    if (id == IDCANCEL) {
      EndDialog(dialog, FALSE);
      return TRUE;
    }
    if (id != IDOK) return FALSE;
    accept(dialog);
    return TRUE;
  }

 private:
  void refuse(HWND dialog, const char* text) { MessageBox(dialog, text, "Print", MB_OK | MB_ICONEXCLAMATION); }

  void accept(HWND dialog) {
    BOOL copiesRead = FALSE;
    UINT copies = GetDlgItemInt(dialog, edt3, &copiesRead, FALSE);
    if (!copiesRead || copies == 0) {
      refuse(dialog, "The number of copies must be 1 or more.");
      return;
    }
    DWORD flags = pd_.Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    if (IsDlgButtonChecked(dialog, rad3)) {
      BOOL fromRead = FALSE;
      BOOL toRead = FALSE;
      UINT from = GetDlgItemInt(dialog, edt1, &fromRead, FALSE);
      UINT to = GetDlgItemInt(dialog, edt2, &toRead, FALSE);
      if (!fromRead || !toRead || from < pd_.nMinPage || to > pd_.nMaxPage || from > to) {
        std::string text = "The page range must lie between " + std::to_string(pd_.nMinPage) + " and " +
                           std::to_string(pd_.nMaxPage) + ".";
        refuse(dialog, text.c_str());
        return;
      }
      pd_.nFromPage = from;
      pd_.nToPage = to;
      flags |= PD_PAGENUMS;
    } else if (IsDlgButtonChecked(dialog, rad2)) {
      flags |= PD_SELECTION;
    }
    if (IsDlgButtonChecked(dialog, chx1)) flags |= PD_PRINTTOFILE;
    if (IsDlgButtonChecked(dialog, chx2)) flags |= PD_COLLATE;
    pd_.Flags = flags;
    pd_.nCopies = copies;
    EndDialog(dialog, TRUE);
  }

  PRINTDLG& pd_;
};

}  // namespace

BOOL PrintDlg(PRINTDLG* pd) {
  setCommDlgError(0);
  if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
    setCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((pd->Flags & PD_ENABLEPRINTHOOK) && !pd->lpfnPrintHook) {
    setCommDlgError(CDERR_NOHOOK);
    return FALSE;
  }
  if ((pd->Flags & PD_RETURNDEFAULT) && (pd->hDevMode || pd->hDevNames)) {
    setCommDlgError(PDERR_RETDEFFAILURE);
    return FALSE;
  }
  PrinterName printer;
  if (!chosenPrinter(*pd, &printer)) {
    setCommDlgError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  pd->hDC = 0;
  if (pd->Flags & PD_RETURNDEFAULT) return describePrinter(*pd, printer);
  PrintDialog dialog(*pd);
  int result = dialog.run(pd->hInstance, pd->hwndOwner, dialog.dialogTemplate());
  if (result < 0) setCommDlgError(CDERR_DIALOGFAILURE);
  if (result <= 0) return FALSE;
  return describePrinter(*pd, printer);
}
