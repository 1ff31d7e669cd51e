// An image in a real report file: written into the "object" stream of a
// flat storage file, read back from that stream after the file is opened
// again.
#include <gtest/gtest.h>

#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "files/object_image/tests/image_test_support.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/tests/compile_fixture.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/ole/ole_interfaces.h"
#include "runtime/pool_heap.h"

namespace {

using StorageImageTest = CompileTest;

TEST_F(StorageImageTest, AnImageInAnObjectStreamReadsBack) {
  TemporaryDirectory directory;
  const std::string file = directory.file("report.gfr");
  ReportObject* report = compiled(reportSource("sample.grf"));
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(file.c_str(), 0x1012, 0, &root), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream("object", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
  ImageWriter writer;
  writer.output = stream;
  gfBuildObjectImage(&writer, report);
  EXPECT_EQ(gfWriteObjectImage(&writer), 1);
  stream->Release();
  root->Release();

  ASSERT_EQ(stgOpenAny(file.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  ASSERT_EQ(root->OpenStream("object", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
  ReportObject* read = gfLoadImageStream(stream, nullptr);
  stream->Release();
  root->Release();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(writtenSource(read), writtenSource(report));
  shPoolDestroy(read->heap);
}

}  // namespace
