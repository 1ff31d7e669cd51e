// The folder the printing examples print into: a short one of their own
// under /tmp, because the platform printer's port is that folder and the
// engine reads no more than 80 characters of the default printer's device
// line, so a port deep in a build tree would be cut. What the printer wrote
// is then moved where the user asked.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"

class PrintSpool {
 public:
  PrintSpool() {
    char pattern[] = "/tmp/gfspoolXXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~PrintSpool() {
    std::error_code gone;
    if (!path_.empty()) std::filesystem::remove_all(path_, gone);
  }
  PrintSpool(const PrintSpool&) = delete;
  PrintSpool& operator=(const PrintSpool&) = delete;

  // The folder; empty when none could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Moves the file `from` to `to`, copying it when the two lie on different
// file systems; false when it could not be moved.
inline bool moveSpooledFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (!error) return true;
  error.clear();
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) return false;
  std::filesystem::remove(from, error);
  return true;
}

// Makes the spool the settings folder, so the user's own printer settings
// stay as they are, and the platform printer, writing into the spool, the
// default one. False, after saying why, when there is no spool or the
// printer cannot be made the default.
inline bool useSpoolPrinter(const PrintSpool& spool) {
  if (spool.path().empty()) {
    std::printf("cannot make a spool folder under /tmp\n");
    return false;
  }
  setSettingsDirectory(spool.path().string());
  if (!installDefaultPrinter((spool.path().string() + "/").c_str())) {
    std::printf("cannot make the printer the default in %s\n", spool.path().c_str());
    return false;
  }
  return true;
}
