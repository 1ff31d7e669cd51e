// The field tables of expression nodes and roots, one per node family (one
// per root type), and the choice of table by node type. Doubles are stored as
// their 64-bit IEEE pattern, little-endian like every other number.
#include "expr/tree/node_layouts.h"

#include <iterator>

#include "expr/tree/expr_tree.h"

namespace {

// The type word is the one field common to all nodes, and it is stored in two bytes at position 0.
// exprNodeLayout needs nothing but this word to find the table for the rest of the record.
constexpr FieldLayout kExprNodeHeadFields[] = {
    GF_FIELD(ExprNode, type, 0, 2, Integer, None),
};
// The stored size here is 2, the type word alone, but the node tables below place their own first
// field at 4, leaving positions 2 and 3 without a field. It has to be defined before the tables
// that embed it.
constexpr RecordLayout ExprNodeHeadLayout = {"ExprNode", 2, sizeof(ExprNode), kExprNodeHeadFields,
                                             std::size(kExprNodeHeadFields)};

// The twelve stored bytes are fully described: 4 for the microseconds, 2 for the year and six
// single bytes, the reserved one included. The table is embedded whole by the date literal and
// twice by the date roots, so a change of position here moves fields in both.
constexpr FieldLayout kDateTimeValueFields[] = {
    GF_FIELD(DateTimeValue, microseconds, 0, 4, Integer, None),
    GF_FIELD(DateTimeValue, year, 4, 2, Integer, None),
    GF_FIELD(DateTimeValue, month, 6, 1, Integer, None),
    GF_FIELD(DateTimeValue, day, 7, 1, Integer, None),
    GF_FIELD(DateTimeValue, hour, 8, 1, Integer, None),
    GF_FIELD(DateTimeValue, minute, 9, 1, Integer, None),
    GF_FIELD(DateTimeValue, second, 10, 1, Integer, None),
    GF_FIELD(DateTimeValue, reserved, 11, 1, Integer, None),
};
constexpr RecordLayout DateTimeValueLayout = {"DateTimeValue", 12, sizeof(DateTimeValue), kDateTimeValueFields,
                                              std::size(kDateTimeValueFields)};

// Nodes without operands: the bare 4-byte leaves, the reserved leaf 167 and
// the empty 40-byte records of reserved and unknown types.
constexpr RecordLayout BareNodeLayout = {"BareNode", 4, sizeof(ExprNode), kExprNodeHeadFields,
                                         std::size(kExprNodeHeadFields)};
// Ten bytes are stored but only the type has a field, so the other eight carry nothing into the
// native record, which is a bare ExprNode.
constexpr RecordLayout ReservedLeafLayout = {"ReservedLeaf", 10, sizeof(ExprNode), kExprNodeHeadFields,
                                             std::size(kExprNodeHeadFields)};
// Also the fallback of familyLayout. As with the reserved leaf, the type is the only field, so the
// stored 40 bytes shrink to a bare ExprNode in memory.
constexpr RecordLayout ReservedNodeLayout = {"ReservedNode", 40, sizeof(ExprNode), kExprNodeHeadFields,
                                             std::size(kExprNodeHeadFields)};

// Works for records whose first member is called head; roots, whose head lies inside root, use
// GF_ROOT_HEAD or spell the fields out.
#define GF_NODE_HEAD(Record) GF_EMBED(Record, head, 0, ExprNodeHeadLayout)

// One table for all four operand records. The operands are a single array entry whatever Count is,
// so the table has two entries for each record, which is the field count given in the layouts
// below.
template <typename Record, int Count>
constexpr FieldLayout kOperandFields[] = {
    GF_NODE_HEAD(Record),
    GF_ARRAY(Record, operands, 4, 4, Count, Pointer, ExprNode),
};
// The stored size of the operand layouts is 4 + 4 * Count: 8, 12, 16 and 20 bytes for one to four
// operands. The native size comes from sizeof, since pointers in memory may be wider than the
// stored 4 bytes.
constexpr RecordLayout UnaryNodeLayout = {"UnaryNode", 8, sizeof(UnaryNode), kOperandFields<UnaryNode, 1>, 2};
constexpr RecordLayout BinaryNodeLayout = {"BinaryNode", 12, sizeof(BinaryNode), kOperandFields<BinaryNode, 2>, 2};
constexpr RecordLayout TernaryNodeLayout = {"TernaryNode", 16, sizeof(TernaryNode), kOperandFields<TernaryNode, 3>,
                                            2};
constexpr RecordLayout QuaternaryNodeLayout = {"QuaternaryNode", 20, sizeof(QuaternaryNode),
                                               kOperandFields<QuaternaryNode, 4>, 2};

// Stored and native positions differ even without pointers: the column is stored at 4, while in
// memory it follows the type directly at 2. The record therefore has to be converted field by
// field and cannot be copied as a block.
constexpr FieldLayout kColumnRefFields[] = {
    GF_NODE_HEAD(ColumnRefNode),
    GF_FIELD(ColumnRefNode, column, 4, 2, Integer, None),
    GF_FIELD(ColumnRefNode, original, 6, 2, Integer, None),
    GF_FIELD(ColumnRefNode, rowOffset, 8, 2, Integer, None),
};
constexpr RecordLayout ColumnRefLayout = {"ColumnRefNode", 10, sizeof(ColumnRefNode), kColumnRefFields,
                                          std::size(kColumnRefFields)};

// The value is stored right behind the 4-byte head, at 4, and fills the record to its end at 12. A
// compiler that aligns doubles to 8 puts it at 8 in memory.
constexpr FieldLayout kNumberLiteralFields[] = {
    GF_NODE_HEAD(NumberLiteralNode),
    GF_FIELD(NumberLiteralNode, value, 4, 8, Integer, None),
};
constexpr RecordLayout NumberLiteralLayout = {"NumberLiteralNode", 12, sizeof(NumberLiteralNode),
                                              kNumberLiteralFields, std::size(kNumberLiteralFields)};

// The target is Token and not Text as for the name and text fields further down, because the node
// refers to a token record and not to a plain string.
constexpr FieldLayout kStringLiteralFields[] = {
    GF_NODE_HEAD(StringLiteralNode),
    GF_FIELD(StringLiteralNode, token, 4, 4, Pointer, Token),
};
constexpr RecordLayout StringLiteralLayout = {"StringLiteralNode", 8, sizeof(StringLiteralNode),
                                              kStringLiteralFields, std::size(kStringLiteralFields)};

// The date value lies inside the node and is not pointed to: 4 bytes of head and the 12 of
// DateTimeValueLayout give the stored 16.
constexpr FieldLayout kDateTimeLiteralFields[] = {
    GF_NODE_HEAD(DateTimeLiteralNode),
    GF_EMBED(DateTimeLiteralNode, value, 4, DateTimeValueLayout),
};
constexpr RecordLayout DateTimeLiteralLayout = {"DateTimeLiteralNode", 16, sizeof(DateTimeLiteralNode),
                                                kDateTimeLiteralFields, std::size(kDateTimeLiteralFields)};

// The range ends at 14 and the stored size is 16, so the last two bytes have no field.
constexpr FieldLayout kAggregateFields[] = {
    GF_NODE_HEAD(AggregateNode),
    GF_FIELD(AggregateNode, argument, 4, 4, Pointer, ExprNode),
    GF_FIELD(AggregateNode, distinct, 8, 4, Pointer, DistinctList),
    GF_FIELD(AggregateNode, range, 12, 2, Integer, None),
};
constexpr RecordLayout AggregateLayout = {"AggregateNode", 16, sizeof(AggregateNode), kAggregateFields,
                                          std::size(kAggregateFields)};

// The first three fields sit at the same positions as in an aggregate (4, 8, 12). The sort
// expression starts at 16, not 14, so two bytes after the range have no field.
constexpr FieldLayout kLargeSmallFields[] = {
    GF_NODE_HEAD(LargeSmallNode),
    GF_FIELD(LargeSmallNode, value, 4, 4, Pointer, ExprNode),
    GF_FIELD(LargeSmallNode, distinct, 8, 4, Pointer, DistinctList),
    GF_FIELD(LargeSmallNode, range, 12, 2, Integer, None),
    GF_FIELD(LargeSmallNode, sortExpression, 16, 4, Pointer, ExprNode),
    GF_FIELD(LargeSmallNode, count, 20, 4, Pointer, ExprNode),
};
constexpr RecordLayout LargeSmallLayout = {"LargeSmallNode", 24, sizeof(LargeSmallNode), kLargeSmallFields,
                                           std::size(kLargeSmallFields)};

constexpr FieldLayout kSlotRefFields[] = {
    GF_NODE_HEAD(SlotRefNode),
    GF_FIELD(SlotRefNode, range, 4, 2, Integer, None),
    GF_FIELD(SlotRefNode, slot, 6, 2, Integer, None),
};
constexpr RecordLayout SlotRefLayout = {"SlotRefNode", 8, sizeof(SlotRefNode), kSlotRefFields,
                                        std::size(kSlotRefFields)};

constexpr FieldLayout kGetRowFields[] = {
    GF_NODE_HEAD(GetRowNode),
    GF_FIELD(GetRowNode, rowOffset, 4, 2, Integer, None),
};
// Six bytes stored, not rounded up to a multiple of four; the size is part of the stored form and
// is what gfExprNodeSize answers for this family.
constexpr RecordLayout GetRowLayout = {"GetRowNode", 6, sizeof(GetRowNode), kGetRowFields, std::size(kGetRowFields)};

constexpr FieldLayout kCrosstabValueFields[] = {
    GF_NODE_HEAD(CrosstabValueNode),
    GF_FIELD(CrosstabValueNode, value, 4, 2, Integer, None),
    GF_FIELD(CrosstabValueNode, copyIndex, 6, 2, Integer, None),
};
constexpr RecordLayout CrosstabValueLayout = {"CrosstabValueNode", 8, sizeof(CrosstabValueNode),
                                              kCrosstabValueFields, std::size(kCrosstabValueFields)};

// The text pointer at 8 separates the two leading numbers from the copy index at 12. The fields
// end at 14 of the 16 stored bytes.
constexpr FieldLayout kCrosstabColumnFields[] = {
    GF_NODE_HEAD(CrosstabColumnNode),
    GF_FIELD(CrosstabColumnNode, value, 4, 2, Integer, None),
    GF_FIELD(CrosstabColumnNode, column, 6, 2, Integer, None),
    GF_FIELD(CrosstabColumnNode, text, 8, 4, Pointer, Text),
    GF_FIELD(CrosstabColumnNode, copyIndex, 12, 2, Integer, None),
};
constexpr RecordLayout CrosstabColumnLayout = {"CrosstabColumnNode", 16, sizeof(CrosstabColumnNode),
                                               kCrosstabColumnFields, std::size(kCrosstabColumnFields)};

constexpr FieldLayout kNameRefFields[] = {
    GF_NODE_HEAD(NameRefNode),
    GF_FIELD(NameRefNode, name, 4, 4, Pointer, Text),
};
// The name ends at 8, yet the stored record is 12 bytes long; the last four have no field.
constexpr RecordLayout NameRefLayout = {"NameRefNode", 12, sizeof(NameRefNode), kNameRefFields,
                                        std::size(kNameRefFields)};

constexpr FieldLayout kArgumentRefFields[] = {
    GF_NODE_HEAD(ArgumentRefNode),
    GF_FIELD(ArgumentRefNode, argument, 4, 2, Integer, None),
};
constexpr RecordLayout ArgumentRefLayout = {"ArgumentRefNode", 6, sizeof(ArgumentRefNode), kArgumentRefFields,
                                            std::size(kArgumentRefFields)};

// The last three numbers of the tail entry are its position 8, the width 4 of one stored item, and
// position 4, where the count of items is found. A tail has to be the last entry of its table,
// because tailField looks nowhere else.
constexpr FieldLayout kValueListFields[] = {
    GF_NODE_HEAD(ValueListNode),
    GF_FIELD(ValueListNode, count, 4, 2, Integer, None),
    GF_FIELD(ValueListNode, kind, 6, 2, Integer, None),
    GF_TAIL(ValueListNode, items, 8, 4, 4, Pointer, ExprNode),
};
// For a record with a tail both sizes cover only the part before the first element: 8 bytes
// stored, and offsetof instead of sizeof in memory. The elements are added by gfExprNodeSize and
// exprNativeSize.
constexpr RecordLayout ValueListLayout = {"ValueListNode", 8, offsetof(ValueListNode, items), kValueListFields,
                                          std::size(kValueListFields)};

// A clause has no type word and is not a node, so it never goes through familyLayout; it is
// described only as the element of a CASE node's tail.
constexpr FieldLayout kCaseClauseFields[] = {
    GF_FIELD(CaseClause, values, 0, 4, Pointer, ExprNode),
    GF_FIELD(CaseClause, result, 4, 4, Pointer, ExprNode),
};
constexpr RecordLayout CaseClauseLayout = {"CaseClause", 8, sizeof(CaseClause), kCaseClauseFields,
                                           std::size(kCaseClauseFields)};

// The clause count is read at 12 and the clauses start at 16, each 8 bytes. A CASE with three
// clauses is therefore stored in 16 + 3 * 8 = 40 bytes.
constexpr FieldLayout kCaseFields[] = {
    GF_NODE_HEAD(CaseNode),
    GF_FIELD(CaseNode, subject, 4, 4, Pointer, ExprNode),
    GF_FIELD(CaseNode, elseResult, 8, 4, Pointer, ExprNode),
    GF_FIELD(CaseNode, count, 12, 2, Integer, None),
    GF_FIELD(CaseNode, subjectKind, 14, 2, Integer, None),
    GF_EMBED_TAIL(CaseNode, clauses, 16, 12, CaseClauseLayout),
};
constexpr RecordLayout CaseLayout = {"CaseNode", 16, offsetof(CaseNode, clauses), kCaseFields, std::size(kCaseFields)};

// The count at 8 is two bytes wide but the arguments start at 12, so positions 10 and 11 have no
// field. A call with two arguments takes 12 + 2 * 4 = 20 bytes.
constexpr FieldLayout kExternalCallFields[] = {
    GF_NODE_HEAD(ExternalCallNode),
    GF_FIELD(ExternalCallNode, name, 4, 4, Pointer, Text),
    GF_FIELD(ExternalCallNode, count, 8, 2, Integer, None),
    GF_TAIL(ExternalCallNode, arguments, 12, 4, 8, Pointer, ExprNode),
};
constexpr RecordLayout ExternalCallLayout = {"ExternalCallNode", 12, offsetof(ExternalCallNode, arguments),
                                             kExternalCallFields, std::size(kExternalCallFields)};

// Roots. Most begin with the 14-byte head; the bitmap root and the list root
// reuse its last positions for fields of their own.
constexpr FieldLayout kCompiledExprFields[] = {
    GF_NODE_HEAD(CompiledExpr),
    GF_FIELD(CompiledExpr, flags, 2, 2, Integer, None),
    GF_FIELD(CompiledExpr, text, 4, 4, Pointer, Text),
    GF_FIELD(CompiledExpr, tree, 8, 4, Pointer, ExprNode),
    GF_FIELD(CompiledExpr, reevaluate, 12, 2, Integer, None),
};
// The size is 14, with no rounding, because the roots that embed this head may put their next
// field directly at 14, as the boolean root does with its cached value. The flags use positions 2
// and 3, which have no field in other nodes.
constexpr RecordLayout CompiledExprLayout = {"CompiledExpr", 14, sizeof(CompiledExpr), kCompiledExprFields,
                                             std::size(kCompiledExprFields)};

// Brings in the re-evaluate flag at 12 along with the rest of the head, so it cannot serve a root
// that stores something else there.
#define GF_ROOT_HEAD(Record) GF_EMBED(Record, root, 0, CompiledExprLayout)

constexpr FieldLayout kBooleanRootFields[] = {
    GF_ROOT_HEAD(BooleanRoot),
    GF_FIELD(BooleanRoot, cached, 14, 2, Integer, None),
    GF_FIELD(BooleanRoot, defaultValue, 16, 2, Integer, None),
};
constexpr RecordLayout BooleanRootLayout = {"BooleanRoot", 20, sizeof(BooleanRoot), kBooleanRootFields,
                                            std::size(kBooleanRootFields)};

// The cached value starts at 20, so the six bytes after the 14-byte head have no field. Two values
// of 8 bytes then end at 36.
constexpr FieldLayout kNumberRootFields[] = {
    GF_ROOT_HEAD(NumberRoot),
    GF_FIELD(NumberRoot, cached, 20, 8, Integer, None),
    GF_FIELD(NumberRoot, defaultValue, 28, 8, Integer, None),
};
constexpr RecordLayout NumberRootLayout = {"NumberRoot", 36, sizeof(NumberRoot), kNumberRootFields,
                                           std::size(kNumberRootFields)};

// The fields end at 26 and the record is stored in 28 bytes. The shared flag at 14 and the cached
// value at 16 have the same places in the string, format and pointer roots.
constexpr FieldLayout kIntegerRootFields[] = {
    GF_ROOT_HEAD(IntegerRoot),
    GF_FIELD(IntegerRoot, shared, 14, 2, Integer, None),
    GF_FIELD(IntegerRoot, cached, 16, 4, Integer, None),
    GF_FIELD(IntegerRoot, defaultValue, 20, 4, Integer, None),
    GF_FIELD(IntegerRoot, axis, 24, 2, Integer, None),
};
constexpr RecordLayout IntegerRootLayout = {"IntegerRoot", 28, sizeof(IntegerRoot), kIntegerRootFields,
                                            std::size(kIntegerRootFields)};

constexpr FieldLayout kStringRootFields[] = {
    GF_ROOT_HEAD(StringRoot),
    GF_FIELD(StringRoot, shared, 14, 2, Integer, None),
    GF_FIELD(StringRoot, cached, 16, 4, Pointer, Text),
    GF_FIELD(StringRoot, defaultText, 20, 4, Pointer, Text),
};
constexpr RecordLayout StringRootLayout = {"StringRoot", 24, sizeof(StringRoot), kStringRootFields,
                                           std::size(kStringRootFields)};

// The transient entry keeps its four bytes at 16, so the default text stays at 20 as in the string
// root, although the compiled format itself is not carried over.
constexpr FieldLayout kFormatRootFields[] = {
    GF_ROOT_HEAD(FormatRoot),
    GF_FIELD(FormatRoot, shared, 14, 2, Integer, None),
    GF_FIELD(FormatRoot, cached, 16, 4, Transient, None),  // compiled again from the value
    GF_FIELD(FormatRoot, defaultText, 20, 4, Pointer, Text),
    GF_FIELD(FormatRoot, columnType, 24, 1, Integer, None),
};
constexpr RecordLayout FormatRootLayout = {"FormatRoot", 28, sizeof(FormatRoot), kFormatRootFields,
                                           std::size(kFormatRootFields)};

// The two values start at 16 and 28, 12 bytes apart, and end at the record size of 40; positions
// 14 and 15 have no field.
constexpr FieldLayout kDateTimeRootFields[] = {
    GF_ROOT_HEAD(DateTimeRoot),
    GF_EMBED(DateTimeRoot, cached, 16, DateTimeValueLayout),
    GF_EMBED(DateTimeRoot, defaultValue, 28, DateTimeValueLayout),
};
constexpr RecordLayout DateTimeRootLayout = {"DateTimeRoot", 40, sizeof(DateTimeRoot), kDateTimeRootFields,
                                             std::size(kDateTimeRootFields)};

// The head is spelled out because the picture text takes positions 12 to 15, and GF_ROOT_HEAD
// would place the two-byte re-evaluate flag at 12 as well. The native flag has no entry here, so
// nothing stored can set it.
constexpr FieldLayout kBitmapRootFields[] = {
    GF_EMBED(BitmapRoot, root.head, 0, ExprNodeHeadLayout),
    GF_FIELD(BitmapRoot, root.flags, 2, 2, Integer, None),
    GF_FIELD(BitmapRoot, root.text, 4, 4, Pointer, Text),
    GF_FIELD(BitmapRoot, root.tree, 8, 4, Pointer, ExprNode),
    GF_FIELD(BitmapRoot, pictureText, 12, 4, Pointer, Text),
};
constexpr RecordLayout BitmapRootLayout = {"BitmapRoot", 16, sizeof(BitmapRoot), kBitmapRootFields,
                                           std::size(kBitmapRootFields)};

constexpr FieldLayout kPointerRootFields[] = {
    GF_ROOT_HEAD(PointerRoot),
    GF_FIELD(PointerRoot, shared, 14, 2, Integer, None),
    GF_FIELD(PointerRoot, cached, 16, 4, Pointer, Text),
    GF_FIELD(PointerRoot, defaultText, 20, 4, Pointer, Text),
    GF_FIELD(PointerRoot, cursor, 24, 4, Transient, None),  // an entry of the control's cursor list
};
constexpr RecordLayout PointerRootLayout = {"PointerRoot", 28, sizeof(PointerRoot), kPointerRootFields,
                                            std::size(kPointerRootFields)};

// The tree and the re-evaluate flag have no entry: position 8 holds the count and the items begin
// at 12. The items are roots of their own, hence the target CompiledExpr and not ExprNode.
constexpr FieldLayout kExprListRootFields[] = {
    GF_EMBED(ExprListRoot, root.head, 0, ExprNodeHeadLayout),
    GF_FIELD(ExprListRoot, root.flags, 2, 2, Integer, None),
    GF_FIELD(ExprListRoot, root.text, 4, 4, Pointer, Text),
    GF_FIELD(ExprListRoot, count, 8, 2, Integer, None),
    GF_TAIL(ExprListRoot, items, 12, 4, 8, Pointer, CompiledExpr),
};
constexpr RecordLayout ExprListRootLayout = {"ExprListRoot", 12, offsetof(ExprListRoot, items), kExprListRootFields,
                                             std::size(kExprListRootFields)};

// A constant root has the fields of the common head and no others, so it shares that table, but it
// is stored in 16 bytes where the head embedded in other roots takes 14. In memory it is a plain
// CompiledExpr.
constexpr RecordLayout ConstantRootLayout = {"ConstantRoot", 16, sizeof(CompiledExpr), kCompiledExprFields,
                                             std::size(kCompiledExprFields)};

constexpr FieldLayout kDistinctItemFields[] = {
    GF_FIELD(DistinctItem, expression, 0, 4, Pointer, ExprNode),
    GF_FIELD(DistinctItem, kind, 4, 2, Integer, None),
};
// The fields end at 6, but the size must stay 8 because it is also the distance between two items
// in the stored list.
constexpr RecordLayout DistinctItemLayout = {"DistinctItem", 8, sizeof(DistinctItem), kDistinctItemFields,
                                             std::size(kDistinctItemFields)};

constexpr FieldLayout kDistinctListFields[] = {
    GF_FIELD(DistinctList, count, 0, 2, Integer, None),
    GF_EMBED_TAIL(DistinctList, items, 4, 0, DistinctItemLayout),
};

// These five bytes are not padded, so stored keys follow each other at odd distances. In memory a
// SortKey is aligned to its pointer and takes more room.
constexpr FieldLayout kSortKeyFields[] = {
    GF_FIELD(SortKey, root, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(SortKey, descending, 4, 1, Integer, None),
};
constexpr RecordLayout SortKeyLayout = {"SortKey", 5, sizeof(SortKey), kSortKeyFields, std::size(kSortKeyFields)};

// The keys begin at 2, directly behind the count. With three keys they start at 2, 7 and 12 and
// the stored list ends at 17.
constexpr FieldLayout kSortKeyListFields[] = {
    GF_FIELD(SortKeyList, count, 0, 2, Integer, None),
    GF_EMBED_TAIL(SortKeyList, keys, 2, 0, SortKeyLayout),
};

// Never answers null, which exprNodeLayout and the size functions rely on when they use the result
// unchecked. A new family needs a case here, and one in tailCount too if its record ends in an
// array.
const RecordLayout* familyLayout(ExprFamily family) {
  switch (family) {
    case ExprFamily::Bare: return &BareNodeLayout;
    case ExprFamily::Unary: return &UnaryNodeLayout;
    case ExprFamily::Binary: return &BinaryNodeLayout;
    case ExprFamily::Ternary: return &TernaryNodeLayout;
    case ExprFamily::Quaternary: return &QuaternaryNodeLayout;
    case ExprFamily::ColumnRef: return &ColumnRefLayout;
    case ExprFamily::NumberLiteral: return &NumberLiteralLayout;
    case ExprFamily::StringLiteral: return &StringLiteralLayout;
    case ExprFamily::DateTimeLiteral: return &DateTimeLiteralLayout;
    case ExprFamily::Aggregate: return &AggregateLayout;
    case ExprFamily::LargeSmall: return &LargeSmallLayout;
    case ExprFamily::SlotRef: return &SlotRefLayout;
    case ExprFamily::GetRow: return &GetRowLayout;
    case ExprFamily::CrosstabValue: return &CrosstabValueLayout;
    case ExprFamily::CrosstabColumn: return &CrosstabColumnLayout;
    case ExprFamily::NameRef: return &NameRefLayout;
    case ExprFamily::ArgumentRef: return &ArgumentRefLayout;
    case ExprFamily::ValueList: return &ValueListLayout;
    case ExprFamily::Case: return &CaseLayout;
    case ExprFamily::ExternalCall: return &ExternalCallLayout;
    case ExprFamily::ReservedLeaf: return &ReservedLeafLayout;
    case ExprFamily::Reserved: return &ReservedNodeLayout;
    case ExprFamily::BooleanRoot: return &BooleanRootLayout;
    case ExprFamily::NumberRoot: return &NumberRootLayout;
    case ExprFamily::IntegerRoot: return &IntegerRootLayout;
    case ExprFamily::StringRoot: return &StringRootLayout;
    case ExprFamily::FormatRoot: return &FormatRootLayout;
    case ExprFamily::DateTimeRoot: return &DateTimeRootLayout;
    case ExprFamily::BitmapRoot: return &BitmapRootLayout;
    case ExprFamily::PointerRoot: return &PointerRootLayout;
    case ExprFamily::ListRoot: return &ExprListRootLayout;
    case ExprFamily::ConstantRoot: return &ConstantRootLayout;
  }
  // Reached only by a family value that matches no case; it is then treated like a reserved type.
  return &ReservedNodeLayout;
}

// The trailing array of a layout, or null.
const FieldLayout* tailField(const RecordLayout& layout) {
  // Needs a table with at least one field, which holds for every layout here because each begins
  // with the type word.
  const FieldLayout& last = layout.fields[layout.fieldCount - 1];
  // Zero is a valid count position, used by the distinct and sort key lists, so only a negative
  // value marks a field that is not a tail.
  return last.countAt >= 0 ? &last : nullptr;
}

// The element count of a node's trailing array, read from its native record.
uint16_t tailCount(const ExprNode* node) {
  // The cases are the four node families whose tables end in a tail. The exprAs results can be
  // used without a null check because the switch has just matched the family that exprAs tests
  // for.
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::ValueList: return exprAs<ValueListNode>(node)->count;
    case ExprFamily::Case: return exprAs<CaseNode>(node)->count;
    case ExprFamily::ExternalCall: return static_cast<uint16_t>(exprAs<ExternalCallNode>(node)->count);
    case ExprFamily::ListRoot: return static_cast<uint16_t>(exprAs<ExprListRoot>(node)->count);
    // Records of fixed size have no elements, so the size functions add nothing for them.
    default: return 0;
  }
}

}  // namespace

// The distinct list and the sort key list carry no type word, so exprNodeLayout cannot find them
// and they are used by name. They stand outside the unnamed namespace for that reason.
const RecordLayout DistinctListLayout = {"DistinctList", 4, offsetof(DistinctList, items), kDistinctListFields,
                                         std::size(kDistinctListFields)};
const RecordLayout SortKeyListLayout = {"SortKeyList", 2, offsetof(SortKeyList, keys), kSortKeyListFields,
                                        std::size(kSortKeyListFields)};

// Goes from type to family to layout, so all types of one family share a table, and a type of the
// reserved family gets the 40-byte record.
const RecordLayout* exprNodeLayout(uint16_t type) { return familyLayout(exprNodeFamily(type)); }

// Gives the size in the stored form, not in memory; use exprNodeNativeSize for the latter. A null
// node counts as 0 bytes.
int16_t gfExprNodeSize(const ExprNode* node) {
  if (node == nullptr) return 0;
  const RecordLayout& layout = *exprNodeLayout(node->type);
  const FieldLayout* tail = tailField(layout);
  // For a value list with three items this is 8 + 4 * 3 = 20. The width is widened first so that
  // the product is formed in 32 bits.
  const uint32_t size = layout.size + (tail != nullptr ? uint32_t{tail->width} * tailCount(node) : 0);
  return static_cast<int16_t>(size);
}

// Needs only the type and the element count, so it can size a record that does not exist yet. With
// 8-byte pointers a value list of three items takes 8 + 8 * 3 = 32 bytes. The count is ignored for
// families without a tail.
uint32_t exprNativeSize(uint16_t type, uint16_t count) {
  const RecordLayout& layout = *exprNodeLayout(type);
  const FieldLayout* tail = tailField(layout);
  return layout.nativeSize + (tail != nullptr ? tail->nativeStride * count : 0);
}

// Reads the type and count from the node itself, so both must already be set. Unlike
// gfExprNodeSize it does not accept null.
uint32_t exprNodeNativeSize(const ExprNode* node) { return exprNativeSize(node->type, tailCount(node)); }
