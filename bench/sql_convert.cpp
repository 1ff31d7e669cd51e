// Converting graphic selects into SQL under a driver that quotes nothing:
// a typical report select with a join, a predicate, grouping and order, and
// a wide one of 2,000 columns whose output passes 64 KB; and scanning the
// FROM list of the typical select's SQL.
#include <benchmark/benchmark.h>

#include <string>

#include "data/dbi/dbi_block.h"
#include "data/dbi/dbi_results.h"
#include "data/sql/select_converter.h"
#include "data/sql/sql_scan.h"
#include "engine/engine_module.h"
#include "runtime/memory/pool_heap.h"

namespace {

int32_t quietDriver(DbiBlock*) { return 0; }

const char* const kTypical =
    "ZTSELECT(TABLE(NAME='emp') TABLE(NAME='dept' ALIAS='d') COLUMN(NAME='emp.id') COLUMN(NAME='emp.nm') "
    "COLUMN(NAME='d.name') COMPUTE(NAME='emp.sal * 12') JOIN(LEFT='emp.dept_id' OP='=' RIGHT='d.id') "
    "WHERE(EXP1='emp.sal' OP='>' EXP2=':low' LOGIC='and') WHERE(EXP1='d.name' OP='in' EXP2='~'a~', ~'b~'') "
    "GROUP(NAME='emp.id') GROUP(NAME='emp.nm') GROUP(NAME='d.name')) ORDER(NAME='emp.nm' ASC=yes) "
    "ARG(NAME='low' TYPE=number)";

std::string wideSelect(int columns) {
  std::string text = "ZTSELECT(TABLE(NAME='measurements')";
  for (int i = 0; i < columns; ++i) text += " COLUMN(NAME='measurements.value_" + std::to_string(i) + "')";
  return text + ")";
}

void convert(benchmark::State& state, const std::string& text) {
  gfEngineRegister();
  PoolHeap* heap = shPoolCreate(0);
  DbiBlock block{};
  block.heap = heap;
  block.dispatcher = &quietDriver;
  int64_t bytes = 0;
  for (auto _ : state) {
    char* sql = gfSqlFromGraphicSelect(text.c_str(), heap, 0, &block);
    bytes += static_cast<int64_t>(std::string(sql).size());
    shPoolFree(heap, sql);
  }
  state.SetBytesProcessed(bytes);
  shPoolDestroy(heap);
}

void convertTypicalSelect(benchmark::State& state) { convert(state, kTypical); }
void convertWideSelect(benchmark::State& state) { convert(state, wideSelect(2000)); }

void scanFromList(benchmark::State& state) {
  PoolHeap* heap = shPoolCreate(0);
  DbiBlock block{};
  block.heap = heap;
  block.dispatcher = &quietDriver;
  std::string sql = "select emp.id, emp.nm, d.name from emp, dept d, loc holdlock, owner.sites s where emp.sal > 0";
  for (auto _ : state) {
    block.text = sql.data();
    benchmark::DoNotOptimize(gfSqlScanFromList(&block));
    block.pointer = reinterpret_cast<void*>(block.result);
    dbiFreeScanTables(&block);
  }
  shPoolDestroy(heap);
}

}  // namespace

BENCHMARK(convertTypicalSelect);
BENCHMARK(convertWideSelect);
BENCHMARK(scanFromList);
