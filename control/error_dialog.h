// The control's error dialog, in the least form the control window asks of
// it until the window's own dialog exists.
#pragma once

struct ReportObject;

// Shows `message` in the control's error dialog, unless the control is quiet
// or its window is hidden: a task-modal box with the report's message title
// (or "Gridform Error"), the control's window disabled meanwhile.
void gfCtlShowErrorDialog(ReportObject* control, const char* message);
