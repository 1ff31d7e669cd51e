// The report the expression tests compile against: a table with a column of
// each type (string, number, date, time, datetime, long, blob, one without a
// name, one whose name begins with a digit), two group levels, one compute
// object "total" and one retrieval argument "region", in a pool heap of the
// test's own, with the engine's string table registered. Also the tree dump
// the tests compare with and the walk that lists a tree's pool pieces.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/tests/temporary_directory.h"

// Column numbers of the fixture.
constexpr int16_t COL_NAME = 1;  // string, 20 characters, written "Name" in the table
constexpr int16_t COL_PRICE = 2;
constexpr int16_t COL_BORN = 3;  // date
constexpr int16_t COL_START = 4;  // time
constexpr int16_t COL_STAMP = 5;  // datetime
constexpr int16_t COL_QTY = 6;  // long
constexpr int16_t COL_PHOTO = 7;  // blob
constexpr int16_t COL_UNNAMED = 8;  // number
constexpr int16_t COL_DIGIT_NAME = 9;  // string named "2nd"
constexpr int16_t FIXTURE_SLOTS = 10;

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles `text` as a root of `rootType` (the default form for 36 and
  // 38) and answers its dump, or "error: " and the message.
  std::string compiled(const char* text, uint16_t rootType);

  // The message of error `id` as the compile reports it.
  static std::string error(int id);

  ExprSymbolTable* symbols() { return report.symbols; }

  TemporarySettingsDirectory settings;
  ReportObject report{};
  ComputeObject total{};

 private:
  std::string columnNames[FIXTURE_SLOTS];
};

// A readable form of a tree: "type(operands)" for operator nodes, "24#2" for
// a column reference (".o" original, "[n]" row offset), "29:1.5" for a
// number, "30'text'" for a string, "31:2000-01-31" for dates; aggregates
// show their range after ";r", distinct lists after ";d"; roots their type
// and tree.
std::string dump(const ExprNode* node);
std::string dump(const CompiledExpr* root);

// The pool pieces a tree owns (nodes, tokens, texts, distinct lists), each
// once however often it is reached.
std::set<const void*> ownedPieces(const ExprNode* node);
