// The group tests' report fixture.
#include "data/groups/tests/group_fixture.h"

#include "data/groups/group_band_record.h"
#include "data/row_buffers.h"
#include "data/tests/adopt_data_rows.h"
#include "engine/engine_module.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/compile/compiler.h"
#include "expr/eval/eval_support.h"
#include "model/records/group_record.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

// Destroys the report's pool, so pointers into it end here. It leaves the report pointer as it is:
// a test that calls this itself must set it to null afterwards.
void GroupTest::TearDown() {
  if (report != nullptr) shPoolDestroy(report->heap);
}

ReportObject* GroupTest::load(const std::string& source) {
  gfEngineRegister();
  char error[256] = "";
  // The release line is put in front here, so test sources start with their table statement.
  report = gfCompile(("release 6;\r\n" + source).c_str(), error, nullptr);
  EXPECT_NE(report, nullptr) << error;
  // EXPECT_NE records the failure but goes on, so null is returned for the caller's ASSERT_NE to
  // stop on.
  if (report == nullptr) return nullptr;
  adoptDataRows(report);
  return report;
}

// Compiles for any root type, so the caller must pick numberAt or textAt to suit the expression.
// Returns null, with a failure recorded, when the text does not compile.
CompiledExpr* GroupTest::linked(const char* text) {
  CompiledExpr* root = gfExprCompile(report, text, ROOT_ANY);
  EXPECT_NE(root, nullptr) << text;
  if (root != nullptr) gfExprLinkAggregates(report, &root->head);
  return root;
}

std::optional<double> GroupTest::numberAt(const CompiledExpr* root, int32_t row) {
  const EvalContext ctx{report, row, report->table};
  const double value = gfEvalNumberNode(root->tree, &ctx);
  // NULL travels as a special double, which is turned into nullopt here so that it cannot pass for
  // a number.
  if (exprIsNullNumber(value)) return std::nullopt;
  return value;
}

std::string GroupTest::textAt(const CompiledExpr* root, int32_t row) {
  const EvalContext ctx{report, row, report->table};
  // Holds the string's reference until the result has been copied out.
  HeldString value(&ctx, gfEvalStringNode(root->tree, &ctx));
  return value.isNull() ? "null" : value.text();
}

std::vector<std::string> GroupTest::bands() const {
  std::vector<std::string> shown;
  const TableRecord* table = report->table;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    const RowViewState* state = tblOwnViewState(table, table->primary.rows[row]);
    const GroupBandRecord* band = state != nullptr ? state->groupBands : nullptr;
    if (band == nullptr) {
      shown.push_back("-");
      continue;
    }
    std::string text;
    if (band->firstHeader != nullptr) text += "h" + std::to_string(band->firstHeader->position);
    // The space goes in only after a header, giving "h0 t0" or just "t0".
    if (band->firstTrailer != nullptr) text += (text.empty() ? "t" : " t") + std::to_string(band->firstTrailer->position);
    shown.push_back(text);
  }
  return shown;
}

// Reads the slots as C strings, so it suits only char columns.
std::vector<std::string> GroupTest::column(int16_t column) const {
  std::vector<std::string> values;
  const TableRecord* table = report->table;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    const void* value = rowSlot(table->primary.rows[row], column);
    values.push_back(value != nullptr ? static_cast<const char*>(value) : "null");
  }
  return values;
}
