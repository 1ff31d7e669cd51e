// The print job's hold on the process: the one job that may run at a time,
// its modeless abort dialog, the abort procedure the printer driver calls,
// and the message pump that keeps other windows and the dialog working
// while the job runs.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The report whose job runs, or null; and the job's abort dialog, or 0.
ReportObject* gfPrintActiveReport();
HWND gfPrintAbortDialog();

// Holds the process for one job of `report` for as long as it lives: the
// active report is set, and on every way out (also an unwind) the abort
// dialog is destroyed and both are forgotten. `claimed()` is false when
// another job or another job's abort dialog holds the process.
class PrintJobClaim {
 public:
  explicit PrintJobClaim(ReportObject* report);
  ~PrintJobClaim();
  PrintJobClaim(const PrintJobClaim&) = delete;
  PrintJobClaim& operator=(const PrintJobClaim&) = delete;
  bool claimed() const { return claimed_; }

 private:
  bool claimed_;
};

// Creates the abort dialog as a child of the report's window, titled
// `title`, and remembers it. 0 when it cannot be made.
HWND gfPrintCreateAbortDialog(ReportObject* report, const char* title);

// Shows `text` as the abort dialog's progress, when there is the dialog.
void gfPrintShowProgress(const char* text);

// Lets waiting messages run, each given to the abort dialog first: all of
// them, or one when `justOne`. A WM_QUIT sets the job's abort flag, is
// posted again and ends the pumping. Returns false when the job is to stop
// (aborted), true otherwise.
bool gfPrintPumpMessages(ReportObject* report, bool justOne);

// The abort procedure given to the printer: runs waiting messages while the
// job is not aborted; 1 while it goes on, 0 once aborted.
extern "C" BOOL GFPRTABORTPROC(HDC hdc, int code);

// The abort dialog's procedure: a caption from lParam, Close greyed and the
// dialog centred when it starts; any command (its Cancel button) destroys
// it, forgets it and aborts the job.
extern "C" BOOL GFPRTABORTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
