// Windows paths on a Linux file system. Report content and the engine speak
// in backslashes and drive letters; every platform function that takes a path
// maps it here, and every one that hands a path back gives it in Windows form,
// so that code splitting paths at '\' and ':' keeps working.
#pragma once

#include <string>

// The native path for `windowsPath`: '\' becomes '/', a leading drive letter
// and colon ("C:") are dropped, and each component that exists under another
// case ("Report.INI" for "report.ini") takes the spelling found on disk; the
// first component that exists under no spelling and everything after it stay
// as given (a file about to be created).
std::string nativePath(const std::string& windowsPath);

// The Windows form of a native path: made absolute, "C:" in front and '\'
// for '/'. nativePath of the result names the same file again.
std::string windowsFullPath(const std::string& nativePath);

// True when `path` has a directory part: a '\', a '/' or a drive letter.
bool hasDirectoryPart(const std::string& path);

// `name` inside `directory` under the spelling found on disk, as nativePath
// matches it.
std::string pathInDirectory(const std::string& directory, const std::string& name);
