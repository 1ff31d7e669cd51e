// Mapping between Windows paths and native ones, with the case-blind lookup of
// existing names that a Windows file system gave for free.
#include "platform/kernel/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/kernel/ansi_text.h"

namespace {

bool exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

std::string joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The entry of `directory` equal to `name` apart from case; the first in byte
// order when several are, so the answer does not depend on the directory's order.
std::optional<std::string> entryMatchingCase(const std::string& directory, const std::string& name) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (!listing) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(listing)) {
    if (lstrcmpi(entry->d_name, name.c_str()) == 0) matches.emplace_back(entry->d_name);
  }
  closedir(listing);
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

// `path` with each existing component spelled as on disk.
std::string matchExistingCase(const std::string& path) {
  std::string resolved = !path.empty() && path.front() == '/' ? "/" : "";
  bool beyondExisting = false;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string candidate = joined(resolved, component);
    if (!beyondExisting && !exists(candidate)) {
      std::optional<std::string> match = entryMatchingCase(resolved, component);
      if (match) {
        candidate = joined(resolved, *match);
      } else {
        beyondExisting = true;
      }
    }
    resolved = candidate;
  }
  if (!path.empty() && path.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
  return resolved;
}

bool startsWithDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string nativePath(const std::string& windowsPath) {
  std::string path = windowsPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (startsWithDrive(path)) path.erase(0, 2);
  return matchExistingCase(path);
}

std::string windowsFullPath(const std::string& nativePath) {
  std::error_code ignored;
  std::string full = std::filesystem::absolute(nativePath, ignored).lexically_normal().string();
  std::replace(full.begin(), full.end(), '/', '\\');
  return "C:" + full;
}

bool hasDirectoryPart(const std::string& path) {
  return path.find_first_of("\\/") != std::string::npos || startsWithDrive(path);
}

std::string pathInDirectory(const std::string& directory, const std::string& name) {
  return matchExistingCase(joined(directory, name));
}
