// Compiling report sources in tests: the engine's string table registered,
// message boxes recorded instead of shown, and every compiled report's heap
// destroyed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/syntax/compile_context.h"
#include "model/records/report_object.h"
#include "platform/responder.h"

// Records each message box and answers it with its default button.
class RecordingResponder : public Responder {
 public:
  struct Box {
    std::string text;
    std::string caption;
    UINT style;
  };
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
  std::vector<Box> boxes;
};

class CompileTest : public ::testing::Test {
 protected:
  CompileTest();
  ~CompileTest() override;

  // Compiles `source` with an error buffer; the report, or null with the
  // error text in `error`.
  ReportObject* compile(const std::string& source);

  // Compiles a source that must compile; fails the test otherwise.
  ReportObject* compiled(const std::string& source);

  // The text of a file under testdata/reports/.
  static std::string reportSource(const std::string& name);

  std::string error;
  RecordingResponder responder;

 private:
  ScopedResponder scopedResponder_;
  std::vector<ReportObject*> reports_;
};

// A compile state of a test's own over `text`, for a compiled report, as the
// statement parsers see it in the middle of a compile: its scratch lists and
// lexer under a mark of the report's heap, freed at the end of the scope.
class CompileState {
 public:
  CompileState(ReportObject* report, const char* text, bool fullCompile = true);
  ~CompileState();
  CompileState(const CompileState&) = delete;
  CompileState& operator=(const CompileState&) = delete;

  // A new lexer over `text` for the following reads.
  void read(const char* text);

  CompileContext ctx{};
};

// The names of the report sources (.grf) under testdata/reports/, sorted.
std::vector<std::string> reportCorpusNames();

// "release 6;" followed by `statements`.
std::string release6(const std::string& statements);
