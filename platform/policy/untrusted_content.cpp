// The untrusted-content policy: allowed directories kept as resolved native
// paths, and every question answered by resolving the path asked about and
// comparing whole path components, so that "/data/reports2" is not taken to
// lie inside "/data/reports".
#include "platform/policy/untrusted_content.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/kernel/windows_path.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path>& allowedDirectories() {
  static std::vector<fs::path> directories;
  return directories;
}

fs::path& pluginDirectory() {
  static fs::path directory;
  return directory;
}

// The absolute, link-free form of a path, or an empty path when it cannot be
// resolved.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return {};
  fs::path canonical = fs::weakly_canonical(absolute, error);
  if (error) return {};
  return canonical;
}

// True when `path` is `directory` itself or lies below it, component by
// component.
bool liesWithin(const fs::path& path, const fs::path& directory) {
  auto inner = path.begin();
  for (auto outer = directory.begin(); outer != directory.end(); ++outer, ++inner) {
    if (outer->empty()) continue;  // the trailing "" of a path ending in '/'
    if (inner == path.end() || *inner != *outer) return false;
  }
  return true;
}

}  // namespace

void untrustedAllowDirectory(const std::string& directory) {
  fs::path path = resolved(nativePath(directory));
  if (!path.empty()) allowedDirectories().push_back(path);
}

void untrustedClearDirectories() { allowedDirectories().clear(); }

bool untrustedFileAllowed(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  fs::path file = resolved(nativePath(path));
  if (file.empty()) return false;
  for (const fs::path& directory : allowedDirectories()) {
    if (file != directory && liesWithin(file, directory)) return true;
  }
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
