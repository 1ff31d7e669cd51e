// The compiled reports of the layout and painting tests.
#include "render/tests/report_fixture.h"

#include <cstring>

#include "engine/engine_module.h"
#include "model/records/band_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

// Registers the engine before a test compiles anything, then keeps each compiled report in a list
// so that the destructor can destroy their heaps. Pointers into a report are therefore good only
// until the fixture goes.
ReportTest::ReportTest() { gfEngineRegister(); }

ReportTest::~ReportTest() {
  for (ReportObject* report : reports_) shPoolDestroy(report->heap);
}

ReportObject* ReportTest::compiled(const std::string& statements) {
  char error[256] = "";
  const std::string source = "release 6;\r\n" + statements;
  ReportObject* report = gfCompile(source.c_str(), error, nullptr);
  // EXPECT rather than ASSERT, which cannot be used in a function returning a value; the caller
  // still receives the null.
  EXPECT_NE(report, nullptr) << error << "\n" << source;
  if (report != nullptr) reports_.push_back(report);
  return report;
}

ObjectRecord* ReportTest::object(ReportObject* report, const char* name) {
  for (BandRecord* band : {report->header, report->detail, report->footer, report->summary, report->background,
                           report->foreground}) {
    // Only the header is followed through its next links; for the other bands the first record
    // alone is searched.
    for (; band != nullptr; band = band == report->header ? band->next : nullptr) {
      for (ObjectRecord* o = band->firstObject; o != nullptr; o = o->next) {
        if (o->name != nullptr && std::strcmp(o->name, name) == 0) return o;
      }
      if (band != report->header) break;
    }
  }
  return nullptr;
}
