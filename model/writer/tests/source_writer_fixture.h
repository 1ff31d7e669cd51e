// Writing compiled reports back as source in tests: the written text of a
// report, and the compile of that text.
#pragma once

#include <string>

#include "model/tests/compile_fixture.h"

class SourceWriterTest : public CompileTest {
 protected:
  // The source text the writer gives for `report`, answered as Describe
  // would: a request mark in the report's heap, freed afterwards.
  static std::string written(ReportObject* report);
};
