// Registering an object's dependencies: a walk over each attribute
// expression that enters the object in the lists of what the expression
// reads. Lists take new nodes at the front; an object already in a list keeps
// its one node there, wherever it stands, so that registrations of several
// objects in turn never repeat a node.
#include "expr/dependencies/dependencies.h"

#include <algorithm>
#include <vector>

#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_children.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "model/util/report_values.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Functions whose values follow the rows, the pages, the clock or the
// current row rather than a column.
constexpr uint16_t NODE_TODAY = 130;
constexpr uint16_t NODE_NOW = 134;
constexpr uint16_t NODE_GETROW = 148;
constexpr uint16_t NODE_ISSELECTED = 156;
constexpr uint16_t NODE_PAGE = 168;
constexpr uint16_t NODE_PAGECOUNT = 169;
constexpr uint16_t NODE_ROWCOUNT = 190;
constexpr uint16_t NODE_ISROWMODIFIED = 245;
constexpr uint16_t NODE_CURRENTROW = 270;

// Both ranges include their ends. meetNode treats these functions as reading every column of the
// table.
bool isCrosstabFunction(uint16_t type) { return (type >= 191 && type <= 201) || (type >= 228 && type <= 238); }

// Relies on the compute reference types being numbered without a gap from the number type to the
// time type.
bool isComputeReference(uint16_t type) { return type >= NODE_COMPUTE_NUMBER && type <= NODE_COMPUTE_TIME; }

// The root types at which meetNode links aggregates before it goes on to the operands.
bool linksOnEntry(uint16_t type) { return (type >= ROOT_BOOLEAN && type <= ROOT_DATETIME) || type == ROOT_LIST; }

// State of one registration. One walk serves all attributes of an object, so a compute field named
// by several of them is still followed once.
struct DependencyWalk {
  ReportObject* report;
  // Null when a column's compute expression is walked and no object shows that column.
  ObjectRecord* object;
  bool rowsOfBand;  // column reads also follow the band's first or last row
  // Compute objects already followed; this is what ends circular references.
  std::vector<const ObjectRecord*> computesWalked;
  std::vector<ExprNode*> next;  // what the node just met leads to, in order
};

// Enters the walked object in `list`. A walk without an object (a column's
// compute expression that nothing shows) only links and flags.
void addNode(DependencyWalk& walk, ExprDependency** list, uint16_t flags) {
  ReportObject* report = walk.report;
  if (walk.object == nullptr) return;
  const auto* column = objectAs<ColumnObject>(walk.object);
  // The column number is recorded only while a column's compute expression is being walked on
  // behalf of a column object; in other walks a new node gets 0.
  const bool inColumnCompute = (report->stateFlags & STATE_WALK_COMPUTE) != 0 && column != nullptr;
  ExprDependency* first = *list;
  // The whole list is searched, since the object's node need not be at the front. Flags are only
  // added, never cleared: a node entered with DEPENDENCY_OTHER_ROW keeps it when a later reference
  // reads the same row only.
  for (ExprDependency* node = first; node != nullptr; node = node->next) {
    if (node->object != walk.object) continue;
    node->flags |= flags;
    // Set on an existing node too, because the node may have been made by an ordinary attribute
    // that left the column at 0.
    if (inColumnCompute) node->column = column->columnId;
    return;
  }
  auto* node = static_cast<ExprDependency*>(shPoolAlloc(report->heap, sizeof(ExprDependency), report->allocTag));
  // When the heap gives nothing, the list stays as it was and the walk goes on.
  if (node == nullptr) return;
  *node = ExprDependency{first, nullptr, walk.object, static_cast<int16_t>(inColumnCompute ? column->columnId : 0),
                         flags};
  // The former first node must point back at the new one to keep the list linked both ways; the
  // new node's own `previous` is null because it becomes the first.
  if (first != nullptr) first->previous = node;
  *list = node;
}

ExprDependency** columnList(DependencyWalk& walk, int16_t column) {
  TableRecord* table = walk.report->table;
  // Columns count from 1, so slot 0 is refused along with numbers past the end: with slotCount 4
  // only 1, 2 and 3 have a list. Callers take null as nothing to enter.
  if (table == nullptr || column < 1 || column >= table->slotCount) return nullptr;
  return &table->columns[column].dependents;
}

void addRowCount(DependencyWalk& walk) {
  if (walk.report->table != nullptr) addNode(walk, &walk.report->table->rowCountDependents, 0);
}

void addBandRows(DependencyWalk& walk) { addNode(walk, &walk.report->bandRowsDependents, 0); }

// Queues the operands in order, null ones included; walkNode drops those when it takes them up.
void walkChildren(DependencyWalk& walk, ExprNode* node) {
  exprForEachChildSlot(node, [&](ExprNode*& child) { walk.next.push_back(child); });
}

void walkColumnReference(DependencyWalk& walk, const ColumnRefNode* reference) {
  if (ExprDependency** list = columnList(walk, reference->column)) {
    // Any row offset, forward or back, marks the reference as reading another row, so that
    // gfInvalidateDependents repaints the whole window for it.
    addNode(walk, list, reference->rowOffset != 0 ? DEPENDENCY_OTHER_ROW : 0);
  }
  // In a header or footer the value comes from the first or last visible row, so it can change
  // when other rows come into view although no data changed.
  if (walk.rowsOfBand) addBandRows(walk);
}

// A linked aggregate: the object follows the row count, and the aggregate
// its slot stands for is walked in its list.
void walkSlotReference(DependencyWalk& walk, const SlotRefNode* reference) {
  addRowCount(walk);
  // An aggregate over the page also depends on which rows the page holds, not only on how many
  // there are.
  if (reference->range == AGG_RANGE_PAGE) addBandRows(walk);
  AggregateList** list = gfAggListOfRange(walk.report, reference->range);
  // The slot number means something only within the list of its range, so a missing list or a
  // number outside it ends this branch without an error.
  if (list == nullptr || *list == nullptr || reference->slot < 0 || reference->slot >= (*list)->count) return;
  walk.next.push_back((*list)->slots[reference->slot]);
}

void walkComputeReference(DependencyWalk& walk, const NameRefNode* reference) {
  HashTable* names = walk.report->objectNames;
  if (names == nullptr || reference->name == nullptr) return;
  // The name may belong to an object of another kind; only a compute object is followed.
  auto* compute = objectAs<ComputeObject>(static_cast<ObjectRecord*>(shHashFind(names, reference->name)));
  if (compute == nullptr) return;
  auto& walked = walk.computesWalked;
  // If a names b and b names a, registering a starts with a on this list, follows b, and stops
  // when b leads back to a. Without the test the walk would not end.
  if (std::find(walked.begin(), walked.end(), &compute->head) != walked.end()) return;
  walked.push_back(&compute->head);
  // A compute object without an expression still counts as walked and leads to a null node, which
  // walkNode skips.
  walk.next.push_back(compute->expression != nullptr ? &compute->expression->head : nullptr);
}

void walkEveryColumn(DependencyWalk& walk) {
  TableRecord* table = walk.report->table;
  if (table == nullptr) return;
  // Slot 0 is left out, as in columnList. Flags of 0 add nothing to a node that is already there,
  // so an earlier other-row mark survives.
  for (int16_t column = 1; column < table->slotCount; ++column) addNode(walk, &table->columns[column].dependents, 0);
}

// Registers what one node reads and leaves in walk.next, in order, the
// nodes the walk goes on to: its operands, the aggregate a linked slot
// stands for, the expression of a compute object it names.
void meetNode(DependencyWalk& walk, ExprNode* node) {
  const uint16_t type = node->type;
  const ExprFamily family = exprNodeFamily(type);
  // References are settled first and return at once: what they lead to comes from the table, an
  // aggregate list or another object, not from their own operands.
  if (auto* reference = exprAs<ColumnRefNode>(node)) return walkColumnReference(walk, reference);
  if (auto* slot = exprAs<SlotRefNode>(node)) return walkSlotReference(walk, slot);
  if (family == ExprFamily::Aggregate || family == ExprFamily::LargeSmall) {
    // Only a mark is left here. The two callers that walk a column's compute expression clear it
    // beforehand and read it afterwards to set TCFLAG_COMPUTE_AGGREGATES.
    walk.report->stateFlags |= STATE_WALK_AGGREGATE_MET;
    if (family == ExprFamily::LargeSmall) walkChildren(walk, node);
    return;
  }
  if (isComputeReference(type)) return walkComputeReference(walk, exprAs<NameRefNode>(node));
  // Must come before the operands are queued at the end of this method, so that the walk meets the
  // tree as linking leaves it, with slot references that lead to the aggregates' lists.
  if (linksOnEntry(type)) gfExprLinkAggregates(walk.report, node);
  // The cases break instead of returning, because a function may have operands that read columns
  // of their own.
  switch (type) {
    case NODE_TODAY:
    case NODE_NOW: addNode(walk, &walk.report->clockDependents, 0); break;
    case NODE_CURRENTROW: addNode(walk, &walk.report->currentRowDependents, 0); break;
    // These values depend both on how many rows there are and on which of them the band shows, so
    // the object goes into both lists.
    case NODE_GETROW:
    case NODE_PAGE:
    case NODE_DESCRIBE:
      addRowCount(walk);
      addBandRows(walk);
      break;
    case NODE_ROWCOUNT:
    case NODE_PAGECOUNT: addRowCount(walk); break;
    // The node names no single column, so a change in any of them has to reach the object.
    case NODE_ISROWMODIFIED: walkEveryColumn(walk); break;
    // Enters no list; it only records on the table that some expression asks about the selection.
    case NODE_ISSELECTED:
      if (walk.report->table != nullptr) walk.report->table->flags |= TABLEFLAG_SELECTION_USED;
      break;
    default:
      if (isCrosstabFunction(type)) walkEveryColumn(walk);
      break;
  }
  walkChildren(walk, node);
}

// Meets every node of the tree under `node`, each before what it leads to,
// with the nodes still to meet on the heap, so that any height is walked on
// any stack.
void walkNode(DependencyWalk& walk, ExprNode* node) {
  // Used as a stack: the node added last is met first.
  std::vector<ExprNode*> pending{node};
  while (!pending.empty()) {
    ExprNode* each = pending.back();
    pending.pop_back();
    if (each == nullptr) continue;
    // meetNode only appends, so without this the nodes that an earlier node led to would be queued
    // again.
    walk.next.clear();
    meetNode(walk, each);
    // Pushed in reverse so that they come off in order: for operands a, b the stack receives b,
    // then a, and a is met first, with all it leads to, before b.
    pending.insert(pending.end(), walk.next.rbegin(), walk.next.rend());
  }
}

// An attribute that is not set is null and ends in walkNode without effect, so callers can list
// attributes without testing them.
void walkValue(DependencyWalk& walk, CompiledExpr* value) {
  walkNode(walk, value != nullptr ? &value->head : nullptr);
}

void walkValues(DependencyWalk& walk, std::initializer_list<CompiledExpr*> values) {
  for (CompiledExpr* value : values) walkValue(walk, value);
}

void walkFont(DependencyWalk& walk, const FontSpec* font) {
  if (font == nullptr) return;
  const FontValues& values = font->values;
  walkValues(walk, {values.charset, values.face, values.family, values.height, values.italic, values.pitch,
                    values.strikethrough, values.weight, values.width, values.underline});
}

void walkBackground(DependencyWalk& walk, const BackgroundPair& background) {
  walkValues(walk, {background.mode, background.color});
}

void walkShape(DependencyWalk& walk, const ShapeParts& shape) {
  walkValues(walk, {shape.pen.style, shape.pen.width, shape.pen.color, shape.brush.hatch, shape.brush.color});
  walkBackground(walk, shape.background);
  walkValues(walk, {shape.x, shape.y, shape.height, shape.width});
}

void walkList(DependencyWalk& walk, const ExpressionList* list) {
  if (list == nullptr) return;
  for (int16_t i = 0; i < list->count; ++i) walkValue(walk, list->items[i]);
}

// Adapter for gfModelForEachObjectValue, which hands the walk back through its untyped data
// pointer; `data` must therefore point to a DependencyWalk.
void walkEveryValue(CompiledExpr** slot, void* data) { walkValue(*static_cast<DependencyWalk*>(data), *slot); }

// A column object: what shows the column, its compute expression walked as
// the column's own, then its attributes.
void walkColumnObject(DependencyWalk& walk, ColumnObject* column) {
  ReportObject* report = walk.report;
  TableRecord* table = report->table;
  // Entered even if all attributes are constants, since the column's value itself follows the
  // first or last visible row.
  if (walk.rowsOfBand) addBandRows(walk);
  // The plainest dependency: the object shows this column, so a change in the column repaints it.
  if (ExprDependency** list = columnList(walk, column->columnId)) addNode(walk, list, 0);
  // Null without a table or for a number outside 1 to slotCount - 1; the attributes are still
  // walked then, without a compute or validation expression.
  TableColumn* shown = table != nullptr && column->columnId > 0 && column->columnId < table->slotCount
                           ? &table->columns[column->columnId]
                           : nullptr;
  if (shown != nullptr && shown->compute != nullptr) {
    // While this state is set, addNode stores the object's column number in the nodes it makes or
    // finds. The aggregate mark is cleared first so that one left by an earlier walk is not
    // credited to this column.
    report->stateFlags |= STATE_WALK_COMPUTE;
    report->stateFlags &= ~STATE_WALK_AGGREGATE_MET;
    walkValue(walk, shown->compute);
    if ((report->stateFlags & STATE_WALK_AGGREGATE_MET) != 0) shown->flags |= TCFLAG_COMPUTE_AGGREGATES;
    // Both are cleared before the attributes below are walked; otherwise their nodes would be
    // recorded as coming from the compute expression.
    report->stateFlags &= ~(STATE_WALK_COMPUTE | STATE_WALK_AGGREGATE_MET);
  }
  walkValues(walk, {column->color, column->x, column->y, column->height, column->width, column->alignment,
                    column->border, column->protect, column->format});
  // The validation expression belongs to the table column, not to the object, so it is reached
  // through the column's entry.
  if (shown != nullptr) walkValue(walk, shown->validation);
  walkFont(walk, column->font);
  walkBackground(walk, column->background);
}

// Covers what differs between the kinds; `visible` and `tag` are walked by
// gfRegisterObjectDependencies. An attribute missing from its kind's list here does not repaint
// the object when the data it reads changes.
void walkKind(DependencyWalk& walk, ObjectRecord* object) {
  switch (object->kind) {
    case KIND_BITMAP: {
      auto* bitmap = objectAs<BitmapObject>(object);
      walkValues(walk, {bitmap->fileName, bitmap->x, bitmap->y, bitmap->height, bitmap->width, bitmap->stretch,
                        bitmap->rotation, bitmap->page, bitmap->transparentColor});
      return;
    }
    case KIND_COLUMN: return walkColumnObject(walk, objectAs<ColumnObject>(object));
    case KIND_COMPUTE: {
      auto* compute = objectAs<ComputeObject>(object);
      walkFont(walk, compute->font);
      walkBackground(walk, compute->background);
      // The compute object's own expression is walked like its other attributes, without the
      // column compute state.
      walkValues(walk, {compute->color, compute->x, compute->y, compute->height, compute->width, compute->format,
                        compute->expression, compute->alignment, compute->border});
      return;
    }
    case KIND_ELLIPSE: return walkShape(walk, objectAs<EllipseObject>(object)->shape);
    case KIND_RECTANGLE: return walkShape(walk, objectAs<RectangleObject>(object)->shape);
    case KIND_ROUNDRECTANGLE: {
      auto* round = objectAs<RoundRectangleObject>(object);
      walkShape(walk, round->shape);
      walkValues(walk, {round->ellipseHeight, round->ellipseWidth});
      return;
    }
    case KIND_LINE: {
      auto* line = objectAs<LineObject>(object);
      walkBackground(walk, line->background);
      walkValues(walk, {line->pen.style, line->pen.width, line->pen.color, line->x1, line->y1, line->x2, line->y2});
      return;
    }
    case KIND_TEXT: {
      auto* text = objectAs<TextObject>(object);
      walkFont(walk, text->font);
      walkBackground(walk, text->background);
      walkValues(walk, {text->color, text->alignment, text->border, text->x, text->y, text->height, text->width,
                        text->text});
      return;
    }
    case KIND_GROUPBOX: {
      auto* box = objectAs<GroupBoxObject>(object);
      walkFont(walk, box->font);
      walkBackground(walk, box->background);
      walkValues(walk, {box->color, box->border, box->x, box->y, box->height, box->width, box->text});
      return;
    }
    case KIND_TABLEBLOB: {
      auto* blob = objectAs<TableBlobObject>(object);
      walkValues(walk, {blob->x, blob->y, blob->height, blob->width, blob->templateName, blob->oleClass,
                        blob->clientName});
      return;
    }
    case KIND_GRAPH: {
      // A graph's expressions are reached through the model's generic walk instead of a list of
      // members.
      gfModelForEachObjectValue(object, walkEveryValue, &walk);
      // A graph follows the row count whatever its expressions read, and with a nonzero range the
      // rows of the band as well.
      addRowCount(walk);
      if (objectAs<GraphObject>(object)->range != 0) addBandRows(walk);
      return;
    }
    case KIND_REPORT: {
      auto* nested = objectAs<NestedReportObject>(object);
      walkValues(walk, {nested->x, nested->y, nested->height, nested->width});
      // The arguments are evaluated from this report's data, so columns they read count as read by
      // the nested report object.
      walkList(walk, nested->nestArguments);
      return;
    }
    case KIND_OLE: {
      auto* ole = objectAs<OleObject>(object);
      walkValues(walk, {ole->x, ole->y, ole->height, ole->width, ole->groupBy, ole->target});
      return;
    }
    case KIND_BUTTON: {
      auto* button = objectAs<ButtonObject>(object);
      walkFont(walk, button->font);
      walkBackground(walk, button->background);
      walkValues(walk, {button->color, button->border, button->x, button->y, button->height, button->width,
                        button->text});
      return;
    }
    default: return;
  }
}

}  // namespace

void gfRegisterObjectDependencies(ReportObject* instance, ObjectRecord* object) {
  if (object == nullptr) return;
  const BandRecord* band = object->band;
  const bool headerOrFooter = band != nullptr && (band == instance->footer || gfModelIsHeaderBand(instance, band));
  // Graphs are left out of the header and footer rule because walkKind decides from their range
  // whether they follow the band's rows.
  DependencyWalk walk{instance, object, headerOrFooter && object->kind != KIND_GRAPH, {}, {}};
  // The object's own expression is about to be walked, so it counts as followed from the start; a
  // reference back to it then ends at once.
  if (object->kind == KIND_COMPUTE) walk.computesWalked.push_back(object);
  walkValues(walk, {object->visible, object->tag});
  walkKind(walk, object);
  // An object in the background band follows the band's rows even when it reads no column.
  // rowsOfBand does not cover this band, so the entry is made here.
  if (band != nullptr && band == instance->background) addBandRows(walk);
}

void gfRegisterUnshownComputeColumns(ReportObject* instance) {
  TableRecord* table = instance->table;
  if (table == nullptr) return;
  for (int16_t column = 1; column < table->slotCount; ++column) {
    TableColumn* entry = &table->columns[column];
    // A column that has an object gets the same walk through walkColumnObject when that object is
    // registered.
    if (entry->compute == nullptr || entry->object != nullptr) continue;
    // With a null object addNode returns at once, so this walk puts no node in any list. What
    // remains is the linking of aggregates and the flags set on the way.
    DependencyWalk walk{instance, nullptr, false, {}, {}};
    instance->stateFlags |= STATE_WALK_COMPUTE;
    // Cleared for each column, so that an aggregate met in column 2 does not mark column 3.
    instance->stateFlags &= ~STATE_WALK_AGGREGATE_MET;
    walkValue(walk, entry->compute);
    if ((instance->stateFlags & STATE_WALK_AGGREGATE_MET) != 0) entry->flags |= TCFLAG_COMPUTE_AGGREGATES;
    // Neither state may outlast the walk, or nodes entered for the next object would be taken for
    // those of a compute expression.
    instance->stateFlags &= ~(STATE_WALK_COMPUTE | STATE_WALK_AGGREGATE_MET);
  }
}
