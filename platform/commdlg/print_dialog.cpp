// The Print dialog: the page range (all, selection, pages from..to), the
// number of copies, collation and printing to a file. Page numbers outside
// nMinPage..nMaxPage are refused with a message box and the dialog stays.
#include <string>

#include "platform/commdlg/common_dialog.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"

namespace {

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
  if (pd->Flags & PD_RETURNDEFAULT) {
    setCommDlgError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  PrintDialog dialog(*pd);
  int result = dialog.run(pd->hInstance, pd->hwndOwner, dialog.dialogTemplate());
  if (result < 0) setCommDlgError(CDERR_DIALOGFAILURE);
  if (result <= 0) return FALSE;
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    pd->hDC = 0;
    setCommDlgError(PDERR_CREATEICFAILURE);
    return FALSE;
  }
  return TRUE;
}
