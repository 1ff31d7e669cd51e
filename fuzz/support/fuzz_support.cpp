// The fuzz targets' shared start-up, checks and resource ledger.
#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/settings_directory.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"

namespace {

// Answers every box with its default button and keeps quiet: a fuzz run
// raises thousands of them.
class QuietResponder : public Responder {
 public:
  int messageBox(HWND, const std::string&, const std::string&, UINT style) override {
    return messageBoxDefaultButton(style);
  }
};

// A fresh settings directory: the one GF_FUZZ_SETTINGS names (emptied
// first), so that a repeated run sees the same paths and, with the same
// seed, tries the same inputs; else a new one under TMPDIR.
std::string makeSettingsDirectory() {
  if (const char* chosen = std::getenv("GF_FUZZ_SETTINGS"); chosen && *chosen) {
    std::error_code ignored;
    std::filesystem::remove_all(chosen, ignored);
    fuzzCheck(std::filesystem::create_directories(chosen, ignored), "cannot make the settings directory");
    return chosen;
  }
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/gridform-fuzz-XXXXXX";
  fuzzCheck(mkdtemp(pattern.data()) != nullptr, "cannot make the settings directory");
  return pattern;
}

std::string settingsRoot;

// Measures a text once, so that the font libraries' own start-up, which
// they keep until the process ends, is not taken for a leak of an input.
void warmFonts() {
  HDC dc = CreateCompatibleDC(0);
  LOGFONT face{};
  face.lfHeight = -13;
  std::strcpy(face.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&face);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint(dc, "Warm", 4, &extent);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
}

void removeSettingsDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(settingsRoot, ignored);
}

}  // namespace

const std::string& fuzzStartEngine(const char* winIni) {
  if (!settingsRoot.empty()) return settingsRoot;
  settingsRoot = makeSettingsDirectory();
  std::atexit(removeSettingsDirectory);
  std::ofstream(settingsRoot + "/WIN.INI", std::ios::binary) << winIni;
  setSettingsDirectory(settingsRoot);
  // Inputs meet the same date and time in every run, so that what a run
  // tries does not hang on when it ran.
  clockFix(LocalTime{2024, 1, 15, 12, 0, 0, 0, 1});
  static QuietResponder responder;
  setResponder(&responder);
  gfEngineRegister();
  warmFonts();
  return settingsRoot;
}

void fuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

std::string fuzzText(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  return text.substr(0, text.find('\0'));
}

ResourceLedger::ResourceLedger() : globalBlocks_(globalLiveBlockCount()), gdiObjects_(gdiLiveObjectCount()) {}

void ResourceLedger::expectUnchanged(const char* what) const {
  const size_t blocks = globalLiveBlockCount();
  const size_t objects = gdiLiveObjectCount();
  if (blocks == globalBlocks_ && objects == gdiObjects_) return;
  std::fprintf(stderr, "%s: global blocks %zu -> %zu, GDI objects %zu -> %zu\n", what, globalBlocks_, blocks,
               gdiObjects_, objects);
  fuzzCheck(false, "resources leaked across one input");
}

