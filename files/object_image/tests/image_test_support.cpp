// Helpers shared by the image tests.
#include "files/object_image/tests/image_test_support.h"

#include <cstring>
#include <filesystem>

#include "files/object_image/image_writer.h"
#include "model/records/report_object.h"

HRESULT MemoryStream::Read(void* buffer, ULONG count, ULONG* read) {
  const size_t left = bytes.size() - readAt;
  const size_t part = count < left ? count : left;
  std::memcpy(buffer, bytes.data() + readAt, part);
  readAt += part;
  if (read != nullptr) *read = static_cast<ULONG>(part);
  return S_OK;
}

HRESULT MemoryStream::Write(const void* buffer, ULONG count, ULONG* written) {
  const size_t room = failAfter_ > bytes.size() ? failAfter_ - bytes.size() : 0;
  const size_t part = count < room ? count : room;
  const auto* from = static_cast<const uint8_t*>(buffer);
  bytes.insert(bytes.end(), from, from + part);
  if (written != nullptr) *written = static_cast<ULONG>(part);
  return part == count ? S_OK : STG_E_WRITEFAULT;
}


std::vector<uint8_t> imageOf(ReportObject* report) {
  MemoryStream stream;
  ImageWriter writer;
  writer.output = &stream;
  gfBuildObjectImage(&writer, report);
  gfWriteObjectImage(&writer);
  return stream.bytes;
}

std::vector<std::string> corpusReportNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GF_TESTDATA) + "/reports")) {
    if (entry.path().extension() == ".grf") names.push_back(entry.path().filename().string());
  }
  return names;
}
