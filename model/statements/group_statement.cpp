// The GROUP statement: a group's grouping expressions, level, bands and
// sort. Groups are chained in ascending level whatever the order of their
// statements; the compile's expression context learns each new group level
// at once, so that expressions compiled afterwards may aggregate over it.
#include <cstdint>
#include <vector>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_errors.h"
#include "model/syntax/syntax_values.h"
#include "runtime/text/lexer.h"
#include "runtime/text/number_text.h"

namespace {

// Values collected from one statement before its records are allocated. readAttribute fills them
// in whatever order the attributes arrive, and gfSynParseGroup copies them into the group after
// the last one. An omitted attribute keeps the default given here, so level 0 doubles as "no level
// given".
struct GroupDraft {
  std::vector<CompiledExpr*> expressions;
  int32_t level = 0;
  int32_t headerHeight = 0;
  int32_t trailerHeight = 0;
  CompiledExpr* headerColor = nullptr;
  CompiledExpr* trailerColor = nullptr;
  CompiledExpr* headerPointer = nullptr;
  CompiledExpr* trailerPointer = nullptr;
  uint8_t newPage = 0;
  uint8_t resetPageCount = 0;
  SortKeyList* sort = nullptr;
  bool hasBy = false;
};

// One BY item: a column number or a quoted expression of any type.
bool readGroupItem(CompileContext* ctx, GroupDraft& draft) {
  TokenStream* ts = ctx->lexer;
  if (Token* number = shLexNextToken(ts, LEX_INTEGER)) {
    int64_t column = 0;
    // The bounds passed are 1 and slotCount - 1, so a slotCount of 5 admits columns 1 to 4. The
    // outcome is kept in a variable because the token has to be released whether or not the number
    // fits.
    const bool fits = gfSynIntegerText(number->text(), 1, ctx->report->table->slotCount - 1, &column);
    shLexRelease(ts, number);
    if (!fits) return false;
    CompiledExpr* reference = gfExprColumnRef(gfSynExpressionContext(ctx), static_cast<int16_t>(column));
    if (reference == nullptr) return false;
    draft.expressions.push_back(reference);
    return true;
  }
  int error = 0;
  CompiledExpr* expression = gfSynAttrValue(ctx, &error, ROOT_ANY);
  if (error != 0 || expression == nullptr) return false;
  draft.expressions.push_back(expression);
  return true;
}

// Collects items until ")" with the commas between them optional, so "(1 2)" and "(1, 2)" give the
// same list. An empty "()" fails because no expression was added. Items are appended, so a
// repeated BY extends the list.
bool readGroupBy(CompileContext* ctx, GroupDraft& draft) {
  if (shLexAccept(ctx->lexer, LEX_LPAREN) == 0) return false;
  while (shLexAccept(ctx->lexer, LEX_RPAREN) == 0) {
    if (!readGroupItem(ctx, draft)) return false;
    gfSynOptionalComma(ctx);
  }
  draft.hasBy = !draft.expressions.empty();
  return draft.hasBy;
}

// The sort text, parsed by the link phase once every name is known.
bool readGroupSort(CompileContext* ctx, GroupDraft& draft) {
  Token* text = gfSynRawString(ctx);
  if (text == nullptr) return false;
  draft.sort = gfSynUnresolvedSort(ctx, text->text(), gfSynPosition(ctx));
  // The token is released after its text has been used and before the result is tested, so both
  // outcomes give it back.
  shLexRelease(ctx->lexer, text);
  return draft.sort != nullptr;
}

// Readers that return a status are turned into true or false on the spot. Those that report
// through `error` break out to the shared test at the end, where a null value without an error
// still counts as success.
bool readAttribute(CompileContext* ctx, int16_t id, GroupDraft& draft) {
  int error = 0;
  switch (id) {
    case KW_GROUP_BY: return readGroupBy(ctx, draft);
    // The level ends up in the 16-bit position field, so the range is checked here. Without it,
    // 40000 would wrap to -25536 in the later cast and the group would be chained in the wrong
    // place.
    case KW_GROUP_LEVEL: return gfSynIntegerIn(ctx, &draft.level, INT16_MIN, INT16_MAX) == 0;
    case KW_GROUP_HEADER_HEIGHT: return gfSynInteger(ctx, &draft.headerHeight) == 0;
    case KW_GROUP_TRAILER_HEIGHT: return gfSynInteger(ctx, &draft.trailerHeight) == 0;
    case KW_GROUP_HEADER_COLOR: draft.headerColor = gfSynSharedValue(ctx, &error, ROOT_INTEGER, 0); break;
    case KW_GROUP_TRAILER_COLOR: draft.trailerColor = gfSynSharedValue(ctx, &error, ROOT_INTEGER, 0); break;
    case KW_GROUP_HEADER_POINTER: draft.headerPointer = gfSynSharedValue(ctx, &error, ROOT_POINTER, 0); break;
    case KW_GROUP_TRAILER_POINTER: draft.trailerPointer = gfSynSharedValue(ctx, &error, ROOT_POINTER, 0); break;
    case KW_GROUP_NEWPAGE: draft.newPage = static_cast<uint8_t>(gfSynBoolean(ctx, &error)); break;
    case KW_GROUP_RESETPAGECOUNT: draft.resetPageCount = static_cast<uint8_t>(gfSynBoolean(ctx, &error)); break;
    case KW_GROUP_SORT: return readGroupSort(ctx, draft);
    default: return false;
  }
  return error == 0;
}

// A group band: all flags 0 (group bands do not scroll with the report).
BandRecord* groupBand(ReportObject* report, int32_t height, CompiledExpr* color, CompiledExpr* pointer) {
  auto* band = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), report->allocTag));
  if (band == nullptr) return nullptr;
  *band = BandRecord{};
  band->height = height;
  band->color = color;
  band->pointer = pointer;
  return band;
}

// Inserts into a doubly linked list kept in ascending position. With levels 1 and 3 chained, a new
// 2 stops at 3 and is linked between the two. A group whose level is already present goes in front
// of the existing one.
void chainGroup(ReportObject* report, GroupRecord* group) {
  GroupRecord* last = nullptr;
  for (GroupRecord* at = report->groups; at != nullptr; last = at, at = at->next) {
    if (at->position >= group->position) {
      group->next = at;
      group->previous = at->previous;
      if (at->previous != nullptr) at->previous->next = group;
      else report->groups = group;
      // This has to come last, because the lines above still read the old predecessor from
      // at->previous.
      at->previous = group;
      return;
    }
  }
  // Reached when the chain is empty or holds only lower positions. The group's next is not written
  // here, so it must still be null from the record's initialisation.
  group->previous = last;
  if (last != nullptr) last->next = group;
  else report->groups = group;
}

}  // namespace

// The group joins the report only after the attributes, the required values and the allocations
// have all succeeded. A return of 1 therefore leaves the group chain and both counters as they
// were.
int gfSynParseGroup(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  // readGroupItem reads the table's slotCount to check column numbers, so the table must exist
  // before any attribute is read.
  if (report->table == nullptr) return 1;
  GroupDraft draft;
  for (;;) {
    int16_t id = 0;
    const int found = gfSynAttributeKeyword(ctx, GroupKeywords, &id);
    if (found == 0) break;
    if (found < 0 || !readAttribute(ctx, id, draft)) return 1;
  }
  // BY and a level other than 0 are both required, and an explicit level of 0 is refused like a
  // missing one.
  if (!draft.hasBy || draft.level == 0) return 1;
  const int count = static_cast<int>(draft.expressions.size());
  // The expressions are stored inside the record itself, so its size depends on their number and
  // the list must be complete before this allocation.
  auto* group = static_cast<GroupRecord*>(shPoolAlloc(report->heap, groupRecordSize(count), report->allocTag));
  if (group == nullptr) return 1;
  *group = GroupRecord{};
  group->header = groupBand(report, draft.headerHeight, draft.headerColor, draft.headerPointer);
  group->trailer = groupBand(report, draft.trailerHeight, draft.trailerColor, draft.trailerPointer);
  // Both bands are made even when the statement describes neither. They then have height 0 and
  // null color and pointer.
  if (group->header == nullptr || group->trailer == nullptr) return 1;
  group->sort = draft.sort;
  group->position = static_cast<int16_t>(draft.level);
  group->expressionCount = static_cast<int16_t>(count);
  group->newPage = draft.newPage;
  group->resetPageCount = draft.resetPageCount;
  for (int index = 0; index < count; ++index) group->expressions[index] = draft.expressions[index];
  chainGroup(report, group);
  ++report->groupCount;
  // Counts groups, not level numbers: two groups at levels 1 and 5 add 2.
  ++gfSynExpressionContext(ctx)->groupLevels;
  return 0;
}
