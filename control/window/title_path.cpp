// Reading a control's report from the library its window title names.
#include "control/window/title_path.h"

#include <algorithm>
#include <cstring>

#include "files/report_file/report_file_open.h"

namespace {

// Splits a window title into a library part and an object name, then has the library create the
// report from those two strings.
constexpr size_t kTitleLength = 255;
constexpr size_t kObjectNameLength = 127;

}  // namespace

WindowTitleParts gfWinParseTitle(const char* title) {
  std::string text = title != nullptr ? std::string(title, strnlen(title, kTitleLength)) : std::string();
  WindowTitleParts parts;
  const size_t open = text.find('(');
  parts.library = text.substr(0, open);
  if (open != std::string::npos) {
    const size_t close = text.find(')', open + 1);
    // A missing ")" lets the name run to the end of the text. For "typ(abc)", open is 3 and end is
    // 7, so 7 - 3 - 1 = 3 characters are taken.
    const size_t end = close == std::string::npos ? text.size() : close;
    parts.object = text.substr(open + 1, std::min(end - open - 1, kObjectNameLength));
  }
  if (parts.library == "gfo") parts.library = "ztgfo60w.dll";
  if (parts.library == "typ") parts.library = "zttyp60w.dll";
  return parts;
}

ReportObject* gfWinReportFromTitle(const char* title) {
  const WindowTitleParts parts = gfWinParseTitle(title);
  // The array points into parts, which must therefore outlive the call.
  const char* libraries[] = {parts.library.c_str()};
  return gfCreateObjectFromLibrary(libraries, 1, parts.object.c_str(), nullptr);
}
