// Text buffers (the capacity sequence of appends, lengths past 65,535) and
// string-table messages formatted from a registered module's table.
#include "runtime/text/text_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/text/res_message.h"

namespace {

// Each test gets a fresh pool and an empty buffer. The helpers pass the addresses of the buffer's
// three fields, which the append functions update together. No test frees the text on its own; the
// pool it came from is destroyed after the test.
class TextBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { heap = shPoolCreate(0); }
  void TearDown() override { shPoolDestroy(heap); }

  uint32_t append(const std::string& text) {
    return shTextAppend(heap, tag, &buffer.text, &buffer.capacity, &buffer.length, text.c_str());
  }
  void appendChar(char character) {
    shTextAppendChar(heap, tag, &buffer.text, &buffer.capacity, &buffer.length, character);
  }

  PoolHeap* heap = nullptr;
  uint32_t tag = 4;
  TextBuffer buffer{nullptr, 0, 0};
};

TEST_F(TextBufferTest, CapacityGrowsByAQuarterAtLeast512PlusTheText) {
  struct Step {
    uint32_t appended;
    uint32_t capacity;
  };
  // The closing NUL needs room too. After the first step 3 of 515 bytes are used, so 511 more
  // characters and the NUL fill the buffer exactly; one further character no longer fits, and the
  // capacity becomes 1,028.
  const Step steps[] = {
      {3, 0 + 512 + 3},             // an empty buffer
      {511, 515},                   // exactly the free room less one: no growth
      {1, 515 + 512 + 1},           // the free room itself: growth
      {1000, 1028 + 512 + 1000},    // a quarter of 1,028 is below 512
      {3000, 2540 + 635 + 3000},    // a quarter of 2,540 is 635
  };
  std::string expected;
  for (const Step& step : steps) {
    // The letter depends on the length so far (a, d, u, v, h over the five steps), so text copied
    // to the wrong place shows up in the comparison.
    std::string text(step.appended, static_cast<char>('a' + expected.size() % 26));
    EXPECT_EQ(append(text), step.appended);
    expected += text;
    EXPECT_EQ(buffer.capacity, step.capacity) << expected.size();
    EXPECT_EQ(buffer.length, expected.size());
    EXPECT_EQ(buffer.text, expected);
    EXPECT_EQ(shPoolPieceTag(buffer.text), tag);
    // The pool may hand out a larger piece than was asked for, hence at least and not equal.
    EXPECT_GE(shPoolPieceSize(heap, buffer.text), buffer.capacity);
  }
}

TEST_F(TextBufferTest, CharactersGrowTheBufferBy501) {
  appendChar('x');
  EXPECT_EQ(buffer.capacity, 501u);
  // Brings the length to 500, which with the NUL fills all 501 bytes; the next character has to
  // grow the buffer.
  for (int index = 0; index < 499; ++index) appendChar('y');
  EXPECT_EQ(buffer.length, 500u);
  EXPECT_EQ(buffer.capacity, 501u);
  appendChar('z');
  EXPECT_EQ(buffer.capacity, 1002u);
  EXPECT_EQ(std::strlen(buffer.text), 501u);
  EXPECT_EQ(buffer.text[500], 'z');
  EXPECT_EQ(append(""), 0u);
  EXPECT_EQ(buffer.length, 501u);
}

TEST_F(TextBufferTest, LongAppendsReportTheirFullLength) {
  // A length cut to 16 bits would come back as 70,000 - 65,536 = 4,464.
  std::string text(70000, 'q');
  EXPECT_EQ(append(text), 70000u);
  EXPECT_EQ(shTextAppendHuge(heap, tag, &buffer.text, &buffer.capacity, &buffer.length, text.c_str()), 70000u);
  EXPECT_EQ(buffer.length, 140000u);
  EXPECT_EQ(std::strlen(buffer.text), 140000u);
}

const StringResource kMessages[] = {
    {14001, "Out of Memory!"},
    {14093, "Line %d  Column %d: incorrect syntax."},
    {20001, "%s has %ld rows"},
    {20002, "100%% sure, %x and %lq, %ld"},
    {20003, "trailing %"},
    {20004, "ends in %l"},
    {20005, "%d"},
    {20006, ""},
    {20007, "Cut: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
};

// Messages are looked up in the module set as library instance, so the setup registers a module
// with the table above and makes it current, keeping the previous instance for the teardown.
class ResMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleDefinition definition;
    definition.name = "RTMSGS";
    definition.resources = {kMessages, std::size(kMessages)};
    module = registerModule(definition);
    ASSERT_NE(module, 0);
    previous = shSetLibraryInstance(module);
    heap = shPoolCreate(0);
  }
  void TearDown() override {
    shPoolDestroy(heap);
    // The previous instance is put back before the module is unregistered, so the current instance
    // does not name a module that is gone.
    shSetLibraryInstance(previous);
    unregisterModule(module);
  }

  HMODULE module = 0;
  HINSTANCE previous = 0;
  PoolHeap* heap = nullptr;
};

TEST_F(ResMessageTest, FormatsNumbersAndTexts) {
  char* syntax = shFormatResMessage(heap, 6, 14093, 12, 7);
  EXPECT_STREQ(syntax, "Line 12  Column 7: incorrect syntax.");
  EXPECT_EQ(shPoolPieceTag(syntax), 6u);
  // The arguments are variadic and read by the width the format names: "%ld" needs a LONG, while a
  // plain int goes with "%d". A null text for "%s" shows as nothing.
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20001, "Orders", LONG{100000}), "Orders has 100000 rows");
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20001, nullptr, LONG{-2}), " has -2 rows");
  // 70,000 is 65,536 + 4,464, and only the low 16 bits are shown.
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20005, 70000), "4464");  // %d shows 16 bits
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20005, -5), "-5");
}

TEST_F(ResMessageTest, OtherPercentSequencesStayAsTheyAre) {
  // The sequences left in place use up no argument, so the single LONG goes to the "%ld" at the
  // end.
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20002, LONG{9}), "100%% sure, %x and %lq, 9");
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20003), "trailing %");
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20004), "ends in %l");
}

TEST_F(ResMessageTest, MissingMessagesAndTheOutOfMemoryMessage) {
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20099, 1, 2), "Message 20099 not in resource file.");
  // This number is in the table, but with an empty text, which counts as missing.
  EXPECT_STREQ(shFormatResMessage(heap, 0, 20006), "Message 20006 not in resource file.");
  EXPECT_EQ(shFormatResMessage(heap, 0, kOutOfMemoryMessage), nullptr);
  // With no library instance there is no table to read, so even 14093, found in the other tests,
  // is reported as missing.
  shSetLibraryInstance(0);
  EXPECT_STREQ(shFormatResMessage(heap, 0, 14093, 1, 1), "Message 14093 not in resource file.");
}

TEST_F(ResMessageTest, MessagesAreReadUpTo99Characters) {
  char* cut = shFormatResMessage(heap, 0, 20007);
  // 99 characters and the closing NUL make 100 bytes. The check of the first characters shows that
  // the end was cut, not the beginning.
  EXPECT_EQ(std::strlen(cut), 99u);
  EXPECT_EQ(std::string(cut).substr(0, 5), "Cut: ");
}

}  // namespace
