// Temporary storage files that a control keeps data in while it lives (the
// source rows of a crosstab), deleted by the control when it is destroyed.
#pragma once

struct ReportObject;

// Makes an empty temporary storage file and answers its name, a piece of
// the report's pool that the caller frees; null when no file can be made.
// `reserved` is 0.
char* ztoleTempStorageName(ReportObject* report, int reserved);
