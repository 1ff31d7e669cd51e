// Reports with groups for the group tests: compiled from source, their DATA
// rows taken as the primary rows (as a load does), expressions compiled and
// linked into the report's aggregate lists, and what the group-break pass
// left on each row.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"

class GroupTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Compiles `source` (without its release line) and loads its DATA rows;
  // fails the test when it does not compile.
  ReportObject* load(const std::string& source);

  // Compiles `text` for the report (any root kind) and links its aggregates.
  CompiledExpr* linked(const char* text);

  // The number value of the tree of `root` at `row`; nullopt for NULL.
  std::optional<double> numberAt(const CompiledExpr* root, int32_t row);

  // The string value of the tree of `root` at `row`; "null" for NULL.
  std::string textAt(const CompiledExpr* root, int32_t row);

  // Per row, the group levels whose headers start there and whose trailers
  // end there, written "h0 t1" (first header level, first trailer level);
  // "-" for a row without a band record.
  std::vector<std::string> bands() const;

  // The value of string column `column` on every primary row, in order.
  std::vector<std::string> column(int16_t column) const;

  ReportObject* report = nullptr;
};
