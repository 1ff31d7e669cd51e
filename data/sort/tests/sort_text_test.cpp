// Sort specifications: the simple syntax of column names and numbers with A
// or D, the expression syntax it falls back to, and texts neither accepts.
#include <gtest/gtest.h>

#include "data/sort/sort_text.h"
#include "engine/engine_module.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

class SortKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfEngineRegister();
    char error[256] = "";
    report = gfCompile(
        "release 6;\r\ntable(column=(type=char(9) name=name dbname=\"n\") column=(type=long name=qty dbname=\"q\")"
        " column=(type=blob name=photo dbname=\"p\") column=(name=twice compute=\"qty * 2\"))",
        error, nullptr);
    ASSERT_NE(report, nullptr) << error;
  }
  void TearDown() override { shPoolDestroy(report->heap); }

  int parse(const char* text, int compileFlag = 1) {
    return gfParseSortSpec(report, report->symbols, text, &keys, compileFlag);
  }

  ReportObject* report = nullptr;
  SortKeyList* keys = nullptr;
};

TEST_F(SortKeysTest, SimpleSyntax) {
  ASSERT_EQ(parse("name A, 2d", 0), 1);
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->count, 2);
  EXPECT_STREQ(keys->keys[0].root->text, "name");
  EXPECT_EQ(keys->keys[0].root->head.type, ROOT_STRING);
  EXPECT_EQ(keys->keys[0].descending, 0);
  EXPECT_STREQ(keys->keys[1].root->text, "qty");
  EXPECT_EQ(keys->keys[1].descending, 1);
  EXPECT_NE(report->stateFlags & STATE_SYNTAX_MODIFIED, 0u);
  ASSERT_EQ(parse("NAME d", 0), 1) << "names are found without regard to case";
  EXPECT_EQ(keys->count, 1);
  EXPECT_EQ(keys->keys[0].descending, 1);
  ASSERT_EQ(parse("", 0), 1);
  EXPECT_EQ(keys, nullptr) << "an empty text leaves no list";
}

TEST_F(SortKeysTest, WhatTheSimpleSyntaxRefuses) {
  // With compile flag 0 only the simple syntax can succeed; the list stays.
  ASSERT_EQ(parse("name A", 0), 1);
  SortKeyList* before = keys;
  for (const char* text : {"2 d", "3A", "4A", "0A", "123456A", "missing A", "name", "name X", "upper(name) D"}) {
    EXPECT_EQ(parse(text, 0), -1) << text;
    EXPECT_EQ(keys, before) << text;
  }
  EXPECT_EQ(gfParseSortSpec(report, report->symbols, nullptr, &keys, 1), -1);
}

TEST_F(SortKeysTest, ExpressionSyntax) {
  ASSERT_EQ(parse("upper(name) D, qty * 2 ascending"), 1);
  ASSERT_EQ(keys->count, 2);
  EXPECT_STREQ(keys->keys[0].root->text, "upper(name)");
  EXPECT_EQ(keys->keys[0].descending, 1);
  EXPECT_EQ(keys->keys[1].descending, 0);
  ASSERT_EQ(parse("2 d"), 1) << "with a blank before d the number is a constant key";
  EXPECT_EQ(keys->keys[0].root->head.type, ROOT_NUMBER);
  EXPECT_EQ(keys->keys[0].descending, 1);
  EXPECT_EQ(parse("nosuch(1)"), -1);
}

TEST_F(SortKeysTest, ComputedAndBlobColumnsFallBackToTheExpressionSyntax) {
  // Column 3 is a blob and column 4 computed: neither is a simple key, so
  // the text is read as an expression list, where 3 and 4 are constants.
  for (const char* text : {"3A", "4d"}) {
    ASSERT_EQ(parse(text), 1) << text;
    ASSERT_EQ(keys->count, 1) << text;
    EXPECT_EQ(keys->keys[0].root->tree->type, NODE_NUMBER_LITERAL) << text;
    EXPECT_EQ(keys->keys[0].root->head.type, ROOT_NUMBER) << text;
  }
  EXPECT_EQ(parse("photo A"), -1) << "a blob column is no key in either syntax";
}

}  // namespace
