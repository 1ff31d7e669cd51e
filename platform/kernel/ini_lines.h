// The text of an INI file as a list of lines: section headers, key lines and
// everything else (comments, blanks), so that a change touches only the lines
// it must. Reading and replacing whole files lives here too; the profile
// functions and their cache share it.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct IniLine {
  enum Kind { Other, Section, Key };
  std::string text;
  Kind kind = Other;
  std::string name;   // the section or key name, trimmed
  std::string value;  // a key's value, trimmed
};

using IniLines = std::vector<IniLine>;

// `text` without leading and trailing blanks and tabs.
std::string iniTrimmed(const std::string& text);

// One line of an INI file, classified.
IniLine iniParseLine(const std::string& text);

// The native path of an INI file name: a name without a directory part lies
// in the settings directory; empty for a null or empty name.
std::string iniNativePath(const char* fileName);

// The lines of the file at native `path`: none for a missing file, nothing at
// all for one that exists but cannot be read (which must then not be
// overwritten).
std::optional<IniLines> iniReadFile(const std::string& path);

// Writes the lines to a new file beside `path` and puts it in place, with
// CRLF line ends; the old file stays untouched when anything fails.
bool iniWriteFile(const std::string& path, const IniLines& lines);
