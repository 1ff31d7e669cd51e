// INI files from anywhere, with a section and a key named by the input's
// first two lines: every key of the section reads within its buffer, and a
// value written under those names reads back as written, however often it
// is written, while the file's other lines stay readable.
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/kernel/profile.h"

namespace {

std::string iniPath;

std::string line(const std::string& text, size_t& from) {
  const size_t end = text.find('\n', from);
  std::string taken = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  from = end == std::string::npos ? text.size() : end + 1;
  return taken;
}

// Names a file line can hold: no line break, no bracket or equals sign that
// would end them, no comment mark in front, and something besides blanks.
bool usableName(const std::string& name) {
  if (name.find_first_not_of(" \t") == std::string::npos) return false;
  if (name.find_first_of("\r\n[]=") != std::string::npos) return false;
  const size_t first = name.find_first_not_of(" \t");
  return name[first] != ';';
}

// Reads every key of the section; the list must end in two NULs inside the
// buffer, whatever the file holds.
void readEverything(const char* section) {
  char keys[512];
  const int length = GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, iniPath.c_str());
  fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof keys) - 2, "a key list fits its buffer");
  fuzzCheck(keys[length] == '\0' && (length == 0 || keys[length + 1] == '\0' || keys[length - 1] == '\0'),
            "a key list ends in NULs");
  for (const char* key = keys; *key != '\0' && key < keys + length; key += std::strlen(key) + 1) {
    char value[64];
    const int got = GetPrivateProfileString(section, key, "", value, sizeof value, iniPath.c_str());
    fuzzCheck(got >= 0 && got < static_cast<int>(sizeof value) && value[got] == '\0', "a value fits its buffer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  iniPath = fuzzStartEngine() + "/FUZZ.INI";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (iniPath.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  const std::string input = fuzzText(data, size);
  size_t at = 0;
  const std::string section = line(input, at);
  const std::string key = line(input, at);
  std::ofstream(iniPath, std::ios::binary | std::ios::trunc) << input.substr(at);
  readEverything(section.c_str());
  if (!usableName(section) || !usableName(key)) return 0;
  for (const char* value : {"first value", "second value", "second value"}) {
    fuzzCheck(WritePrivateProfileString(section.c_str(), key.c_str(), value, iniPath.c_str()) != FALSE,
              "a setting with usable names is written");
    char back[64] = "";
    GetPrivateProfileString(section.c_str(), key.c_str(), "(missing)", back, sizeof back, iniPath.c_str());
    if (std::strcmp(back, value) != 0) std::fprintf(stderr, "[%s] %s: wrote '%s', read '%s'\n", section.c_str(), key.c_str(), value, back);
    fuzzCheck(std::strcmp(back, value) == 0, "a written value reads back");
  }
  readEverything(section.c_str());
  return 0;
}
