// The source writer fixture's helpers.
#include "model/writer/tests/source_writer_fixture.h"

#include "model/writer/source_writer.h"
#include "props/describe_context.h"
#include "runtime/pool_heap.h"

std::string SourceWriterTest::written(ReportObject* report) {
  DescribeContext context{};
  context.heap = report->heap;
  context.mark = shPoolNewTag(report->heap);
  context.report = report;
  context.owner = report;
  gfSrcWriteReport(&context);
  shPoolFreeTag(report->heap, context.mark);
  std::string text = context.answer.text != nullptr ? context.answer.text : "";
  shPoolFree(report->heap, context.answer.text);
  return text;
}
