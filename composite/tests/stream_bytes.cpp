#include "composite/tests/stream_bytes.h"

#include "files/report_file/report_file_layout.h"
#include "files/storage/storage_roots.h"

std::vector<uint8_t> fileStreamBytes(const std::string& file, const char* name) {
  IStorage* root = nullptr;
  std::vector<uint8_t> bytes;
  if (stgOpenAny(file.c_str(), nullptr, kReadFileMode, nullptr, 0, &root) != S_OK) return bytes;
  IStream* stream = nullptr;
  if (root->OpenStream(name, nullptr, kReadElementMode, 0, &stream) == S_OK) {
    uint8_t buffer[4096];
    ULONG read = 0;
    while (stream->Read(buffer, sizeof buffer, &read) == S_OK && read > 0) bytes.insert(bytes.end(), buffer, buffer + read);
    stream->Release();
  }
  root->Release();
  return bytes;
}
