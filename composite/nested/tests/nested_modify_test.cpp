// Modify's nested-report definition and arguments: a new definition must be
// in the report's libraries and drops the children the old one made; a new
// argument list replaces the old one, and a malformed one changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "props/describe.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"

namespace {

// Builds a parent with two data rows, ids 1 and 2, and one nested report, inner, in its detail
// band. The attributes are spliced unescaped into inner's statement, so a caller passes complete
// name="value" pairs, separated by blanks.
std::string parentWith(const std::string& attributes) {
  return "gridform(units=1 processing=0 color=16777215)\n"
         "detail(height=90)\n"
         "table(column=(type=long name=id dbname=\"p.id\"))\n"
         "report(band=detail name=inner x=\"0\" y=\"0\" width=\"200\" height=\"80\" " + attributes + ")\n"
         "data(1, 2)\n";
}

class NestedModify : public NestedTest {
 protected:
  // Modify's answer: empty when every statement was applied.
  std::string modify(ReportObject* report, const std::string& text) {
    // A null result counts as success, the same as an empty string. The text is copied into answer
    // before gfModFreeResult gets the pointer, so nothing reads the buffer after its release.
    char* error = gfModify(report->window, text.c_str());
    std::string answer = error != nullptr ? error : "";
    gfModFreeResult(report->window, error);
    return answer;
  }

  std::string describe(ReportObject* report, const std::string& request) {
    char* text = gfDescribe(report->window, request.c_str());
    // The placeholder keeps a null answer distinct from an empty one when an expectation compares
    // or prints it.
    std::string answer = text != nullptr ? text : "<null>";
    gfModFreeResult(report->window, text);
    return answer;
  }
};

TEST_F(NestedModify, ANewDefinitionFromTheLibrariesDropsTheOldChildren) {
  // The marker is what tells the two definitions apart: a child of leaf has an empty header band,
  // while one of other has this text as its first header object.
  const std::string marker = "text(band=header name=marker x=\"0\" y=\"0\" width=\"10\" height=\"10\" text=\"o\")\n";
  library({{"leaf", childDefinition()}, {"other", childDefinition(marker)}});
  ReportObject* parent = parentReport(parentWith("dataobject=\"leaf\""));
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(detailState(parent, "inner", 0), nullptr) << "layout made the child";
  ASSERT_NE(detailState(parent, "inner", 0)->child, nullptr);
  EXPECT_EQ(detailState(parent, "inner", 0)->child->header->firstObject, nullptr);

  EXPECT_EQ(modify(parent, "inner.dataobject='other'"), "");
  EXPECT_EQ(describe(parent, "inner.dataobject"), "other");
  // The state is looked up again because the change drops the old children, so a state or child
  // pointer taken before it must not be used here.
  NestedRowState* state = detailState(parent, "inner", 0);
  ASSERT_NE(state, nullptr) << "the next layout makes the new child";
  ASSERT_NE(state->child, nullptr);
  const ObjectRecord* shown = state->child->header->firstObject;
  ASSERT_NE(shown, nullptr) << "the child is made from the new definition";
  EXPECT_STREQ(shown->name, "marker");
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(NestedModify, ADefinitionTheLibrariesLackIsRefusedAndTheOldOneStays) {
  library({{"leaf", childDefinition()}});
  ReportObject* parent = parentReport(parentWith("dataobject=\"leaf\""));
  ASSERT_NE(parent, nullptr);
  // Kept to compare identity: a child remade from the same definition would describe alike, but
  // the test wants this very instance to survive both refusals.
  ReportObject* child = detailState(parent, "inner", 0)->child;
  for (const char* text : {"inner.dataobject='nowhere'", "inner.dataobject=''"}) {
    EXPECT_NE(modify(parent, text), "") << text;
    EXPECT_EQ(describe(parent, "inner.dataobject"), "leaf") << text;
    EXPECT_EQ(detailState(parent, "inner", 0)->child, child) << text << ": the child stays";
  }
}

TEST_F(NestedModify, ArgumentsAreReplacedAndAMalformedListChangesNothing) {
  library({{"leaf", childDefinition()}});
  ReportObject* parent = parentReport(parentWith("dataobject=\"leaf\" nest_arguments=((\"id\"))"));
  ASSERT_NE(parent, nullptr);
  // Serves only to show that the description changes; the checks below search for the expressions
  // and leave the exact format open.
  const std::string before = describe(parent, "inner.nest_arguments");

  EXPECT_EQ(modify(parent, "inner.nest_arguments=((\"id + 1\"), (\"'x'\"))"), "");
  const std::string after = describe(parent, "inner.nest_arguments");
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("id + 1"), std::string::npos) << after;
  EXPECT_NE(after.find("'x'"), std::string::npos) << after;

  // Both closing parentheses are missing. The list that must survive is the two-argument one just
  // set, hence the comparison with after, not before.
  EXPECT_NE(modify(parent, "inner.nest_arguments=((\"id\""), "");
  EXPECT_EQ(describe(parent, "inner.nest_arguments"), after);
  // An empty list is well formed, unlike the one above: it is accepted and leaves a null
  // nestArguments.
  EXPECT_EQ(modify(parent, "inner.nest_arguments=()"), "");
  EXPECT_EQ(objectAs<NestedReportObject>(nestedObject(parent, "inner"))->nestArguments, nullptr);
}

}  // namespace
