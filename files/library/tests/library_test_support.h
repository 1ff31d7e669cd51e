// What the library tests share: a fresh directory that content may name, a
// pool heap, the engine's strings, a responder that records and answers
// the retry box, and small helpers to write and read entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_module.h"
#include "files/library/library_manager.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"

class RetryResponder : public Responder {
 public:
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT style) override {
    texts.push_back(text);
    captions.push_back(caption);
    styles.push_back(style);
    if (answers.empty()) return IDCANCEL;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void beep(UINT) override { ++beeps; }
  std::vector<int> answers;
  std::vector<std::string> texts, captions;
  std::vector<UINT> styles;
  int beeps = 0;
};

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfEngineRegister();
    untrustedClearDirectories();
    untrustedAllowDirectory(directory.path());
    heap = shPoolCreate(0);
  }
  void TearDown() override {
    shPoolDestroy(heap);
    untrustedClearDirectories();
  }
  std::string path(const std::string& name) const { return directory.file(name); }
  std::string bytes(const std::string& name) const { return directory.read(name); }

  // A new library `name`, open for `mode`.
  LibraryFile* create(const std::string& name, int mode = LM_READ_WRITE, const char* comment = nullptr) {
    EXPECT_EQ(lmCreateLibrary(path(name).c_str(), comment), 0);
    return gfOpenLibrary(heap, path(name).c_str(), mode, 0, false);
  }
  static int put(LibraryFile* lib, const std::string& name, const std::string& data, const char* comment = nullptr) {
    if (int rc = lmOpenEntry(lib, name.c_str(), LM_ENTRY_WRITE, comment); rc < 0) return rc;
    if (!data.empty())
      if (long rc = lmWriteEntry(lib, data.data(), static_cast<uint32_t>(data.size())); rc < 0) return static_cast<int>(rc);
    return lmCloseEntry(lib);
  }
  // The content of entry `name`, or "<error N>".
  static std::string get(LibraryFile* lib, const std::string& name) {
    if (int rc = lmOpenEntry(lib, name.c_str(), LM_ENTRY_READ, nullptr); rc < 0) return "<error " + std::to_string(rc) + ">";
    std::string out;
    char buffer[777];
    long got = 0;
    while ((got = lmReadEntry(lib, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    lmCloseEntry(lib);
    return got < 0 ? "<error " + std::to_string(got) + ">" : out;
  }

  TemporaryDirectory directory;
  PoolHeap* heap = nullptr;
};
