// A whole image as a machine of the other byte order writes it: a test
// helper reverses every number of every block by its kind (and the counts
// and lengths of the container), and the reader gives the same report.
#include <gtest/gtest.h>

#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "files/object_image/tests/image_test_support.h"
#include "model/records/report_object.h"
#include "model/tests/compile_fixture.h"
#include "model/writer/source_writer.h"
#include "runtime/memory/pool_heap.h"

namespace {

using SwappedImageTest = CompileTest;

TEST_F(SwappedImageTest, EveryCorpusReportReadsFromTheOtherByteOrder) {
  int reports = 0;
  for (const std::string& name : corpusReportNames()) {
    ReportObject* report = compile(reportSource(name));
    if (report == nullptr) continue;
    ++reports;
    MemoryStream stream;
    ImageWriter writer;
    writer.output = &stream;
    gfBuildObjectImage(&writer, report);
    ASSERT_EQ(gfWriteObjectImage(&writer), 1);
    const std::vector<uint8_t> swapped = swappedImage(writer, stream.bytes);
    EXPECT_NE(swapped, stream.bytes);
    ReportObject* read = gfLoadImageMemory(swapped.data(), swapped.size(), nullptr);
    ASSERT_NE(read, nullptr) << name;
    EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(report)) << name;
    EXPECT_EQ(imageOf(read), stream.bytes) << name << ": read back, it writes the plain image";
    shPoolDestroy(read->heap);
  }
  EXPECT_GE(reports, 8);
}

}  // namespace
