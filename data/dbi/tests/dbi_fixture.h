// A block bound to a recording fake driver, in the pool of a report with a
// table of chosen column types: the fake records every command it is sent
// (with the number argument) and answers through a routine the test sets.
#pragma once

#include <functional>
#include <vector>

#include "data/dbi/dbi_block.h"
#include "data/tests/row_fixture.h"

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
