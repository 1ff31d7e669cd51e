// The database error box of a control: dialog 11 of the engine library and
// its dialog procedure, which hosts may also use through the export.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// Texts longer than this go into the scrollable edit, shorter ones into the
// static text.
constexpr int GF_ERROR_STATIC_MAX = 100;

// What the dialog procedure receives with WM_INITDIALOG.
struct ErrorDialogParam {
  ReportObject* report;
  const char* text;
};

// Shows `text` in dialog 11, owned by the top-level window that holds the
// control, with the hourglass shown and that window disabled meanwhile.
// Nothing is shown when the control or its owner context runs quietly or the
// control is headless; the error then reaches the host only through its
// notification.
void gfCtlShowErrorDialog(ReportObject* report, const char* text);

// The dialog procedure of dialog 11 (lParam of WM_INITDIALOG: an
// ErrorDialogParam). The text goes into static 111, or into edit 110 when it
// is longer than GF_ERROR_STATIC_MAX characters, and the other control is
// hidden; the caption becomes the report's message title when it has one.
// IDOK ends the dialog with 1. Answers 1 for WM_INITDIALOG and every
// WM_COMMAND, 0 for other messages.
extern "C" BOOL GFMESSAGEBOXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
