// The Save-As file dialog: the common Save As dialog with the engine's 21
// file types, the choice of type and headers read back from the chosen
// file type, and the hook procedure the Save-As and import dialogs share.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;
struct SaveAsRequest;

// Asks for a file with the control's top-level window disabled meanwhile,
// the focus given back afterwards. 1 when a file was chosen.
int gfSaveAsChooseFile(ReportObject* report, SaveAsRequest* request);

// Shows the dialog owned by `owner`, preselecting the file type of the
// request's type and headers flag; the default extension is that type's
// own and follows the file type the person picks. On OK the chosen name,
// type and flags are stored in the request and 1 is returned; 0 on Cancel,
// with the request unchanged.
int gfSaveAsFileDialog(ReportObject* report, HWND owner, SaveAsRequest* request);

// The filter index (1..21) a type and headers flag preselect.
int gfSaveAsFilterIndex(int16_t type, bool headers);

// The type and flags a chosen filter index stands for; any index outside
// 1..21 gives tab-separated text with headers.
void gfSaveAsTypeOfFilter(int index, int16_t* type, uint16_t* flags);

// The hook of the Save-As and import file dialogs: button-face backgrounds
// for the dialog and its static texts, the dialog centred, the report's
// help for the Help button. Returns a brush for the colour messages it
// answers, 0 for everything else. Exported by name from the engine library.
extern "C" __attribute__((visibility("default"))) UINT GF_IMPORTDLGPROC(HWND dialog, UINT message, WPARAM wParam,
                                                                      LPARAM lParam);
