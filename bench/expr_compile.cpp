// Compiling attribute expressions: 100,000 compiles of the kinds of text a
// report's attributes carry (positions with a default and an expression,
// colours, visibility tests, formatted texts, group totals), against a table
// of twelve columns, each tree freed after its compile.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/engine_module.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int kCompiles = 100000;

// One input of the benchmark. A tab in the text parts a default value from the expression after
// it. In the table below, the rows with a tab are exactly those with an integer or format root,
// and the compile loop relies on that to choose the default form.
struct Attribute {
  const char* text;
  uint16_t rootType;
};

const Attribute ATTRIBUTES[] = {
    {"0\tif(qty > 100, 255, 0)", ROOT_INTEGER},
    {"16777215\tif(mod(getrow(), 2) = 0, rgb(240, 240, 240), rgb(255, 255, 255))", ROOT_INTEGER},
    {"price * qty", ROOT_NUMBER},
    {"sum(price * qty for group 1)", ROOT_NUMBER},
    {"isnull(customer) or trim(customer) = ''", ROOT_BOOLEAN},
    {"'Total: ' + string(sum(price for all), '#,##0.00')", ROOT_STRING},
    {"if(shipped = 1, 'Shipped ' + string(shipdate, 'dd/mm/yyyy'), 'Open')", ROOT_STRING},
    {"status in ('A', 'B', 'C') and price between 10 and 500", ROOT_BOOLEAN},
    {"case(region when 'N' then 'North' when 'S' then 'South' else 'Other')", ROOT_STRING},
    {"[general]\tif(price > 1000, '#,##0', '0.00')", ROOT_FORMAT},
    {"120\tif(len(customer) > 20, 240, 120)", ROOT_INTEGER},
    {"daysafter(orderdate, today()) > 30", ROOT_BOOLEAN},
};

struct ColumnSpec {
  const char* name;
  uint8_t type;
  int32_t length;
};

const ColumnSpec COLUMNS[] = {
    {"id", DATATYPE_LONG, 4},          {"customer", DATATYPE_CHAR, 41},   {"region", DATATYPE_CHAR, 2},
    {"status", DATATYPE_CHAR, 2},      {"price", DATATYPE_DECIMAL, 16},   {"qty", DATATYPE_LONG, 4},
    {"orderdate", DATATYPE_DATE, 12},  {"shipdate", DATATYPE_DATE, 12},   {"shipped", DATATYPE_NUMBER, 8},
    {"note", DATATYPE_CHAR, 256},      {"changed", DATATYPE_DATETIME, 12}, {"due", DATATYPE_TIME, 12},
};
// One more than the twelve columns, so 13: columns are numbered from 1, and slot 0 stays zeroed.
constexpr int16_t kSlots = static_cast<int16_t>(std::size(COLUMNS) + 1);

// A report whose table has the columns above, with its symbol table built.
struct BenchReport {
  // The order matters: the tag comes from the heap, the table needs both, and the symbols are
  // built last, from columns already filled in.
  BenchReport() {
    gfEngineRegister();
    report.heap = shPoolCreate(0);
    report.allocTag = shPoolNewTag(report.heap);
    report.groupCount = 1;
    const std::size_t bytes = tableRecordSize(kSlots);
    report.table = static_cast<TableRecord*>(shPoolAlloc(report.heap, static_cast<uint32_t>(bytes), report.allocTag));
    std::memset(report.table, 0, bytes);
    report.table->slotCount = kSlots;
    for (int16_t i = 1; i < kSlots; ++i) {
      // The column holds a pointer to the text, so the copy lives in this struct for as long as
      // the report does.
      names[i] = COLUMNS[i - 1].name;
      TableColumn& column = report.table->columns[i];
      column.name = names[i].data();
      column.type = COLUMNS[i - 1].type;
      column.length = COLUMNS[i - 1].length;
    }
    gfExprBuildSymbols(&report);
  }
  // The table record came from this heap and goes with it; the names are ordinary members,
  // destroyed afterwards.
  ~BenchReport() { shPoolDestroy(report.heap); }

  ReportObject report{};
  std::string names[kSlots];
};

void CompileAttributeExpressions(benchmark::State& state) {
  BenchReport bench;
  ExprSymbolTable* symbols = bench.report.symbols;
  char message[EXPR_MESSAGE_SIZE];
  int64_t compiled = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCompiles; ++i) {
      // Cycles through the texts: 100,000 = 8,333 × 12 + 4, so the first four are compiled 8,334
      // times an iteration and the others 8,333 times.
      const Attribute& attribute = ATTRIBUTES[i % std::size(ATTRIBUTES)];
      // The compile call has no text argument; the source reaches it through the symbol table, so
      // this must be set before each call.
      symbols->text = attribute.text;
      const int defaultForm = attribute.rootType == ROOT_INTEGER || attribute.rootType == ROOT_FORMAT ? 1 : 0;
      CompiledExpr* root = gfExprCompileText(symbols, attribute.rootType, defaultForm, message);
      // A text that does not compile ends the run with the compiler's message. The trees of
      // earlier passes are already freed by then.
      if (root == nullptr) {
        state.SkipWithError(message);
        return;
      }
      gfFreeExpr(&bench.report, root);
    }
    compiled += kCompiles;
  }
  state.SetItemsProcessed(compiled);
}
BENCHMARK(CompileAttributeExpressions)->Unit(benchmark::kMillisecond);

}  // namespace
