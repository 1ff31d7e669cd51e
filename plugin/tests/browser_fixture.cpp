// The test browser's function table and helpers.
#include "plugin/tests/browser_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/engine_module.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/windows/window.h"
#include "plugin/entry_points.h"
#include "plugin/library_entry.h"
#include "plugin/plugin_strings.h"

// Runs a plug-in through a browser's whole life around each test. SetUp starts the library, hands
// it a browser table holding just the URL, allocate and free callbacks, and fetches the plug-in's
// callback table, through which the helpers then drive instance_. The callbacks are plain
// functions with no pointer to the fixture, so they reach the test through the three static
// members here, which SetUp resets. TearDown ends the instance first, checks the block count, and
// then shuts the library down.
std::vector<std::string> BrowserTest::requestedUrls;
int BrowserTest::liveBlocks = 0;
int BrowserTest::failAllocationsAfter = -1;

namespace {

void* countedAlloc(uint32_t size) {
  // The value is the number of requests still granted. With 1, the first call succeeds and lowers
  // it to 0, and the second returns null; at 0 it stays there and refuses until a test sets it
  // again. A refused request is not counted as a live block.
  if (BrowserTest::failAllocationsAfter == 0) return nullptr;
  if (BrowserTest::failAllocationsAfter > 0) --BrowserTest::failAllocationsAfter;
  ++BrowserTest::liveBlocks;
  return std::malloc(size);
}

void countedFree(void* memory) {
  // Counts calls, not addresses: the balance comes to 0 only when there is one free for each
  // granted block.
  --BrowserTest::liveBlocks;
  std::free(memory);
}

NPError recordUrl(NPP, const char* url, const char* target) {
  // A null target leaves the URL alone; "a.htm" with target "_top" is noted as "a.htm -> _top".
  BrowserTest::requestedUrls.push_back(std::string(url) + (target ? std::string(" -> ") + target : ""));
  return NPERR_NO_ERROR;
}

}  // namespace

int BoxRecorder::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  boxes.push_back({owner, text, caption, style});
  return Responder::messageBox(owner, text, caption, style);
}

void BrowserTest::SetUp() {
  requestedUrls.clear();
  liveBlocks = 0;
  failAllocationsAfter = -1;
  // Installed before the library starts, so a box shown during the start is recorded as well.
  setResponder(&boxes_);
  logPath_ = files_.file("ztvm60w.log");
  setenv("GF_ZTVM60W_LOG", logPath_.c_str(), 1);
  ASSERT_NE(npLibMain(gfEngineRegister(), 0, NP_LIBRARY_HEAP_SIZE, nullptr), 0);
  // The size must be set before the call, because NP_INITIALIZE refuses a table that is too small.
  // The version stays 0, which it accepts.
  browser_.size = sizeof browser_;
  browser_.geturl = recordUrl;
  browser_.memalloc = countedAlloc;
  browser_.memfree = countedFree;
  ASSERT_EQ(NP_INITIALIZE(&browser_), NPERR_NO_ERROR);
  plugin_.size = sizeof plugin_;
  ASSERT_EQ(NP_GETENTRYPOINTS(&plugin_), NPERR_NO_ERROR);
  page_ = CreateWindow("STATIC", "page", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 0, nullptr);
}

void BrowserTest::TearDown() {
  // The instance has to end before the count is checked, since its record and strings are browser
  // memory. A test that has destroyed its instance leaves pdata null and skips this.
  if (instance_.pdata) plugin_.destroy(&instance_, nullptr);
  EXPECT_EQ(liveBlocks, 0) << "browser memory the instance did not give back";
  NP_SHUTDOWN();
  WEP(WEP_FREE_DLL);
  // A failed assertion in SetUp can leave page_ at 0, and TearDown runs even then.
  if (page_) DestroyWindow(page_);
  unsetenv("GF_ZTVM60W_LOG");
  setResponder(nullptr);
}

NPError BrowserTest::newInstance(const std::vector<std::pair<std::string, std::string>>& parameters,
                                 const char* type) {
  std::vector<std::string> names, values;
  for (const auto& [name, value] : parameters) {
    names.push_back(name);
    values.push_back(value);
  }
  // Pointers are taken after both string lists are complete; a growing vector moves its strings
  // and would leave earlier pointers dangling.
  std::vector<char*> argn, argv;
  for (std::size_t i = 0; i < names.size(); ++i) {
    argn.push_back(names[i].data());
    argv.push_back(values[i].data());
  }
  std::string mimeType = type;
  // The arrays and strings die when this function returns, so the instance can keep nothing but
  // copies.
  return plugin_.newp(mimeType.data(), &instance_, NP_EMBED, static_cast<int16_t>(argn.size()), argn.data(),
                      argv.data(), nullptr);
}

void BrowserTest::deliverFile(const std::string& fileName, const char* type) {
  NPStream stream{};
  stream.url = fileName.c_str();
  // Starts as NP_NORMAL so that the check for NP_ASFILE proves the instance changed it.
  uint16_t stype = NP_NORMAL;
  std::string mimeType = type;
  ASSERT_EQ(plugin_.newstream(&instance_, mimeType.data(), &stream, 0, &stype), NPERR_NO_ERROR);
  ASSERT_EQ(stype, NP_ASFILE);
  plugin_.asfile(&instance_, &stream, fileName.c_str());
  plugin_.destroystream(&instance_, &stream, NPRES_DONE);
}

NPError BrowserTest::setWindow(HWND window, uint32_t width, uint32_t height) {
  NPWindow npWindow{};
  npWindow.window = window ? reinterpret_cast<void*>(static_cast<uintptr_t>(window)) : nullptr;
  npWindow.width = width;
  npWindow.height = height;
  return plugin_.setwindow(&instance_, &npWindow);
}

std::vector<std::string> BrowserTest::runtimeCalls() const {
  std::vector<std::string> lines;
  std::ifstream in(logPath_);
  // A log that does not exist yet gives an empty list, which tests use to show that nothing has
  // started.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> BrowserTest::boxTexts() const {
  std::vector<std::string> texts;
  for (const RecordedBox& box : boxes_.boxes) texts.push_back(box.text);
  return texts;
}

std::string refusalText(const std::string& message) {
  return "Error loading Zanthor Plug-In!\n\nMake sure the run-time has been installed properly.\n\n" + message;
}
