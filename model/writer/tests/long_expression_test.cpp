// Reports whose attributes hold expressions of thousands of terms: each
// compiles to its full tree (no placeholder), evaluates to its value, copies
// and frees, and is written back as it was read.
#include <gtest/gtest.h>

#include <string>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/tree_utilities.h"
#include "expr/tree/tree_walks.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/writer/tests/source_writer_fixture.h"

namespace {

using LongExpressionTest = SourceWriterTest;

// Follows the band's object links in order and stops at the first compute. The cast is made only
// after the kind has been tested, since the list mixes object kinds. A band without a compute
// gives null, which the caller has to check.
const ComputeObject* firstCompute(const BandRecord* band) {
  for (const ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) {
    if (object->kind == KIND_COMPUTE) return reinterpret_cast<const ComputeObject*>(object);
  }
  return nullptr;
}

// "1+2+...+terms", whose value is terms * (terms + 1) / 2.
std::string sumOfTerms(int terms) {
  // The sum starts with its first term, so each later term brings its own plus sign: three terms
  // give "1+2+3".
  std::string sum = "1";
  for (int term = 2; term <= terms; ++term) sum += "+" + std::to_string(term);
  return sum;
}

TEST_F(LongExpressionTest, ASumOfFiveThousandTermsCompilesEvaluatesCopiesAndIsWrittenBackUnchanged) {
  constexpr int terms = 5000;
  const std::string sum = sumOfTerms(terms);
  const std::string source = release6(
      "table(column=(type=long name=a dbname=\"a\"))\n"
      "compute(band=header name=total x=\"1\" y=\"1\" height=\"10\" width=\"10\" expression=\"" +
      sum + "\")\n");
  ReportObject* report = compiled(source);
  const ComputeObject* total = firstCompute(report->header);
  ASSERT_NE(total, nullptr);
  CompiledExpr* root = total->expression;
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->tree, nullptr);
  ASSERT_NE(root->text, nullptr);
  EXPECT_EQ(std::string(root->text), sum);
  // The product 5000 * 5001 = 25005000 still fits an int, and halving it gives 12502500, which a
  // double holds exactly, so the values can be compared with plain equality.
  const double expected = terms * (terms + 1) / 2.0;
  EXPECT_EQ(gfEvalNumber(report, root), expected);

  auto* copy = reinterpret_cast<CompiledExpr*>(gfExprCopy(report->heap, report->allocTag, &root->head));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(gfEvalNumber(report, copy), expected);
  EXPECT_EQ(gfFreeExpr(report, copy), 1);
  // Evaluating the original again after the copy is freed would show any node that the two trees
  // shared.
  EXPECT_EQ(gfEvalNumber(report, root), expected) << "the original outlives its copy";

  const std::string text = written(report);
  // The sum holds just digits and plus signs, so it can be looked for as it stands, with no
  // escapes to allow for.
  EXPECT_NE(text.find("expression=\"" + sum + "\""), std::string::npos);
  ReportObject* again = compiled(text);
  EXPECT_EQ(written(again), text);
  EXPECT_EQ(gfEvalNumber(again, firstCompute(again->header)->expression), expected);
}

}  // namespace
