// What the examples share: reading a report source file and compiling it,
// with the message they print when either fails.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"

// The report compiled from the source file at `path`, owned by the caller
// (shPoolDestroy of its heap); null after printing why not, with the exit
// status to use in `status` (2 unreadable file, 1 syntax error).
inline ReportObject* compileReportFile(const char* path, int* status) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    *status = 2;
    return nullptr;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(source.c_str(), error, nullptr);
  if (report == nullptr) {
    std::printf("%s: %s\n", path, error[0] != '\0' ? error : "empty source");
    *status = 1;
  }
  return report;
}
