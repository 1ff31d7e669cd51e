// The source writer fixture's helpers.
#include "model/writer/tests/source_writer_fixture.h"

#include "model/writer/source_writer.h"

std::string SourceWriterTest::written(ReportObject* report) { return gfSrcReportText(report); }
