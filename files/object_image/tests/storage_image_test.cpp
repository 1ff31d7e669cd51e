// An image in a real report file: written into the "object" stream of a
// flat storage file, read back from that stream after the file is opened
// again, and what opening the report file takes the report from.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "files/object_image/tests/image_test_support.h"
#include "files/report_file/report_file_open.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/tests/compile_fixture.h"
#include "model/writer/source_writer.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/ole/ole_interfaces.h"
#include "runtime/memory/pool_heap.h"

namespace {

using StorageImageTest = CompileTest;

TEST_F(StorageImageTest, AnImageInAnObjectStreamReadsBack) {
  // The directory is declared first and so outlives every use of the file in it.
  TemporaryDirectory directory;
  const std::string file = directory.file("report.gfr");
  ReportObject* report = compiled(reportSource("sample.grf"));
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(file.c_str(), 0x1012, 0, &root), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream("object", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
  ImageWriter writer;
  // The writer takes the storage stream through the same `output` member that the other tests give
  // a memory stream.
  writer.output = stream;
  gfBuildObjectImage(&writer, report);
  EXPECT_EQ(gfWriteObjectImage(&writer), 1);
  // The stream goes before its storage, and both go before the file is opened again, so the second
  // half reads what reached the file and shares nothing with the writing side.
  stream->Release();
  root->Release();

  ASSERT_EQ(stgOpenAny(file.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  ASSERT_EQ(root->OpenStream("object", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
  ReportObject* read = gfLoadImageStream(stream, nullptr);
  // Stream and storage are released before the report is compared: the report has its own heap and
  // needs neither once it is loaded. Doing it ahead of the ASSERT also releases them when the load
  // fails.
  stream->Release();
  root->Release();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(report));
  shPoolDestroy(read->heap);
}

// Writes a report file whose "object" stream holds `image` and whose
// "source" stream holds `source`.
void writeReportFile(const std::string& file, const std::vector<uint8_t>& image, const std::string& source) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(file.c_str(), 0x1012, 0, &root), S_OK);
  // The first pair names its type in full, because the type of the whole list is deduced from it;
  // the second can then be given in bare braces.
  for (const auto& [name, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"object", image},
                                    {"source", std::vector<uint8_t>(source.begin(), source.end())}}) {
    IStream* stream = nullptr;
    ASSERT_EQ(root->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Release();
  }
  // The storage is released here so that gfOpenReportFile can open the finished file. A failed
  // ASSERT above leaves only this helper, not the test that called it.
  root->Release();
}

TEST_F(StorageImageTest, AReportFileOpensFromItsImageAndFromItsSourceOnlyWhenTheImageCannotBeRead) {
  TemporaryDirectory directory;
  ReportObject* sample = compiled(reportSource("sample.grf"));
  // The source stream deliberately holds another report than the image does, so the text of the
  // opened report tells which of the two streams it came from.
  const std::string otherSource = reportSource("freeform.grf");
  ReportObject* other = compiled(otherSource);
  std::vector<uint8_t> image = imageOf(sample);

  const std::string withImage = directory.file("image.gfr");
  writeReportFile(withImage, image, otherSource);
  ReportObject* opened = gfOpenReportFile(withImage.c_str(), nullptr);
  ASSERT_NE(opened, nullptr);
  // Both streams are readable in this file, so the result depends on the order of preference
  // alone.
  EXPECT_EQ(gfSrcReportText(opened), gfSrcReportText(sample)) << "the image, not the source, gives the report";
  shPoolDestroy(opened->heap);

  // Half of the image is cut off, so blocks that it should hold are missing. The same source is
  // stored beside it, which leaves the damaged image as the only difference from the first file.
  image.resize(image.size() / 2);
  const std::string damaged = directory.file("damaged.gfr");
  writeReportFile(damaged, image, otherSource);
  opened = gfOpenReportFile(damaged.c_str(), nullptr);
  ASSERT_NE(opened, nullptr);
  // The comparison is with `other`, compiled straight from the same source text, so the fallback
  // has to give the complete report and not merely something that is not null.
  EXPECT_EQ(gfSrcReportText(opened), gfSrcReportText(other)) << "an image that cannot be read gives way to the source";
  shPoolDestroy(opened->heap);
}

}  // namespace
