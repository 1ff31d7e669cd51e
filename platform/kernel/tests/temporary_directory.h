// Fresh directories for tests: one under the system's temporary directory,
// removed with everything in it when the test ends, and one that also serves
// as the settings directory until then.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/settings_directory.h"

// Creates a uniquely named directory on construction and deletes the whole tree on destruction.
// The helpers take names relative to it. Copying is disabled because two owners would both delete
// the same tree.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gridform-XXXXXX";
    // mkdtemp replaces the X's inside the string's own buffer, so pattern holds the real name
    // afterwards. A failure leaves the path empty, which the destructor takes as nothing to
    // remove.
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& contents) const {
    // The temporary stream closes at the end of the statement, so the contents can be read back at
    // once.
    std::ofstream(file(name), std::ios::binary) << contents;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

 private:
  std::string path_;
};

class TemporarySettingsDirectory : public TemporaryDirectory {
 public:
  TemporarySettingsDirectory() : previous_(settingsDirectory()) { setSettingsDirectory(path()); }
  // Runs before the base destructor, so the settings directory has moved back before this one is
  // deleted.
  ~TemporarySettingsDirectory() { setSettingsDirectory(previous_); }

 private:
  std::string previous_;
};
