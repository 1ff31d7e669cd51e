// Paths from anywhere, named inside a sandbox that holds an allowed
// directory with files, a sub-directory, and links that stay inside, lead
// outside, or dangle (outward and inward, absolute and relative): the policy
// allows a path only when the file it reaches, every link resolved, lies in
// the allowed directory.
#include <algorithm>
#include <cctype>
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

bool sameNameWithoutCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// The entry of `directory` that the platform's case-blind look-up takes for
// `name`: the name itself when it is there, else one that differs in case.
fs::path entryFor(const fs::path& directory, const fs::path& name) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(directory / name, error))) return directory / name;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (sameNameWithoutCase(entry.path().filename().string(), name.string())) return entry.path();
  }
  return directory / name;
}

// Where the system would take the path were every missing directory on it
// made: each name found as the platform finds it, whatever its case, a ".."
// taking the parent of the place reached so far, and every link met
// (existing or dangling) followed to where it points, with the parts after
// it.
fs::path reached(const fs::path& path, int linksLeft = 40) {
  std::error_code error;
  fs::path walked = path.root_path();
  const fs::path parts = path.relative_path();
  for (auto part = parts.begin(); part != parts.end(); ++part) {
    if (part->empty() || *part == ".") continue;
    if (*part == "..") {
      walked = walked.parent_path();
      continue;
    }
    walked = entryFor(walked, *part);
    if (!fs::is_symlink(fs::symlink_status(walked, error))) continue;
    if (linksLeft == 0) return {};
    fs::path target = fs::read_symlink(walked, error);
    if (error) return {};
    if (target.is_relative()) target = walked.parent_path() / target;
    for (auto rest = std::next(part); rest != parts.end(); ++rest) target /= *rest;
    return reached(target, linksLeft - 1);
  }
  return walked;
}

bool reachesInsideAllowed(const fs::path& path) {
  const fs::path resolved = reached(path);
  if (resolved.empty()) return false;
  const fs::path relative = resolved.lexically_relative(fs::canonical(allowed));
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
