// Buffered files and streams in a temporary directory: requests far larger
// than the buffer and than 64 KB, in pieces that straddle every refill, for
// buffers from one byte to the largest; short writes; and closes that must
// never drop the bytes still waiting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fault_points.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"
#include "platform/ole/tests/memory_stream.h"
#include "runtime/files/buffered_file.h"
#include "runtime/files/stream_buffer.h"
#include "runtime/tests/pool_fixture.h"

namespace {

// Writes one known byte pattern through buffered files and stream records, reads it back and
// compares it. The same list of piece sizes drives both directions, so requests end at odd places
// in the buffer. Other tests arm fault points or use a stream that takes short writes, and check
// what the calls answer and that closing gives the pool pieces back. The file tests share a
// temporary directory and the pool of the fixture, while the stream tests need neither.
constexpr uint32_t kDataSize = 200'000;

std::string patternData() {
  std::string data(kDataSize, '\0');
  // The i / 251 term breaks the 256-byte period of i * 7: byte 0 is 0 and byte 256 is 1. Data
  // shifted by a whole 256 bytes therefore differs instead of passing the comparison.
  for (uint32_t i = 0; i < kDataSize; ++i) data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return data;
}

// Piece sizes that cross refills at every offset: small, larger than 64 KB,
// and the rest.
const uint32_t kPieces[] = {1, 70'000, 3, 65'536, 16'283, 0};

class BufferedFileTest : public PoolTest {
 protected:
  void TearDown() override {
    // Clears the fault points first, so that a fault armed by a test cannot reach the next one.
    faultReset();
    PoolTest::TearDown();
  }
  std::string name(const char* file) const { return windowsFullPath(directory_.file(file)); }

  TemporaryDirectory directory_;
};

TEST_F(BufferedFileTest, ReadsAndWritesOfAnySizeAcrossRefills) {
  const std::string data = patternData();
  // Size 0 asks for the default buffer, and 65535 is the largest a uint16_t can give.
  for (uint16_t size : {uint16_t{0}, uint16_t{1}, uint16_t{7}, uint16_t{4096}, uint16_t{65535}}) {
    SCOPED_TRACE(size);
    BufferedFile file;
    ASSERT_TRUE(shFileCreate(heap, tag, &file, name("data.bin").c_str(), size));
    EXPECT_EQ(file.size, size == 0 ? SH_FILE_DEFAULT_BUFFER : size);
    EXPECT_EQ(shFileSize(&file), 0u) << "no size for a file being written";
    uint32_t written = 0;
    for (uint32_t piece : kPieces) {
      // Piece 0 stands for the rest: the others add up to 151,823 bytes, which leaves 48,177 of
      // the 200,000.
      uint32_t count = piece == 0 ? kDataSize - written : piece;
      ASSERT_EQ(shFileWrite(&file, data.data() + written, count), count);
      written += count;
    }
    EXPECT_TRUE(shFileClose(&file, TRUE));
    EXPECT_EQ(directory_.read("data.bin"), data);

    ASSERT_TRUE(shFileOpenRead(heap, tag, &file, name("data.bin").c_str(), size));
    EXPECT_EQ(shFileSize(&file), kDataSize);
    std::string back(kDataSize + 10, '\0');
    uint32_t read = 0;
    for (uint32_t piece : kPieces) {
      uint32_t count = piece == 0 ? kDataSize - read : piece;
      ASSERT_EQ(shFileRead(&file, back.data() + read, count), count);
      read += count;
    }
    EXPECT_EQ(shFileSize(&file), kDataSize) << "the size leaves the read position alone";
    // The read aims at the start of back, so bytes wrongly delivered here would also spoil the
    // comparison below.
    EXPECT_EQ(shFileRead(&file, back.data(), 10), 0u) << "nothing past the end";
    back.resize(kDataSize);
    EXPECT_EQ(back, data);
    EXPECT_TRUE(shFileClose(&file, FALSE));
  }
  EXPECT_EQ(livePieces(), 0u) << "every buffer was freed";
}

TEST_F(BufferedFileTest, ReadingTheRestStopsAtTheEnd) {
  directory_.write("short.txt", "twelve bytes");
  BufferedFile file;
  ASSERT_TRUE(shFileOpenRead(heap, tag, &file, name("short.txt").c_str(), 5));
  // The zeroed array supplies the NUL that the string comparison needs, since the read delivers
  // just the 12 bytes of the file.
  char buffer[100] = {};
  EXPECT_EQ(shFileRead(&file, buffer, sizeof buffer), 12u);
  EXPECT_STREQ(buffer, "twelve bytes");
  EXPECT_EQ(shFileWrite(&file, "x", 1), 0u) << "no writing to a file opened for reading";
  EXPECT_TRUE(shFileClose(&file, TRUE));
}

TEST_F(BufferedFileTest, ClosingWritesWhatWaitsAndTellsTheTruth) {
  BufferedFile file;
  // The 64-byte buffer has room for the 10 bytes, so they are still waiting when the file is
  // closed.
  ASSERT_TRUE(shFileCreate(heap, tag, &file, name("kept.txt").c_str(), 64));
  ASSERT_EQ(shFileWrite(&file, "kept bytes", 10), 10u);
  char unused[4];
  EXPECT_EQ(shFileRead(&file, unused, sizeof unused), 0u) << "no reading from a file being written";
  EXPECT_TRUE(shFileClose(&file, FALSE)) << "a close without the flush flag still succeeds";
  EXPECT_EQ(directory_.read("kept.txt"), "kept bytes") << "and loses nothing";
  EXPECT_FALSE(shFileClose(&file, TRUE)) << "the file is closed already";

  ASSERT_TRUE(shFileCreate(heap, tag, &file, name("lost.txt").c_str(), 64));
  ASSERT_EQ(shFileWrite(&file, "lost", 4), 4u);
  // The fault is armed after the write has been accepted into the buffer, so it strikes the close.
  // Even then the handle must be reset and the buffer freed.
  faultArm(FaultPoint::FileWrite, 1);
  EXPECT_FALSE(shFileClose(&file, TRUE)) << "the waiting bytes could not be written";
  EXPECT_EQ(file.handle, HFILE_ERROR);
  EXPECT_EQ(livePieces(), 0u);
}

TEST_F(BufferedFileTest, ShortWritesAndFailedOpensAnswerZero) {
  BufferedFile file;
  ASSERT_TRUE(shFileCreate(heap, tag, &file, name("short.bin").c_str(), 16));
  faultArm(FaultPoint::FileWrite, 1);
  // 40 bytes cannot fit a 16-byte buffer, so the write has to empty it on the way and meets the
  // armed fault.
  std::string data(40, 'x');
  EXPECT_EQ(shFileWrite(&file, data.data(), 40), 0u) << "the first full buffer was not taken";
  EXPECT_EQ(shFileWrite(&file, nullptr, 0), 1u) << "the buffer is emptied by a flush that works";
  EXPECT_TRUE(shFileClose(&file, TRUE));

  EXPECT_FALSE(shFileOpenRead(heap, tag, &file, name("missing.txt").c_str(), 0));
  EXPECT_EQ(file.handle, HFILE_ERROR);
  EXPECT_FALSE(shFileExists(name("missing.txt").c_str()));
  EXPECT_TRUE(shFileExists(name("short.bin").c_str()));
  faultArm(FaultPoint::FileOpen, 1);
  EXPECT_FALSE(shFileCreate(heap, tag, &file, name("refused.txt").c_str(), 0));
  EXPECT_EQ(file.handle, HFILE_ERROR);
  EXPECT_EQ(livePieces(), 0u);
}

TEST(StreamBufferTest, ReadsAndWritesOfAnySizeAcrossRefills) {
  const std::string data = patternData();
  for (uint32_t size : {1u, 4096u, 100'000u}) {
    SCOPED_TRACE(size);
    MemoryStream stream;
    std::vector<char> buffer(size);
    // A writing record starts with the whole buffer free (avail = size) and nothing waiting.
    StreamBuffer out{buffer.data(), &stream, size, 0, size};
    uint32_t written = 0;
    for (uint32_t piece : kPieces) {
      uint32_t count = piece == 0 ? kDataSize - written : piece;
      ASSERT_EQ(shStreamWrite(&out, data.data() + written, count), count);
      written += count;
    }
    // The tail of the data may still be in the buffer, so the stream is complete only after this
    // flush.
    ASSERT_EQ(shStreamWrite(&out, nullptr, 0), 1u);
    EXPECT_EQ(std::string(stream.bytes.begin(), stream.bytes.end()), data);

    // With avail 0 the first read has to refill, so what the writing record left in the shared
    // buffer is not taken for input.
    StreamBuffer in{buffer.data(), &stream, 0, 0, size};
    std::string back(kDataSize, '\0');
    uint32_t read = 0;
    for (uint32_t piece : kPieces) {
      uint32_t count = piece == 0 ? kDataSize - read : piece;
      ASSERT_EQ(shStreamRead(&in, back.data() + read, count), count);
      read += count;
    }
    EXPECT_EQ(back, data);
    char past[4];
    EXPECT_EQ(shStreamRead(&in, past, sizeof past), 0u);
  }
}

TEST(StreamBufferTest, AShortWriteFails) {
  MemoryStream stream(SIZE_MAX, 10);
  char buffer[16];
  StreamBuffer out{buffer, &stream, sizeof buffer, 0, sizeof buffer};
  EXPECT_EQ(shStreamWrite(&out, "0123456789", 10), 10u) << "still in the buffer";
  EXPECT_EQ(shStreamWrite(&out, nullptr, 0), 1u);
  // The 19 bytes overfill the 16-byte buffer. The stream took 10 bytes in the flush before, but
  // does not take a full 16.
  EXPECT_EQ(shStreamWrite(&out, "0123456789abcdefXYZ", 19), 0u) << "the full buffer went out short";
  EXPECT_EQ(shStreamWrite(&out, nullptr, 0), 0u) << "the waiting bytes still do not fit";
}

}  // namespace
