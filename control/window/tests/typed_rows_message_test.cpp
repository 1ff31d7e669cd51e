// Typed row blocks sent to a real control with its private message: a block
// that stands alone, a load in three blocks, and the refusals, each as the
// message answers them and as the rows show them.
#include <string>
#include <vector>

#include "control/window/control_messages.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/copy_move/typed_rows.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"

namespace {

// A block of text rows for the three-row control (id, name), with a value
// type per column.
class Block {
 public:
  // Builds the block from the inside out: the strings come to rest in rows_, values_ collects
  // their addresses row by row, and pointers_ collects the address of each row's array.
  Block(std::vector<std::vector<std::string>> rows, uint16_t flags,
        std::vector<uint8_t> types = {TYPED_TEXT, TYPED_TEXT})
      : rows_(std::move(rows)), descriptions_(types.size() * TYPED_COLUMN_DESCRIPTION_SIZE, 0) {
    for (std::size_t c = 0; c < types.size(); ++c) {
      // Every description byte stays 0 except the type: that of column c lies at c times the
      // description size plus the type offset.
      descriptions_[c * TYPED_COLUMN_DESCRIPTION_SIZE + TYPED_COLUMN_TYPE_OFFSET] = types[c];
    }
    // By reference, since the addresses must be those of the strings in rows_ and not of copies
    // that end with the loop.
    for (const auto& row : rows_) {
      std::vector<const void*> values;
      for (const std::string& value : row) values.push_back(value.c_str());
      values_.push_back(std::move(values));
    }
    for (auto& values : values_) pointers_.push_back(values.data());
    // The column count comes from the types and not from the rows, so each row has to bring as
    // many values as there are types.
    block_ = {static_cast<int32_t>(types.size()), static_cast<int32_t>(rows_.size()), pointers_.data(),
              descriptions_.data(), 0, flags};
  }

  // A copy's block_ would still point into the vectors of the original.
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // The address holds only while this object lives, so a test keeps the Block until the message
  // has been answered.
  LPARAM parameter() const { return reinterpret_cast<LPARAM>(&block_); }

 private:
  std::vector<std::vector<std::string>> rows_;
  std::vector<std::vector<const void*>> values_;
  std::vector<const void* const*> pointers_;
  std::vector<uint8_t> descriptions_;
  TypedDataBlock block_{};
};

class TypedRowsMessageTest : public ControlWindowTest {
 protected:
  // Column 2 of each row in the primary buffer, in row order.
  static std::vector<std::string> names(const ReportObject* report) {
    std::vector<std::string> out;
    for (int32_t row = 0; row < report->table->primary.count; ++row) out.push_back(text(report, row, 2));
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(TypedRowsMessageTest, ABlockStandingAloneReplacesTheRows) {
  const HWND window = control(threeRows());
  const Block block({{"7", "seven"}, {"8", "eight"}}, TYPED_FIRST_BLOCK | TYPED_LAST_BLOCK);
  EXPECT_EQ(SendMessage(window, GFM_SETTYPEDROWS, 0, block.parameter()), 0);
  EXPECT_EQ(names(recordOf(window)), (Names{"seven", "eight"}));
}

TEST_F(TypedRowsMessageTest, ALoadInThreeBlocksKeepsEveryBlocksRows) {
  const HWND window = control(threeRows());
  // Only the first block may clear the old rows a, b and c. Were the middle or the last one to do
  // so, x would be lost from the result.
  const Block first({{"1", "x"}}, TYPED_FIRST_BLOCK);
  const Block middle({{"2", "y"}}, 0);
  const Block last({{"3", "z"}}, TYPED_LAST_BLOCK);
  for (const Block* block : {&first, &middle, &last}) {
    EXPECT_EQ(SendMessage(window, GFM_SETTYPEDROWS, 0, block->parameter()), 0);
  }
  EXPECT_EQ(names(recordOf(window)), (Names{"x", "y", "z"}));
}

TEST_F(TypedRowsMessageTest, RefusedBlocksAnswerTheirCodeAndKeepTheRows) {
  const HWND window = control(threeRows());
  struct Case {
    const char* what;
    Block block;
    LRESULT answer;
  };
  // The first case has three columns against the control's two. The second has the right count, so
  // only its value type can be the reason for the refusal.
  const Case cases[] = {
      {"a column too many", Block({{"9", "nine", "x"}}, TYPED_FIRST_BLOCK | TYPED_LAST_BLOCK,
                                  {TYPED_TEXT, TYPED_TEXT, TYPED_TEXT}), TYPED_E_COLUMN_COUNT},
      {"an integer for a long column", Block({{"9", "nine"}}, TYPED_FIRST_BLOCK | TYPED_LAST_BLOCK,
                                             {TYPED_LONG, TYPED_TEXT}), TYPED_E_TYPE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(window, GFM_SETTYPEDROWS, 0, c.block.parameter()), c.answer) << c.what;
  }
  // A null block answers 0, the same as a successful load, so only the names below show that
  // nothing was changed. They cover the refused blocks as well, since all went to one window.
  EXPECT_EQ(SendMessage(window, GFM_SETTYPEDROWS, 0, 0), 0);
  EXPECT_EQ(names(recordOf(window)), (Names{"a", "b", "c"}));
}

}  // namespace
