// Saving a control as a portable report file: its source recompiled into a
// fresh report whose source and compiled image start the file, then its OLE
// objects, its child definitions and its rows. The file is written under a
// temporary name beside the target and replaces it only when every part was
// written.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The writers of the report file's parts, each opening the file by name,
// adding its elements and releasing it again. saveFile makes the file
// (1 written, 0 or -8 not); the others answer 0 when their part was written.
struct ReportFileWriters {
  int (*saveFile)(const char* fileName, const char* sourceText, ReportObject* compiled);
  int (*saveOleObjects)(const char* fileName, HWND window);
  int (*saveObjects)(const char* fileName, HWND window);
  int (*saveReportData)(const char* fileName, HWND window);
};

// Installs the writers (null: none) and returns the ones they replace. The
// report-file writers (kReportFileWriters) are installed from the start.
const ReportFileWriters* gfSetReportFileWriters(const ReportFileWriters* writers);

// Saves the control of `report` as a report file named `fileName`. Returns
// the primary row count, or -1 when the control gives no source text, the
// text does not compile, no writers are installed, or any part of the file
// could not be written; the file of that name is then left as it was.
int32_t gfSaveReportFile(ReportObject* report, const char* fileName);

// gfSaveReportFile past its first step: `sourceText` is the control's
// source, compiled into the report whose source and image start the file.
int32_t gfSaveReportSource(ReportObject* report, const char* sourceText, const char* fileName);
