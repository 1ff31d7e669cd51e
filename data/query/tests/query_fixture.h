// A report in query mode's reach: a table of chosen column types, each
// column shown by a column object, a select text, and a database block
// bound to the recording fake driver; with helpers that type criteria and
// read a cell's entries back as text.
#pragma once

#include <string>

#include "data/dbi/tests/dbi_fixture.h"
#include "data/query/query_criteria.h"
#include "data/query/query_mode.h"
#include "data/query/query_parse.h"
#include "engine/engine_module.h"
#include "model/records/object_record.h"
#include "runtime/text/text_helpers.h"

class QueryTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    gfEngineRegister();
  }

  // A report of `types` with `select` as its select text, its criteria
  // block made (out of query mode) and quiet, so that refusals show no box.
  ReportObject* queryReport(std::initializer_list<uint8_t> types, const char* select) {
    ReportObject* report = newReport(types);
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    TableRecord* table = report->table;
    table->transaction = block;
    table->selectText = shStrDup(heap, select, kDefinitionTag);
    for (int16_t column = 1; column < table->slotCount; ++column) {
      auto* object = zeroed<ColumnObject>();
      object->head.kind = KIND_COLUMN;
      table->columns[column].object = &object->head;
      table->columns[column].id = column;
    }
    table->queryCriteria = gfQueryNewCriteria(report, table);
    return report;
  }

  void require(ReportObject* report, int16_t column) {
    objectAs<ColumnObject>(report->table->columns[column].object)->flagsC |= COLFLAG_CRITERIA_REQUIRED;
  }

  // The entries of a cell as "kind:text" items joined by "|", an implicit
  // entry marked "*"; "-" for an empty cell.
  static std::string entries(const ReportObject* report, int16_t column, int32_t row) {
    const QueryCriterion* criterion = gfQueryCriterionAt(report->table->queryCriteria, column, row);
    if (criterion == nullptr || criterion->count == 0) return "-";
    std::string text;
    for (uint16_t i = 0; i < criterion->count; ++i) {
      const QueryEntry& entry = criterion->entries[i];
      if (i > 0) text += "|";
      text += std::to_string(entry.kind) + ":" + entry.text + (entry.implicit != 0 ? "*" : "");
    }
    return text;
  }

  static std::string text(char* piece) { return piece != nullptr ? std::string(piece) : std::string("(null)"); }
};
