// Paths from anywhere, named inside a sandbox that holds an allowed
// directory with files, a sub-directory, and links that stay inside, lead
// outside, or dangle (outward and inward, absolute and relative): the policy
// allows a path only when the file it reaches, every link resolved, lies in
// the allowed directory.
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/policy/untrusted_content.h"

namespace fs = std::filesystem;

namespace {

fs::path sandbox;
fs::path allowed;

void makeSandbox() {
  sandbox = fs::path(fuzzStartEngine()) / "sandbox";
  allowed = sandbox / "allowed";
  fs::create_directories(allowed / "sub");
  fs::create_directories(sandbox / "outside");
  std::ofstream(allowed / "report.grf") << "release 6;";
  std::ofstream(allowed / "sub" / "image.bmp") << "BM";
  std::ofstream(sandbox / "outside" / "secret.ini") << "[a]";
  fs::create_symlink(allowed / "report.grf", allowed / "inside-link");
  fs::create_symlink("../outside/secret.ini", allowed / "outside-relative");
  fs::create_symlink(sandbox / "outside", allowed / "outside-directory");
  fs::create_symlink(sandbox / "outside" / "missing.ini", allowed / "dangling-outside");
  fs::create_symlink("missing.ini", allowed / "dangling-inside");
  fs::create_symlink("../outside/missing", allowed / "dangling-relative");
  untrustedAllowDirectory(allowed.string());
}

// Where the system takes the path: every existing part resolved, links
// included; a missing last part stays as named unless it is a dangling link,
// which reaches nothing that can be checked.
bool reachesInsideAllowed(const fs::path& path) {
  std::error_code error;
  const fs::path parent = path.parent_path();
  if (fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(path, error)) return false;
  const fs::path resolved = fs::exists(path, error) ? fs::canonical(path, error)
                                                    : fs::canonical(parent, error) / path.filename();
  if (error) return false;
  const fs::path root = fs::canonical(allowed);
  const fs::path relative = resolved.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  makeSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (sandbox.empty()) makeSandbox();
  const std::string text = fuzzText(data, size);
  if (text.find_first_of("\\:") != std::string::npos) {
    untrustedFileAllowed(text.c_str());
    return 0;
  }
  const fs::path path = text.starts_with('/') ? fs::path(text) : sandbox / text;
  if (untrustedFileAllowed(path.c_str()) && !reachesInsideAllowed(path)) {
    std::fprintf(stderr, "allowed: %s\n", path.c_str());
    fuzzCheck(false, "an allowed path reaches a file inside the allowed directory");
  }
  return 0;
}
