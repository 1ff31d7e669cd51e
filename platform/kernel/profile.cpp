// INI files as lists of lines: section headers, key lines and everything else
// (comments, blanks), so that a change touches only the lines it must. Every
// call reads the file afresh; there is no cache to go stale.
#include "platform/kernel/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/settings_directory.h"
#include "platform/kernel/windows_path.h"

namespace {

constexpr const char* kWinIni = "WIN.INI";

struct IniLine {
  enum Kind { Other, Section, Key };
  std::string text;
  Kind kind = Other;
  std::string name;   // the section or key name, trimmed
  std::string value;  // a key's value, trimmed
};

using IniLines = std::vector<IniLine>;

std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

IniLine parseLine(const std::string& text) {
  IniLine line;
  line.text = text;
  std::string content = trimmed(text);
  if (content.empty() || content.front() == ';') return line;
  if (content.front() == '[') {
    std::size_t close = content.find(']');
    line.kind = IniLine::Section;
    line.name = trimmed(content.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  std::size_t equals = content.find('=');
  if (equals == std::string::npos) return line;
  line.name = trimmed(content.substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = IniLine::Key;
  line.value = trimmed(content.substr(equals + 1));
  return line;
}

IniLines parse(const std::string& content) {
  IniLines lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(parseLine(text));
    start = end + 1;
  }
  return lines;
}

// The native path of an INI file name; empty for no name.
std::string iniPath(LPCSTR fileName) {
  if (!fileName || !*fileName) return "";
  if (!hasDirectoryPart(fileName)) return pathInDirectory(settingsDirectory(), fileName);
  return nativePath(fileName);
}

// The file's lines: none for a missing file, nothing at all for one that
// exists but cannot be read (which must then not be overwritten).
std::optional<IniLines> readIni(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return IniLines{};
  HFILE file = _lopen(windowsFullPath(path).c_str(), OF_READ);
  if (file == HFILE_ERROR) return std::nullopt;
  std::string content;
  char chunk[4096];
  long got = 0;
  while ((got = _hread(file, chunk, sizeof chunk)) > 0) content.append(chunk, static_cast<std::size_t>(got));
  _lclose(file);
  if (got < 0) return std::nullopt;
  return parse(content);
}

// The file's lines for a reader, to whom an unreadable file is a missing one.
IniLines readIniOrNothing(LPCSTR fileName) { return readIni(iniPath(fileName)).value_or(IniLines{}); }

// Permissions for the new text of `path`: those of the file it replaces, or
// what a plain new file would get.
mode_t permissionsFor(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes the lines to a new file beside `path` and puts it in place; the old
// file stays untouched when anything fails.
bool writeIni(const std::string& path, const IniLines& lines) {
  std::string content;
  for (const IniLine& line : lines) content += line.text + "\r\n";
  std::error_code error;
  std::string target = std::filesystem::exists(path, error) ? std::filesystem::canonical(path, error).string() : path;
  if (error) return false;
  std::string scratch = target + ".XXXXXX";
  int descriptor = mkstemp(scratch.data());
  if (descriptor < 0) return false;
  fchmod(descriptor, permissionsFor(target));
  close(descriptor);
  std::string scratchName = windowsFullPath(scratch);
  HFILE file = _lcreat(scratchName.c_str(), 0);
  bool written = file != HFILE_ERROR &&
                 _hwrite(file, content.data(), static_cast<long>(content.size())) == static_cast<long>(content.size());
  if (file != HFILE_ERROR && _lclose(file) != 0) written = false;
  if (!written || std::rename(scratch.c_str(), target.c_str()) != 0) {
    std::remove(scratch.c_str());
    return false;
  }
  return true;
}

bool sameName(const std::string& a, LPCSTR b) { return lstrcmpi(a.c_str(), b) == 0; }

// The lines of the first section named `section`: [header, end).
struct SectionSpan {
  std::size_t header = 0;
  std::size_t end = 0;
};

std::optional<SectionSpan> findSection(const IniLines& lines, LPCSTR section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != IniLine::Section || !sameName(lines[i].name, section)) continue;
    SectionSpan span{i, i + 1};
    while (span.end < lines.size() && lines[span.end].kind != IniLine::Section) ++span.end;
    return span;
  }
  return std::nullopt;
}

const IniLine* findKey(const IniLines& lines, const SectionSpan& span, LPCSTR key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (lines[i].kind == IniLine::Key && sameName(lines[i].name, key)) return &lines[i];
  }
  return nullptr;
}

// The value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> readValue(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  IniLines lines = readIniOrNothing(fileName);
  std::optional<SectionSpan> span = findSection(lines, section);
  if (!span) return std::nullopt;
  const IniLine* line = findKey(lines, *span, key);
  if (!line) return std::nullopt;
  return line->value;
}

// Copies a list of NUL-terminated names by the system's rules for a buffer
// that may be too small.
int copyList(const std::string& list, LPSTR buffer, int size) {
  std::size_t room = static_cast<std::size_t>(size);
  if (list.size() + 1 <= room) {
    list.copy(buffer, list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  list.copy(buffer, room - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

std::string keyList(LPCSTR section, LPCSTR fileName) {
  IniLines lines = readIniOrNothing(fileName);
  std::optional<SectionSpan> span = findSection(lines, section);
  std::string list;
  if (!span) return list;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (lines[i].kind == IniLine::Key) list += lines[i].name + '\0';
  }
  return list;
}

// Parses as the system did: a sign, then decimal digits up to the first other
// character, wrapping like the fixed-width integer it filled.
UINT leadingInteger(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<UINT>(text[i] - '0');
  return negative ? 0u - value : value;
}

bool holdsLineBreak(LPCSTR text) {
  for (; text && *text; ++text) {
    if (*text == '\r' || *text == '\n') return true;
  }
  return false;
}

// The last line of a section that is not blank, so that a new key goes before
// the blank lines separating it from the next section.
std::size_t lastContentLine(const IniLines& lines, const SectionSpan& span) {
  std::size_t last = span.header;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (!trimmed(lines[i].text).empty()) last = i;
  }
  return last;
}

// Applies one change to the lines. Returns false when nothing changes.
bool applyChange(IniLines& lines, LPCSTR section, LPCSTR key, LPCSTR value) {
  std::optional<SectionSpan> span = findSection(lines, section);
  if (!key) {
    if (!span) return false;
    for (; span; span = findSection(lines, section)) {  // a second section of the name would show through
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->header), lines.begin() + static_cast<std::ptrdiff_t>(span->end));
    }
    return true;
  }
  if (!value) {
    if (!span) return false;
    bool removed = false;
    for (std::size_t i = span->end; i-- > span->header + 1;) {
      if (lines[i].kind == IniLine::Key && sameName(lines[i].name, key)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
    return removed;
  }
  if (!span) {
    if (!lines.empty() && !trimmed(lines.back().text).empty()) lines.push_back(parseLine(""));
    lines.push_back(parseLine(std::string("[") + section + "]"));
    lines.push_back(parseLine(std::string(key) + "=" + value));
    return true;
  }
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (lines[i].kind == IniLine::Key && sameName(lines[i].name, key)) {
      lines[i] = parseLine(lines[i].name + "=" + value);
      return true;
    }
  }
  std::size_t insertAt = lastContentLine(lines, *span) + 1;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), parseLine(std::string(key) + "=" + value));
  return true;
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
  if (!section || !buffer || size < 1) return 0;
  if (!key) return copyList(keyList(section, fileName), buffer, size);
  std::optional<std::string> value = readValue(section, key, fileName);
  lstrcpyn(buffer, value ? value->c_str() : (defaultValue ? defaultValue : ""), size);
  return lstrlen(buffer);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value = readValue(section, key, fileName);
  return value ? leadingInteger(*value) : static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section || holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) return FALSE;
  std::string path = iniPath(fileName);
  if (path.empty()) return FALSE;
  std::optional<IniLines> lines = readIni(path);
  if (!lines) return FALSE;
  if (!applyChange(*lines, section, key, value)) return TRUE;
  return writeIni(path, *lines) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}
