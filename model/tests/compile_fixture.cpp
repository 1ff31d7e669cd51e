// The compile fixture's helpers.
#include "model/tests/compile_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine_module.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

// Records first and then lets the base class choose the answer, so the code under test runs on as
// if the box had been closed.
int RecordingResponder::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  boxes.push_back(Box{text, caption, style});
  return Responder::messageBox(owner, text, caption, style);
}

CompileTest::CompileTest() : scopedResponder_(responder) { gfEngineRegister(); }

// Destroys what compile() returned, so a test must not destroy such a report itself.
CompileTest::~CompileTest() {
  for (ReportObject* report : reports_) shPoolDestroy(report->heap);
}

// gfCompile is not told the buffer's size, so its messages must fit in 256 bytes. error is
// replaced on each call.
ReportObject* CompileTest::compile(const std::string& source) {
  char buffer[256] = "";
  ReportObject* report = gfCompile(source.c_str(), buffer, nullptr);
  error = buffer;
  if (report != nullptr) reports_.push_back(report);
  return report;
}

// The check does not end the test and null is still returned, so callers assert before using the
// report.
ReportObject* CompileTest::compiled(const std::string& source) {
  ReportObject* report = compile(source);
  EXPECT_NE(report, nullptr) << error << "\n" << source;
  return report;
}

// Binary mode keeps CR LF as it is in the file, so offsets and columns hold.
std::string CompileTest::reportSource(const std::string& name) {
  std::ifstream in(std::string(GF_TESTDATA) + "/reports/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> reportCorpusNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GF_TESTDATA) + "/reports")) {
    if (entry.path().extension() == ".grf") names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes runs repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// The mark has to exist before the list and the lexer are allocated under it.
CompileState::CompileState(ReportObject* report, const char* text, bool fullCompile) {
  ctx.heap = report->heap;
  ctx.mark = shPoolNewTag(report->heap);
  ctx.report = report;
  ctx.fullCompile = fullCompile ? 1 : 0;
  ctx.retries = shListCreate(ctx.heap, ctx.mark);
  read(text);
}

// Frees the lists and every lexer that read() made; the report's heap must still exist.
CompileState::~CompileState() { shPoolFreeTag(ctx.heap, ctx.mark); }

// The previous lexer is not freed here but stays until the mark goes.
void CompileState::read(const char* text) { ctx.lexer = shLexCreate(ctx.heap, ctx.mark, text); }

std::string release6(const std::string& statements) { return "release 6;\r\n" + statements; }
