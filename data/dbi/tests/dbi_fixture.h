// A block bound to a recording fake driver, in the pool of a report with a
// table of chosen column types: the fake records every command it is sent
// (with the number argument) and answers through a routine the test sets;
// and a driver directory that copies of the test driver go into.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/dbi/dbi_block.h"
#include "data/tests/row_fixture.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"

struct SentCommand {
  uint16_t command;
  int16_t number;
  bool operator==(const SentCommand& other) const { return command == other.command && number == other.number; }
};

class DbiTest : public RowStoreTest {
 public:
  void SetUp() override {
    RowStoreTest::SetUp();
    current = this;
    block = zeroed<DbiBlock>();
    block->heap = heap;
    block->dispatcher = &DbiTest::dispatch;
  }
  void TearDown() override {
    current = nullptr;
    RowStoreTest::TearDown();
  }

  std::vector<uint16_t> commands() const {
    std::vector<uint16_t> numbers;
    for (const SentCommand& sent : sent) numbers.push_back(sent.command);
    return numbers;
  }

  static int32_t dispatch(DbiBlock* block) {
    current->sent.push_back({block->command, block->number});
    if (current->answer) current->answer(block);
    return 77;
  }

  static inline DbiTest* current = nullptr;
  DbiBlock* block = nullptr;
  std::vector<SentCommand> sent;
  std::function<void(DbiBlock*)> answer;
};

// DbiTest with a driver directory of its own, into which copies of the test
// driver are put under the driver file names a test needs.
class DbiDriverTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    setDriverDirectory(drivers.path());
  }
  void TearDown() override {
    setDriverDirectory("");
    DbiTest::TearDown();
  }

  // Puts a copy of the test driver into the driver directory as `fileName`.
  void install(const std::string& fileName) {
    std::filesystem::copy_file(GF_DBI_TEST_DRIVER, drivers.file(fileName),
                               std::filesystem::copy_options::overwrite_existing);
  }

  TemporaryDirectory drivers;
};
