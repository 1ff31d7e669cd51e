// The window-title syntax of a control built from a library: "library" or
// "library(object)", where the library parts "gfo" and "typ" stand for the
// product's two object libraries.
#pragma once

#include <string>

struct ReportObject;

// A title split into its parts.
struct WindowTitleParts {
  std::string library;
  std::string object;
};

// Splits `title` (null counts as empty), taken up to 255 characters: the
// text before the first "(" is the library part and the text from there to
// the next ")" (or the end) the object name, cut at 127 characters; without
// "(" the whole title is the library part and the name is empty. The
// library part "gfo" becomes "ztgfo60w.dll" and "typ" becomes
// "zttyp60w.dll" (exact comparison); any other text stays as it is.
WindowTitleParts gfWinParseTitle(const char* title);

// The report the title names, built from its one library with no owner
// context; null when that fails.
ReportObject* gfWinReportFromTitle(const char* title);
