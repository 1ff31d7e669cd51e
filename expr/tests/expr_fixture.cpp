// The test report, the tree dump and the piece walk of the expression tests.
#include "expr/tests/expr_fixture.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "engine/engine_module.h"
#include "expr/tests/pool_ledger.h"
#include "expr/tree/tree_utilities.h"
#include "platform/kernel/module_table.h"
#include "runtime/containers/hash_table.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

// Builds a small report by hand in a fresh pool and renders compiled trees in forms that tests can
// compare. Set-up lays out the table columns, one argument and one compute object, each step
// relying on those before it. From a tree, dump makes a text showing node types and operands,
// while ownedPieces gathers the addresses of the blocks reached from it. Both recurse by node
// family, so a new family with operands or owned text needs a case in each. Teardown destroys the
// pool as a whole.
struct ColumnSpec {
  const char* name;
  uint8_t type;
  int32_t length;
};

// The position in this table is the slot and the column id. Slots 0 and 8 have no name, so
// expressions cannot reach them by a plain name, and "2nd" begins with a digit.
constexpr ColumnSpec COLUMNS[FIXTURE_SLOTS] = {
    {nullptr, DATATYPE_ROW_STATUS, 26}, {"Name", DATATYPE_CHAR, 21},       {"price", DATATYPE_NUMBER, 8},
    {"born", DATATYPE_DATE, 12},        {"start", DATATYPE_TIME, 12},      {"stamp", DATATYPE_DATETIME, 12},
    {"qty", DATATYPE_LONG, 4},          {"photo", DATATYPE_BLOB, 0},       {nullptr, DATATYPE_NUMBER, 8},
    {"2nd", DATATYPE_CHAR, 5},
};

// The key callback of the name table. Items arrive as untyped pointers, so whatever is inserted
// must begin with its ObjectRecord.
const void* objectName(void* item) { return static_cast<ObjectRecord*>(item)->name; }

std::string number(double value) {
  // Six significant digits: 12.5 stays "12.5", but 1234567 becomes "1.23457e+06", so larger
  // literals lose digits in a dump.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Microseconds are left out, so two literals that differ only in their fraction dump alike.
std::string dateTime(const DateTimeValue& value) {
  char text[40];
  if (value.year == kNoDatePart) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", value.hour, value.minute, value.second);
  } else if (value.hour == kNoTimePart) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", value.year + 1900, value.month + 1, value.day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", value.year + 1900, value.month + 1, value.day,
                  value.hour, value.minute, value.second);
  }
  return text;
}

std::string list(ExprNode* const* items, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + dump(items[i]);
  return text;
}

// The range is written even when it is 0, giving ";r0"; the ";d(...)" part appears only when there
// is a distinct list, so an empty list still differs from none.
std::string aggregateSuffix(int16_t range, const DistinctList* distinct) {
  std::string text = ";r" + std::to_string(range);
  if (distinct == nullptr) return text;
  text += ";d(";
  for (int16_t i = 0; i < distinct->count; ++i) text += (i > 0 ? ", " : "") + dump(distinct->items[i].expression);
  return text + ")";
}

// Declared ahead because addDistinct and addPieces call each other.
void addPieces(const ExprNode* node, std::set<const void*>& pieces);

void addDistinct(const DistinctList* distinct, std::set<const void*>& pieces) {
  if (distinct == nullptr) return;
  // The list is a piece of its own, besides the trees of its expressions.
  pieces.insert(distinct);
  for (int16_t i = 0; i < distinct->count; ++i) addPieces(distinct->items[i].expression, pieces);
}

void addText(const void* text, std::set<const void*>& pieces) {
  // Optional texts may be absent; a null must not enter the set, where it would count as a piece.
  if (text != nullptr) pieces.insert(text);
}

void addPieces(const ExprNode* node, std::set<const void*>& pieces) {
  if (node == nullptr) return;
  // Pieces are kept by address in a set, so a block reached along two paths counts once.
  pieces.insert(node);
  auto all = [&](ExprNode* const* children, int count) {
    for (int i = 0; i < count; ++i) addPieces(children[i], pieces);
  };
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Unary: all(exprAs<UnaryNode>(node)->operands, 1); break;
    case ExprFamily::Binary: all(exprAs<BinaryNode>(node)->operands, 2); break;
    case ExprFamily::Ternary: all(exprAs<TernaryNode>(node)->operands, 3); break;
    case ExprFamily::Quaternary: all(exprAs<QuaternaryNode>(node)->operands, 4); break;
    case ExprFamily::StringLiteral: addText(exprAs<StringLiteralNode>(node)->token, pieces); break;
    case ExprFamily::NameRef: addText(exprAs<NameRefNode>(node)->name, pieces); break;
    case ExprFamily::CrosstabColumn: addText(exprAs<CrosstabColumnNode>(node)->text, pieces); break;
    case ExprFamily::Aggregate:
      addPieces(exprAs<AggregateNode>(node)->argument, pieces);
      addDistinct(exprAs<AggregateNode>(node)->distinct, pieces);
      break;
    case ExprFamily::LargeSmall: {
      const auto* large = exprAs<LargeSmallNode>(node);
      addPieces(large->value, pieces);
      addPieces(large->sortExpression, pieces);
      addPieces(large->count, pieces);
      addDistinct(large->distinct, pieces);
      break;
    }
    case ExprFamily::ValueList: all(exprAs<ValueListNode>(node)->items, exprAs<ValueListNode>(node)->count); break;
    case ExprFamily::Case: {
      const auto* selection = exprAs<CaseNode>(node);
      addPieces(selection->subject, pieces);
      addPieces(selection->elseResult, pieces);
      // Each clause owns two trees, the values it matches and its result; the subject and the else
      // result belong to the node itself.
      for (uint16_t i = 0; i < selection->count; ++i) {
        addPieces(selection->clauses[i].values, pieces);
        addPieces(selection->clauses[i].result, pieces);
      }
      break;
    }
    case ExprFamily::ListRoot: {
      const auto* roots = exprAs<ExprListRoot>(node);
      addText(roots->root.text, pieces);
      // The items are full compiled roots, so the walk starts at each one's head and also picks up
      // that root's own text and tree.
      for (int16_t i = 0; i < roots->count; ++i) addPieces(&roots->items[i]->head, pieces);
      break;
    }
    case ExprFamily::StringRoot:
      addText(exprAs<StringRoot>(node)->cached, pieces);
      addText(exprAs<StringRoot>(node)->defaultText, pieces);
      break;
    case ExprFamily::FormatRoot: addText(exprAs<FormatRoot>(node)->defaultText, pieces); break;
    case ExprFamily::PointerRoot: addText(exprAs<PointerRoot>(node)->defaultText, pieces); break;
    default: break;
  }
  // Stands after the switch because the root cases above add only what is special to them; the
  // source text and tree that compiled roots have in common are added here.
  if (const auto* root = exprAs<CompiledExpr>(node)) {
    addText(root->text, pieces);
    addPieces(root->tree, pieces);
  }
}

}  // namespace

void ExprTest::SetUp() {
  // Reset before the pool exists, so that the ledger sees this test's allocations from the start.
  ledgerReset();
  gfEngineRegister();
  std::memcpy(report.tag, REPORT_TAG, sizeof report.tag);
  // Everything below is allocated from this heap under this tag, so both must be set first.
  report.heap = shPoolCreate(0);
  report.allocTag = shPoolNewTag(report.heap);
  report.groupCount = 2;
  const std::size_t tableBytes = tableRecordSize(FIXTURE_SLOTS);
  report.table = static_cast<TableRecord*>(shPoolAlloc(report.heap, static_cast<uint32_t>(tableBytes), report.allocTag));
  // Fields not set below, such as the names of unnamed columns and the compute expressions, must
  // read as null or 0.
  std::memset(report.table, 0, tableBytes);
  report.table->slotCount = FIXTURE_SLOTS;
  for (int16_t i = 0; i < FIXTURE_SLOTS; ++i) {
    TableColumn& column = report.table->columns[i];
    if (COLUMNS[i].name != nullptr) {
      columnNames[i] = COLUMNS[i].name;
      // The name points into the fixture's own storage, not into the pool, so columnNames must
      // stay unchanged while the table is in use.
      column.name = columnNames[i].data();
    }
    column.id = i;
    column.type = COLUMNS[i].type;
    column.length = COLUMNS[i].length;
  }
  // The record ends in its item array, so the size is the offset of that array plus exactly one
  // declaration.
  const std::size_t argumentBytes = offsetof(ArgumentDeclarationList, items) + sizeof(ArgumentDeclaration);
  auto* arguments = static_cast<ArgumentDeclarationList*>(shPoolAlloc(report.heap, argumentBytes, report.allocTag));
  std::memset(arguments, 0, argumentBytes);
  arguments->count = 1;
  arguments->items[0] = ArgumentDeclaration{const_cast<char*>("region"), ARGKIND_STRING, 0};
  report.table->arguments = arguments;
  report.objectNames = shHashCreate(17, objectName, 1, 0, report.heap, report.allocTag);
  total.head.kind = KIND_COMPUTE;
  total.head.name = const_cast<char*>("total");
  // Compiled after the columns are in place, since "price" is looked up by name. For a price of
  // 12.5 the object's value is 25.
  total.expression = gfExprCompile(&report, "price * 2", ROOT_NUMBER);
  // Comes last: the table reads the key through objectName, so the name has to be set by now.
  shHashInsert(report.objectNames, &total);
}

void ExprTest::TearDown() {
  // Destroying the pool also disposes of roots a test left unfreed. The ledger is cleared
  // afterwards, so nothing carries over into the next test.
  shPoolDestroy(report.heap);
  ledgerReset();
}

std::string ExprTest::compiled(const char* text, uint16_t rootType) {
  symbols()->text = text;
  char message[EXPR_MESSAGE_SIZE];
  // Integer and format roots are compiled with the default form switched on, all others without
  // it.
  const int defaultForm = rootType == ROOT_INTEGER || rootType == ROOT_FORMAT ? 1 : 0;
  CompiledExpr* root = gfExprCompileText(symbols(), rootType, defaultForm, message);
  // A null root with an empty message is shown as "null", which keeps it apart from a compile that
  // failed with a message.
  if (root == nullptr) return message[0] != '\0' ? std::string("error: ") + message : "null";
  // The dump must be taken before the root is freed, as it reads the whole tree.
  std::string text_ = dump(root);
  gfFreeExpr(&report, root);
  return text_;
}

// Uses the same "error: " prefix as the evaluation and compile helpers, so the strings can be
// compared directly. The message is loaded by its id from the library's resources, so tests need
// not repeat its wording.
std::string ExprTest::error(int id) {
  char message[EXPR_MESSAGE_SIZE];
  LoadString(shGetLibraryInstance(), static_cast<UINT>(id), message, sizeof message);
  return std::string("error: ") + message;
}

// The conditional has the type of a node pointer, so a null root also goes to the overload below
// and gives "-", instead of calling this one again.
std::string dump(const CompiledExpr* root) { return dump(root != nullptr ? &root->head : nullptr); }

// Writes the type number first, then the operands in their stored order. A missing operand keeps
// its place as "-", so a binary node with only a first operand ends in ", -)".
std::string dump(const ExprNode* node) {
  if (node == nullptr) return "-";
  const std::string type = std::to_string(node->type);
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Unary: return type + "(" + list(exprAs<UnaryNode>(node)->operands, 1) + ")";
    case ExprFamily::Binary: return type + "(" + list(exprAs<BinaryNode>(node)->operands, 2) + ")";
    case ExprFamily::Ternary: return type + "(" + list(exprAs<TernaryNode>(node)->operands, 3) + ")";
    case ExprFamily::Quaternary: return type + "(" + list(exprAs<QuaternaryNode>(node)->operands, 4) + ")";
    // Only what departs from the plain case is added: column 2 gives "#2" after the type, and
    // "#2.o[-1]" when it asks for the original value one row back.
    case ExprFamily::ColumnRef: {
      const auto* column = exprAs<ColumnRefNode>(node);
      std::string text = type + "#" + std::to_string(column->column);
      if (column->original != 0) text += ".o";
      if (column->rowOffset != 0) text += "[" + std::to_string(column->rowOffset) + "]";
      return text;
    }
    case ExprFamily::NumberLiteral: return type + ":" + number(exprAs<NumberLiteralNode>(node)->value);
    case ExprFamily::StringLiteral: return type + "'" + exprAs<StringLiteralNode>(node)->token->text() + "'";
    case ExprFamily::DateTimeLiteral: return type + ":" + dateTime(exprAs<DateTimeLiteralNode>(node)->value);
    case ExprFamily::Aggregate: {
      const auto* aggregate = exprAs<AggregateNode>(node);
      return type + "(" + dump(aggregate->argument) + aggregateSuffix(aggregate->range, aggregate->distinct) + ")";
    }
    case ExprFamily::LargeSmall: {
      const auto* large = exprAs<LargeSmallNode>(node);
      return type + "(" + dump(large->value) + ", " + dump(large->sortExpression) + ", " + dump(large->count) +
             aggregateSuffix(large->range, large->distinct) + ")";
    }
    case ExprFamily::GetRow: return type;
    case ExprFamily::CrosstabValue: return type + ":" + std::to_string(exprAs<CrosstabValueNode>(node)->value);
    case ExprFamily::CrosstabColumn: {
      const auto* form = exprAs<CrosstabColumnNode>(node);
      return type + ":" + std::to_string(form->value) + "," + std::to_string(form->column) + ",'" + form->text + "'";
    }
    case ExprFamily::NameRef: return type + ":" + exprAs<NameRefNode>(node)->name;
    case ExprFamily::ArgumentRef: return type + ":" + std::to_string(exprAs<ArgumentRefNode>(node)->argument);
    case ExprFamily::ValueList: {
      const auto* values = exprAs<ValueListNode>(node);
      return type + "k" + std::to_string(values->kind) + "[" + list(values->items, values->count) + "]";
    }
    // Clauses appear in their stored order as "values => result". The else part is always written,
    // as "-" when there is none.
    case ExprFamily::Case: {
      const auto* selection = exprAs<CaseNode>(node);
      std::string text = type + "(" + dump(selection->subject) + " k" + std::to_string(selection->subjectKind);
      for (uint16_t i = 0; i < selection->count; ++i)
        text += "; " + dump(selection->clauses[i].values) + " => " + dump(selection->clauses[i].result);
      return text + "; else " + dump(selection->elseResult) + ")";
    }
    case ExprFamily::ListRoot: {
      const auto* roots = exprAs<ExprListRoot>(node);
      std::string text = type + "[";
      // Each item shows its source text in quotes before its tree, so a wrong split of the list is
      // visible even where the trees look alike.
      for (int16_t i = 0; i < roots->count; ++i)
        text += (i > 0 ? ", " : "") + std::string("\"") + roots->items[i]->text + "\" " + dump(roots->items[i]);
      return text + "]";
    }
    default:
      // Roots without a case of their own wrap their tree in their type; any other node is shown
      // by its type alone.
      if (const auto* root = exprAs<CompiledExpr>(node)) return type + "(" + dump(root->tree) + ")";
      return type;
  }
}

// A null node gives an empty set. Only addresses are collected, so the result says nothing about
// whether the blocks are still allocated.
std::set<const void*> ownedPieces(const ExprNode* node) {
  std::set<const void*> pieces;
  addPieces(node, pieces);
  return pieces;
}
