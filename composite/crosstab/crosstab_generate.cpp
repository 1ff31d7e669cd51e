// The objects of a dynamic build, generated from the template: the leading
// entries once, then for every column group its value columns and
// per-column computes with the objects standing over them (heading texts
// with the group's headings, numbered names), the trailing entries once and
// the background and foreground objects. Heading texts are widened over the
// columns of their heading group, the computes' expressions are compiled
// for the new table last, when every object exists, and references by name
// are then pointed at the copies of their own column group.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_heading_tokens.h"
#include "composite/crosstab/crosstab_headings.h"
#include "composite/crosstab/crosstab_objects.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_walks.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_positions.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// A heading text copied over a value column, widened once all columns exist.
struct HeadingText {
  ObjectRecord* text;
  int16_t column;
  int16_t bandLevel;  // header band level, from 1
};

int pointCopiesReferences(ReportObject* design, ObjectRecord* designed, void* argument) {
  ReportObject* report = static_cast<ReportObject*>(argument);
  ShList* copies = gfCrossCopiesOf(design, designed, false);
  for (void* item = shListFirst(copies); item != nullptr; item = shListNext(copies)) {
    gfCrossPointNameReferences(report, *static_cast<CrosstabCopy*>(item));
  }
  return 0;
}

struct Generator {
  ReportObject* report;
  CrosstabWork* work;
  ReportObject* design;
  ShList* pending;
  int16_t rowColumns;
  int16_t valueCount;
  int16_t columnLevels;
  std::vector<HeadingText> headingTexts;

  CrosstabCopyRequest request(int16_t group, const char* heading, ObjectRecord* placeWith) const {
    return CrosstabCopyRequest{group, heading, placeWith, rowColumns, valueCount};
  }

  // Header band level of `band` in the template (from 1), 0 for others.
  int16_t headerLevel(const BandRecord* band) const {
    int16_t level = 1;
    for (const BandRecord* at = design->header; at != nullptr; at = at->next, ++level)
      if (at == band) return level;
    return 0;
  }

  bool inLastHeader(const BandRecord* band) const {
    return band != nullptr && band->next == nullptr && headerLevel(band) > 0;
  }

  const char* columnHeading(int16_t column, int16_t level) const {
    const TableRecord* table = report->table;
    if (column < 1 || column >= table->slotCount || level < 0) return nullptr;
    const CrosstabHeadings* headings = table->columns[column].crossHeadings;
    return headings != nullptr && level < headings->count ? headings->texts[level] : nullptr;
  }

  // The design column a copy in `group` shows for design column `id`.
  int16_t columnFor(int16_t id, int16_t group) const {
    return id > rowColumns ? static_cast<int16_t>(id + group * valueCount) : id;
  }

  void name(ObjectRecord* copy, const char* designName, int32_t number, bool keep) {
    if (designName == nullptr) return;
    if (keep) {
      gfCrossEnterName(report, copy);
      return;
    }
    const std::string base = designName;
    char wanted[96];
    const std::size_t length = base.size();
    if (length > 2 && base.compare(length - 2, 2, "_t") == 0)
      std::snprintf(wanted, sizeof wanted, "%s_%ld_t", base.substr(0, length - 2).c_str(), static_cast<long>(number));
    else
      std::snprintf(wanted, sizeof wanted, "%s_%ld", designName, static_cast<long>(number));
    gfCrossUniqueName(report, copy, static_cast<uint32_t>(number), wanted);
  }

  // The copies of the objects the template's grid puts with `entry`.
  void copyMembers(const CrosstabTemplateEntry& entry, ObjectRecord* own, int16_t group, int16_t column,
                   const char* computeHeading) {
    ShList* members = design->gridColumns->columns[entry.gridIndex].members;
    const int16_t gridIndex = static_cast<int16_t>(report->gridColumns != nullptr ? report->gridColumns->totalCount - 1 : -1);
    for (ShListNode* node = members != nullptr && members->first != nullptr ? members->first : nullptr; node != nullptr;
         node = node == members->last ? nullptr : node->next) {
      auto* member = static_cast<ObjectRecord*>(node->item);
      if (member == entry.object || member->band == design->background || member->band == design->foreground) continue;
      ObjectRecord* copy = nullptr;
      const int16_t level = headerLevel(member->band);
      if (member->kind == KIND_TEXT) {
        const char* heading = nullptr;
        if (entry.role == CROSSROLE_VALUE && level > 0) heading = columnHeading(column, static_cast<int16_t>(level - 1));
        if (entry.role == CROSSROLE_PER_COLUMN || entry.role == CROSSROLE_PER_HEADING) heading = computeHeading;
        copy = gfCrossCopyText(report, member, request(group, heading, own));
        if (copy == nullptr) continue;
        name(copy, member->name, group, group == 0 || !inLastHeader(member->band));
        if (entry.role == CROSSROLE_VALUE && level > 0) headingTexts.push_back(HeadingText{copy, column, level});
      } else if (auto* designColumn = objectAs<ColumnObject>(member)) {
        copy = gfCrossCopyColumn(report, member, request(group, nullptr, own), columnFor(designColumn->columnId, group));
      } else {
        copy = gfCrossCopyObject(report, work, pending, member, request(group, nullptr, own));
      }
      if (copy != nullptr && gridIndex >= 0) gfGridAddColumnObject(report, gridIndex, copy);
    }
  }

  ObjectRecord* copyEntry(CrosstabTemplateEntry& entry, int16_t group, int16_t column, const char* heading) {
    ObjectRecord* copy = entry.object->kind == KIND_COLUMN
                             ? gfCrossCopyColumn(report, entry.object, request(group, nullptr, nullptr), column)
                             : gfCrossCopyCompute(report, entry.object, request(group, heading, nullptr), work, pending);
    if (copy == nullptr) return nullptr;
    gfGridAddColumn(report, copy);
    gfGridAddColumnObject(report, static_cast<int16_t>(report->gridColumns != nullptr ? report->gridColumns->totalCount - 1 : 0), copy);
    copyMembers(entry, copy, group, column, heading);
    ++entry.copyCount;
    return copy;
  }

  // Leading or trailing entries: once, with the next column numbers.
  void copyOnce(int16_t role, int16_t* nextColumn) {
    for (int16_t at = 0; at < work->entryCount; ++at) {
      CrosstabTemplateEntry& entry = work->entries[at];
      if (entry.role != role) continue;
      const bool column = entry.object->kind == KIND_COLUMN;
      ObjectRecord* copy = copyEntry(entry, 0, column ? *nextColumn : 0, nullptr);
      if (copy != nullptr) gfCrossEnterName(report, copy);
      if (column) ++*nextColumn;
    }
  }

  // One column group's value columns and per-column computes.
  void copyGroup(int16_t group, int16_t* nextColumn) {
    const int16_t columns = static_cast<int16_t>(report->table->slotCount - 1);
    int16_t lastValue = 0;
    for (int16_t at = 0; at < work->entryCount; ++at) {
      CrosstabTemplateEntry& entry = work->entries[at];
      if (entry.role == CROSSROLE_VALUE) {
        if (*nextColumn > columns) continue;
        ObjectRecord* copy = copyEntry(entry, group, *nextColumn, nullptr);
        if (copy != nullptr) name(copy, entry.object->name, group, group == 0);
        lastValue = (*nextColumn)++;
        continue;
      }
      if (entry.role != CROSSROLE_PER_COLUMN && entry.role != CROSSROLE_PER_HEADING) continue;
      const int16_t level = entry.headingLevel;
      if (level > 1 && (lastValue == 0 || work->records[lastValue - 1]->headerCount < level - 1)) continue;
      char* heading = level > 0 && lastValue > 0 ? gfCrossColumnHeaderText(report, lastValue, level) : nullptr;
      const int16_t made = entry.copyCount;
      ObjectRecord* copy = copyEntry(entry, group, 0, heading);
      if (copy != nullptr) name(copy, entry.object->name, made, made == 0);
      if (heading != nullptr) shPoolFree(report->heap, heading);
    }
  }

  bool sameHeadings(int16_t a, int16_t b, int16_t level) const {
    for (int16_t at = 0; at <= level; ++at) {
      const char* x = columnHeading(a, at);
      const char* y = columnHeading(b, at);
      if (x == nullptr || y == nullptr || std::strcmp(x, y) != 0) return false;
    }
    return true;
  }

  // A heading text spans the value columns of its heading group.
  void widen() {
    const int16_t columns = static_cast<int16_t>(report->table->slotCount - 1);
    for (const HeadingText& heading : headingTexts) {
      const int16_t level = heading.bandLevel;
      if (level > columnLevels || (level == columnLevels && valueCount == 1) || heading.column <= rowColumns) continue;
      int16_t last = heading.column;
      while (last + 1 <= columns && sameHeadings(heading.column, static_cast<int16_t>(last + 1), static_cast<int16_t>(level - 1)))
        ++last;
      ObjectRecord* first = report->table->columns[heading.column].object;
      ObjectRecord* end = report->table->columns[last].object;
      if (first == nullptr || end == nullptr) continue;
      const ObjectGeometryAttrs from = gfLayoutGeometryAttrs(first);
      const ObjectGeometryAttrs to = gfLayoutGeometryAttrs(end);
      const int32_t width = gfGridAttrUnits(to.x) + gfGridAttrUnits(to.width) + gfCrossPixelsToUnits(report, 1) -
                            gfGridAttrUnits(from.x);
      gfCrossSetUnits(report, gfLayoutGeometryAttrs(heading.text).width, width);
    }
  }

  void copyLayer(BandRecord* band) {
    for (ObjectRecord* object = band != nullptr ? band->firstObject : nullptr; object != nullptr; object = object->next) {
      if (object->kind == KIND_CROSSTAB) continue;
      if (ObjectRecord* copy = gfCrossCopyObject(report, work, pending, object, request(0, nullptr, nullptr)))
        gfCrossEnterName(report, copy);
    }
  }

  // Compiles each copied compute expression for the new table, shifts its
  // column references to its group, gives its crosstab functions their
  // heading and links its aggregates. The copies of one compute share its
  // text, so an error is told once, naming the first copy that has it.
  void finishPending() {
    char failure[EXPR_MESSAGE_SIZE + 160] = "";
    // References by name resolve against the names of the copies made; the
    // symbols were built before any of them existed, and the names go again
    // after the build.
    if (report->symbols == nullptr) gfExprBuildSymbols(report);
    HashTable* names = report->symbols->objectNames;
    report->symbols->objectNames = report->objectNames;
    for (void* item = shListFirst(pending); item != nullptr; item = shListNext(pending)) {
      auto* expression = static_cast<CrosstabPendingExpr*>(item);
      auto* compute = objectAs<ComputeObject>(expression->object);
      const char* text = expression->expression->text;
      if (compute == nullptr || text == nullptr) continue;
      char message[EXPR_MESSAGE_SIZE];
      CompiledExpr* root =
          gfExprCompileSilently(report, text, static_cast<uint16_t>(expression->resultType), message);
      if (root == nullptr && message[0] != '\0' && failure[0] == '\0') {
        const char* name = expression->object->name != nullptr ? expression->object->name : "?";
        std::snprintf(failure, sizeof failure, "%.120s: %s", name, message);
      }
      if (root == nullptr) continue;
      const CrosstabCopyRequest shift{expression->group, nullptr, nullptr, expression->rowColumns, expression->valueCount};
      gfCrossRenumberColumns(report, root->tree, shift);
      if (expression->heading != nullptr) putHeading(root, expression->heading);
      gfExprLinkAggregates(report, &root->head);
      compute->expression = root;
    }
    report->symbols->objectNames = names;
    if (failure[0] != '\0') gfExprShowError(report, failure);
  }

  // The heading goes into the crosstab functions as their data and into the
  // text as an escaped literal.
  void putHeading(CompiledExpr* root, const char* heading) {
    ShList* functions = shListCreate(report->heap, report->allocTag);
    if (root->tree != nullptr) gfExprCollectCrosstabFuncs(functions, root->tree);
    for (void* item = shListFirst(functions); item != nullptr; item = shListNext(functions)) {
      auto* node = static_cast<ExprNode*>(item);
      if (node->type < NODE_CROSSTABSUM_COLUMNS) continue;
      auto* column = exprAs<CrosstabColumnNode>(node);
      if (column->text == nullptr || column->text[0] != '@') continue;
      shPoolFree(report->heap, column->text);
      column->text = shStrDup(report->heap, heading, report->allocTag);
    }
    shListDestroy(functions);
    char* text = gfCrossPutHeadingInExpression(report->heap, report->allocTag, root->text, heading);
    shPoolFree(report->heap, root->text);
    root->text = text;
  }
};

}  // namespace

void gfCrossGenerateObjects(ReportObject* report, CrosstabWork* work) {
  ReportObject* design = report->crosstabReport;
  if (design == nullptr || design->gridColumns == nullptr || report->table == nullptr) return;
  Generator generator{report, work, design, shListCreate(work->heap, work->mark), work->rowExpressionCount,
                      work->values->count, work->columns->count, {}};
  const int16_t columns = static_cast<int16_t>(report->table->slotCount - 1);
  int16_t nextColumn = 1;
  generator.copyOnce(CROSSROLE_LEADING, &nextColumn);
  bool hasValues = false;
  for (int16_t at = 0; at < work->entryCount; ++at) hasValues = hasValues || work->entries[at].role == CROSSROLE_VALUE;
  for (int16_t group = 0; hasValues && nextColumn <= columns; ++group) generator.copyGroup(group, &nextColumn);
  generator.copyOnce(CROSSROLE_TRAILING, &nextColumn);
  generator.copyLayer(design->background);
  generator.copyLayer(design->foreground);
  generator.widen();
  generator.finishPending();
  // A copy that names a designed object names that object's copy in its
  // own column group, once every copy has its name and its expression.
  forEachObject(design, report, pointCopiesReferences, 0);
}
