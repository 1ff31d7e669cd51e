// The untrusted-content policy: allowed directories kept as resolved native
// paths, and every question answered by resolving the path asked about
// (every link followed, dangling or not) and comparing whole path
// components, so that "/data/reports2" is not taken to lie inside
// "/data/reports".
#include "platform/policy/untrusted_content.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/kernel/windows_path.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path>& allowedDirectories() {
  static std::vector<fs::path> directories;
  return directories;
}

UntrustedRefusalListener& refusalListener() {
  static UntrustedRefusalListener listener = nullptr;
  return listener;
}

// The names already told, so that a picture refused on every repaint is
// told once.
std::set<std::string>& toldRefusals() {
  static std::set<std::string> told;
  return told;
}

fs::path& pluginDirectory() {
  static fs::path directory;
  return directory;
}

// Links followed in one resolution before it is taken to loop.
constexpr int kMaxLinks = 40;

// The absolute, link-free form of a path, without "." and ".." or trailing
// separators, or an empty path when it cannot be resolved (a link that
// cannot be read or that loops, a component that cannot be examined).
// Every component is looked at on disk, below a missing one too, so that
// ".." after a missing directory steps back to where the path exists and a
// link reached from there is followed; dangling links are followed too, so
// that a link naming a place that does not exist yet is judged by where it
// points. Nothing is created.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return {};
  fs::path components = absolute.relative_path();
  std::vector<fs::path> remaining(components.begin(), components.end());
  std::reverse(remaining.begin(), remaining.end());  // the next component last
  fs::path result = absolute.root_path();
  int links = 0;
  while (!remaining.empty()) {
    fs::path component = std::move(remaining.back());
    remaining.pop_back();
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      result = result.parent_path();
      continue;
    }
    fs::path candidate = result / component;
    fs::file_status status = fs::symlink_status(candidate, error);
    if (status.type() != fs::file_type::not_found && error) return {};
    if (fs::is_symlink(status)) {
      if (++links > kMaxLinks) return {};
      fs::path target = fs::read_symlink(candidate, error);
      if (error || target.empty()) return {};
      if (target.is_absolute()) result = target.root_path();
      fs::path relative = target.relative_path();
      for (auto part = relative.end(); part != relative.begin();) remaining.push_back(*--part);
      continue;
    }
    result = std::move(candidate);
  }
  return result;
}

// True when `path` is `directory` itself or lies below it, component by
// component (both as `resolved` gives them).
bool liesWithin(const fs::path& path, const fs::path& directory) {
  auto inner = path.begin();
  for (auto outer = directory.begin(); outer != directory.end(); ++outer, ++inner)
    if (inner == path.end() || *inner != *outer) return false;
  return true;
}

}  // namespace

void untrustedAllowDirectory(const std::string& directory) {
  fs::path path = resolved(nativePath(directory));
  if (!path.empty()) allowedDirectories().push_back(path);
}

void untrustedClearDirectories() {
  allowedDirectories().clear();
  toldRefusals().clear();
}

void untrustedSetRefusalListener(UntrustedRefusalListener listener) {
  refusalListener() = listener;
  toldRefusals().clear();
}

void untrustedTellRefused(const char* path) {
  if (refusalListener() == nullptr || path == nullptr || *path == '\0') return;
  if (toldRefusals().insert(path).second) refusalListener()(path);
}

bool untrustedFileAllowed(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  fs::path file = resolved(nativePath(path));
  for (const fs::path& directory : allowedDirectories()) {
    if (!file.empty() && file != directory && liesWithin(file, directory)) return true;
  }
  untrustedTellRefused(path);
  return false;
}

void untrustedSetPluginDirectory(const std::string& directory) {
  pluginDirectory() = directory.empty() ? fs::path() : resolved(directory);
}

bool untrustedLibraryAllowed(const std::string& nativePath) {
  if (pluginDirectory().empty() || nativePath.empty()) return false;
  fs::path library = resolved(nativePath);
  return !library.empty() && library.parent_path() == pluginDirectory();
}

namespace {

bool& oleObjectsAllowed() {
  static bool allowed = false;
  return allowed;
}

}  // namespace

void untrustedAllowOleObjects(bool allowed) { oleObjectsAllowed() = allowed; }

bool untrustedOleObjectsAllowed() { return oleObjectsAllowed(); }
