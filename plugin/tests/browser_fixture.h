// A browser for the instance tests: a function table whose memory the test
// counts and can make fail, URL requests and message boxes recorded, the
// run-time stand-in's notes read back, and the library started as a loader
// would start it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/plugin/npapi.h"
#include "platform/responder.h"
#include "platform/kernel/tests/temporary_directory.h"

struct RecordedBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
};

class BoxRecorder : public Responder {
 public:
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
  std::vector<RecordedBox> boxes;
};

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // NPP_New with the given names and values, through the callback table.
  NPError newInstance(const std::vector<std::pair<std::string, std::string>>& parameters,
                      const char* type = "application/x-zanthor");
  // Delivers `fileName` as a complete stream of `type`, as the browser does
  // for a stream the instance takes as a file.
  void deliverFile(const std::string& fileName, const char* type = "application/octet-stream");
  NPError setWindow(HWND window, uint32_t width, uint32_t height);
  // The stand-in's notes so far, one line each.
  std::vector<std::string> runtimeCalls() const;
  // The texts of the message boxes shown so far.
  std::vector<std::string> boxTexts() const;

  NPPluginFuncs plugin_{};
  NPNetscapeFuncs browser_{};
  NPP_t instance_{};
  BoxRecorder boxes_;
  TemporaryDirectory files_;
  std::string logPath_;
  HWND page_ = 0;

 public:
  static std::vector<std::string> requestedUrls;
  static int liveBlocks;
  static int failAllocationsAfter;  // -1: never
};

// The text of a refusal box: string 1 followed by `message`.
std::string refusalText(const std::string& message);
