// The profile functions over INI lines: reads go through the cache of lines
// already read, writes read the file afresh, change only the lines they must
// and flush the cache. Section and key names are trimmed on the way in, as
// the lines store them, so a name given with edge blanks finds its line.
#include "platform/kernel/profile.h"

#include <optional>
#include <string>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/ini_lines.h"
#include "platform/kernel/profile_cache.h"

namespace {

constexpr const char* kWinIni = "WIN.INI";

bool sameName(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

// The lines of the first section named `section`: [header, end).
struct SectionSpan {
  std::size_t header = 0;
  std::size_t end = 0;
};

std::optional<SectionSpan> findSection(const IniLines& lines, const std::string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != IniLine::Section || !sameName(lines[i].name, section)) continue;
    SectionSpan span{i, i + 1};
    while (span.end < lines.size() && lines[span.end].kind != IniLine::Section) ++span.end;
    return span;
  }
  return std::nullopt;
}

const IniLine* findKey(const IniLines& lines, const SectionSpan& span, const std::string& key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (lines[i].kind == IniLine::Key && sameName(lines[i].name, key)) return &lines[i];
  }
  return nullptr;
}

// The value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> readValue(const std::string& section, const std::string& key, LPCSTR fileName) {
  const IniLines& lines = profileCachedLines(fileName);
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

std::string keyList(const std::string& section, LPCSTR fileName) {
  const IniLines& lines = profileCachedLines(fileName);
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
    if (!iniTrimmed(lines[i].text).empty()) last = i;
  }
  return last;
}

// Applies one change to the lines; `key` and `value` are null for a deletion.
// Returns false when nothing changes.
bool applyChange(IniLines& lines, const std::string& section, const std::string* key, LPCSTR value) {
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
      if (lines[i].kind == IniLine::Key && sameName(lines[i].name, *key)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
    return removed;
  }
  if (!span) {
    if (!lines.empty() && !iniTrimmed(lines.back().text).empty()) lines.push_back(iniParseLine(""));
    lines.push_back(iniParseLine("[" + section + "]"));
    lines.push_back(iniParseLine(*key + "=" + value));
    return true;
  }
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (lines[i].kind == IniLine::Key && sameName(lines[i].name, *key)) {
      lines[i] = iniParseLine(lines[i].name + "=" + value);
      return true;
    }
  }
  std::size_t insertAt = lastContentLine(lines, *span) + 1;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), iniParseLine(*key + "=" + value));
  return true;
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
  if (!section || !buffer || size < 1) return 0;
  if (!key) return copyList(keyList(iniTrimmed(section), fileName), buffer, size);
  std::optional<std::string> value = readValue(iniTrimmed(section), iniTrimmed(key), fileName);
  lstrcpyn(buffer, value ? value->c_str() : (defaultValue ? defaultValue : ""), size);
  return lstrlen(buffer);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value = readValue(iniTrimmed(section), iniTrimmed(key), fileName);
  return value ? leadingInteger(*value) : static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section || holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) return FALSE;
  std::optional<std::string> keyName;
  if (key) keyName = iniTrimmed(key);
  if (keyName && keyName->empty()) return FALSE;  // a line "=value" names no key and could never be read
  std::string path = iniNativePath(fileName);
  if (path.empty()) return FALSE;
  std::optional<IniLines> lines = iniReadFile(path);
  if (!lines) return FALSE;
  if (!applyChange(*lines, iniTrimmed(section), keyName ? &*keyName : nullptr, value)) return TRUE;
  bool written = iniWriteFile(path, *lines);
  profileCacheFlush();
  return written ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

std::string profileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
  std::optional<std::string> value;
  if (section && key) value = readValue(iniTrimmed(section), iniTrimmed(key), kWinIni);
  return value ? *value : std::string(defaultValue ? defaultValue : "");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}
