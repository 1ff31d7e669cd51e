// Converting graphic selects into SQL under a driver that quotes nothing:
// a typical report select with a join, a predicate, grouping and order, and
// a wide one of 2,000 columns whose output passes 64 KB; scanning the FROM
// list of the typical select's SQL; and every SQL text scanner over selects
// of 64 KB and 1 MB, whose time per byte must stay the same.
#include <benchmark/benchmark.h>

#include <string>

#include "data/dbi/dbi_block.h"
#include "data/dbi/dbi_results.h"
#include "data/sql/select_converter.h"
#include "data/sql/sql_scan.h"
#include "data/sql/sql_scan_lists.h"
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

// A select of about `bytes` bytes: lines of remarks before it, a long select
// list of columns, expressions, quoted texts and comments, then a FROM list,
// a WHERE clause of many predicates, GROUP BY and ORDER BY lists.
std::string longSelect(std::size_t bytes) {
  std::string select;
  while (select.size() < bytes / 16) select += "-- a remark the report's author left above the query\r\n";
  select += "select distinct ";
  std::string where = " where ";
  std::string group = " group by ";
  std::string order = " order by ";
  for (int i = 0; select.size() + where.size() + group.size() + order.size() < bytes; ++i) {
    const std::string column = "emp.c" + std::to_string(i);
    select += column + ", " + column + " + 1 as n" + std::to_string(i) + ", 'it''s /* not */ from', /* a comment */ ";
    where += (i == 0 ? "" : " and ") + column + " >= " + std::to_string(i);
    group += (i == 0 ? "" : ", ") + column;
    order += (i == 0 ? "" : ", ") + column + " desc";
  }
  return select + "emp.last from emp, dept d holdlock" + where + group + order;
}

// Runs `scan` over the long select of state.range(0) bytes once an
// iteration; `scan` frees what it leaves.
template <typename Scan>
void scanLongSelect(benchmark::State& state, Scan scan) {
  gfEngineRegister();
  PoolHeap* heap = shPoolCreate(0);
  DbiBlock block{};
  block.heap = heap;
  block.dispatcher = &quietDriver;
  std::string sql = longSelect(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    block.text = sql.data();
    scan(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.size()));
  shPoolDestroy(heap);
}

void selectItem(benchmark::State& state) {
  scanLongSelect(state, [](DbiBlock& block) {
    block.number = 3;
    gfSqlSelectItem(&block);
    shPoolFree(block.heap, reinterpret_cast<void*>(block.result));
  });
}

// A graphic select holds no SQL select list: the scanner looks through all
// of it, as query mode does once for every criteria column.
void selectItemOfGraphicSelect(benchmark::State& state) {
  PoolHeap* heap = shPoolCreate(0);
  DbiBlock block{};
  block.heap = heap;
  block.dispatcher = &quietDriver;
  std::string select = wideSelect(static_cast<int>(state.range(0) / 40));
  for (auto _ : state) {
    block.text = select.data();
    block.number = 1;
    gfSqlSelectItem(&block);
    benchmark::DoNotOptimize(block.result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(select.size()));
  shPoolDestroy(heap);
}

void selectList(benchmark::State& state) {
  scanLongSelect(state, [](DbiBlock& block) {
    block.pointer = nullptr;
    block.number = 0;
    gfSqlScanSelectList(&block);
    sqlFreeColumnEntries(&block, reinterpret_cast<ShList*>(block.result));
  });
}

void groupAndOrderLists(benchmark::State& state) {
  scanLongSelect(state, [](DbiBlock& block) {
    for (intptr_t mode : {kSqlClauseGroupBy, kSqlClauseOrderBy}) {
      block.pointer = nullptr;
      block.number = 0;
      block.size = mode;
      gfSqlScanGroupOrder(&block);
      sqlFreeColumnEntries(&block, reinterpret_cast<ShList*>(block.result));
    }
  });
}

void wherePredicates(benchmark::State& state) {
  scanLongSelect(state, [](DbiBlock& block) {
    block.size = kSqlClauseWhere;
    gfSqlScanPredicates(&block);
    sqlFreePredicates(&block, reinterpret_cast<ShList*>(block.result));
  });
}

void wordsAndCriteriaPoint(benchmark::State& state) {
  scanLongSelect(state, [](DbiBlock& block) {
    benchmark::DoNotOptimize(gfSqlFindWord(&block, "having"));
    gfSqlCriteriaPoint(&block);
    benchmark::DoNotOptimize(gfSqlIsAggregateSelect(&block));
  });
}

void longFromList(benchmark::State& state) {
  scanLongSelect(state, [](DbiBlock& block) {
    benchmark::DoNotOptimize(gfSqlScanFromList(&block));
    block.pointer = reinterpret_cast<void*>(block.result);
    dbiFreeScanTables(&block);
  });
}

}  // namespace

BENCHMARK(selectItem)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(selectItemOfGraphicSelect)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(selectList)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(groupAndOrderLists)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(wherePredicates)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(wordsAndCriteriaPoint)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(longFromList)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(convertTypicalSelect);
BENCHMARK(convertWideSelect);
BENCHMARK(scanFromList);
