// Test helpers over any IStorage: write a whole stream, read one back whole
// in small pieces.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ole/ole_interfaces.h"

// Creates (or replaces) the stream `name` holding `data`.
inline void writeStream(IStorage* storage, const char* name, const std::string& data) {
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
  EXPECT_EQ(written, data.size());
  stream->Release();
}

// The whole content of the stream `name`, or "<missing>" when it cannot be
// opened.
inline std::string readStream(IStorage* storage, const char* name) {
  IStream* stream = nullptr;
  if (storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) != S_OK) return "<missing>";
  std::string data;
  char buffer[1000];
  ULONG got = 0;
  while (stream->Read(buffer, sizeof buffer, &got) == S_OK && got > 0) data.append(buffer, got);
  stream->Release();
  return data;
}
