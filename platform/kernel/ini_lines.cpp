// Parsing INI text into lines, and reading and replacing INI files whole.
#include "platform/kernel/ini_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/file_io.h"
#include "platform/kernel/settings_directory.h"
#include "platform/kernel/windows_path.h"

namespace {

// Splits at each line feed and drops one carriage return before it, as iniWriteFile adds CRLF
// again. "[a]\r\nx=1\r\n" is 10 bytes: the lines start at 0 and 5, and the next start, 10, ends
// the loop, so a final line end makes no extra empty line. A last line without one is still kept.
IniLines parse(const std::string& content) {
  IniLines lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(iniParseLine(text));
    start = end + 1;
  }
  return lines;
}

// Permissions for the new text of `path`: those of the file it replaces, or
// what a plain new file would get.
mode_t permissionsFor(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string iniTrimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

IniLine iniParseLine(const std::string& text) {
  IniLine line;
  // The original text is kept beside the parsed parts, so a line nobody changes is written back
  // with its own spacing.
  line.text = text;
  std::string content = iniTrimmed(text);
  if (content.empty() || content.front() == ';') return line;
  if (content.front() == '[') {
    std::size_t close = content.find(']');
    line.kind = IniLine::Section;
    // A header without a closing bracket takes the rest of the line as its name; anything after
    // the bracket is ignored. "[ Main ] x" gives "Main".
    line.name = iniTrimmed(content.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  // The first equals sign splits the line, so "a = b=c" gives the key "a" with the value "b=c". A
  // line with no equals sign, or nothing before it, stays Other.
  std::size_t equals = content.find('=');
  if (equals == std::string::npos) return line;
  line.name = iniTrimmed(content.substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = IniLine::Key;
  line.value = iniTrimmed(content.substr(equals + 1));
  return line;
}

std::string iniNativePath(const char* fileName) {
  if (!fileName || !*fileName) return "";
  if (!hasDirectoryPart(fileName)) return pathInDirectory(settingsDirectory(), fileName);
  return nativePath(fileName);
}

std::optional<IniLines> iniReadFile(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return IniLines{};
  // _lopen takes Windows paths, hence the conversion from the native one.
  HFILE file = _lopen(windowsFullPath(path).c_str(), OF_READ);
  if (file == HFILE_ERROR) return std::nullopt;
  std::string content;
  char chunk[4096];
  long got = 0;
  while ((got = _hread(file, chunk, sizeof chunk)) > 0) content.append(chunk, static_cast<std::size_t>(got));
  _lclose(file);
  // A read that fails midway discards what was gathered, so that a partial text is not taken for
  // the whole file and written back.
  if (got < 0) return std::nullopt;
  return parse(content);
}

bool iniWriteFile(const std::string& path, const IniLines& lines) {
  std::string content;
  for (const IniLine& line : lines) content += line.text + "\r\n";
  std::error_code error;
  // Links are resolved first, because renaming onto a symbolic link would replace the link and not
  // the file it points to.
  std::string target = std::filesystem::exists(path, error) ? std::filesystem::canonical(path, error).string() : path;
  if (error) return false;
  // The scratch file lies in the target's own directory, so the final rename stays within one file
  // system.
  std::string scratch = target + ".XXXXXX";
  int descriptor = mkstemp(scratch.data());
  if (descriptor < 0) return false;
  // mkstemp creates the file for its owner alone; the permissions must be set before the rename
  // makes it the real file.
  fchmod(descriptor, permissionsFor(target));
  close(descriptor);
  std::string scratchName = windowsFullPath(scratch);
  HFILE file = _lcreat(scratchName.c_str(), 0);
  bool written = file != HFILE_ERROR &&
                 _hwrite(file, content.data(), static_cast<long>(content.size())) == static_cast<long>(content.size());
  // A failed close counts as a failed write, so the old file is replaced only after every step has
  // succeeded.
  if (file != HFILE_ERROR && _lclose(file) != 0) written = false;
  if (!written || std::rename(scratch.c_str(), target.c_str()) != 0) {
    std::remove(scratch.c_str());
    return false;
  }
  return true;
}
