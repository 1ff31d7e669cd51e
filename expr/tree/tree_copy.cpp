// Tree copies: every node copied byte for byte into a piece of its native
// size, its operands replaced by their copies (made with the pending slots
// on the heap, so any height copies on any stack), and everything the node owns
// besides (token references, texts, names, distinct lists) made its own, so
// that the copy and the original can be freed one without the other.
#include <cstddef>
#include <cstring>
#include <vector>

#include "composite/crosstab/crosstab_names.h"
#include "expr/tree/node_layouts.h"
#include "expr/tree/tree_children.h"
#include "expr/tree/tree_walks.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

struct Copier {
  PoolHeap* heap;
  uint32_t tag;
  bool mapped;  // the crosstab's copy
  ReportObject* report;  // for the mapped copy
  const CrosstabNameMap* map;

  ExprNode* copy(const ExprNode* node) const;

  char* text(const char* source) const { return source != nullptr ? shStrDup(heap, source, tag) : nullptr; }

  // A text the crosstab's map renames in a mapped copy with a map.
  char* renamed(const char* source) const {
    if (source == nullptr) return nullptr;
    return mapped && map != nullptr ? gfCrossSubstituteAt(report, map, source) : text(source);
  }

  Token* token(Token* source) const {
    if (!mapped) {
      ++source->refCount;
      return source;
    }
    char* value = renamed(source->text());
    std::size_t length = std::strlen(value);
    auto* made = static_cast<Token*>(shPoolAlloc(heap, static_cast<uint32_t>(sizeof(Token) + length + 1), tag));
    made->refCount = 1;
    std::memcpy(made->text(), value, length + 1);
    shPoolFree(heap, value);
    return made;
  }

  DistinctList* distinct(const DistinctList* source) const {
    if (source == nullptr) return nullptr;
    const std::size_t bytes =
        offsetof(DistinctList, items) + sizeof(DistinctItem) * static_cast<std::size_t>(source->count > 0 ? source->count : 1);
    auto* list = static_cast<DistinctList*>(shPoolAlloc(heap, static_cast<uint32_t>(bytes), tag));
    std::memcpy(list, source, bytes);
    for (int16_t i = 0; i < list->count; ++i) list->items[i].expression = copy(source->items[i].expression);
    return list;
  }

  void ownParts(ExprNode* node) const;
};

bool copyable(uint16_t type, bool mapped) {
  switch (exprNodeFamily(type)) {
    case ExprFamily::Reserved:
    case ExprFamily::SlotRef:
    case ExprFamily::ConstantRoot: return false;
    case ExprFamily::PointerRoot: return mapped;
    default: return true;
  }
}

// Replaces what the byte copy shares with the original by pieces of its own.
void Copier::ownParts(ExprNode* node) const {
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::StringLiteral: {
      auto* literal = exprAs<StringLiteralNode>(node);
      literal->token = token(literal->token);
      break;
    }
    case ExprFamily::NameRef: exprAs<NameRefNode>(node)->name = text(exprAs<NameRefNode>(node)->name); break;
    case ExprFamily::CrosstabColumn:
      exprAs<CrosstabColumnNode>(node)->text = text(exprAs<CrosstabColumnNode>(node)->text);
      break;
    case ExprFamily::ExternalCall: exprAs<ExternalCallNode>(node)->name = text(exprAs<ExternalCallNode>(node)->name); break;
    case ExprFamily::Aggregate:
      exprAs<AggregateNode>(node)->distinct = distinct(exprAs<AggregateNode>(node)->distinct);
      break;
    case ExprFamily::LargeSmall:
      exprAs<LargeSmallNode>(node)->distinct = distinct(exprAs<LargeSmallNode>(node)->distinct);
      break;
    case ExprFamily::StringRoot: {
      auto* root = exprAs<StringRoot>(node);
      root->cached = renamed(root->cached);
      root->defaultText = renamed(root->defaultText);
      break;
    }
    case ExprFamily::FormatRoot: {
      auto* root = exprAs<FormatRoot>(node);
      root->cached = reinterpret_cast<DisplayFormat*>(text(reinterpret_cast<const char*>(root->cached)));
      root->defaultText = text(root->defaultText);
      break;
    }
    case ExprFamily::PointerRoot: {
      auto* root = exprAs<PointerRoot>(node);
      root->cached = text(root->cached);
      root->defaultText = text(root->defaultText);
      break;
    }
    case ExprFamily::BitmapRoot: exprAs<BitmapRoot>(node)->pictureText = text(exprAs<BitmapRoot>(node)->pictureText); break;
    default: break;
  }
  if (auto* root = exprAs<CompiledExpr>(node)) root->text = text(root->text);
}

// Copies node by node with the pending slots on the heap, in the order of a
// walk that copies each node before its operands, operands left to right,
// and makes a node's parts its own once its operands are copied.
ExprNode* Copier::copy(const ExprNode* node) const {
  // Where a copy goes: an operand slot or an expression list's item slot;
  // neither once the node is made and only its parts are left to own.
  struct Pending {
    ExprNode** slot;
    CompiledExpr** itemSlot;
    const ExprNode* source;
    ExprNode* made;
  };
  auto place = [](const Pending& each, ExprNode* made) {
    if (each.slot != nullptr) *each.slot = made;
    else *each.itemSlot = reinterpret_cast<CompiledExpr*>(made);
  };
  ExprNode* result = nullptr;
  std::vector<Pending> pending{{&result, nullptr, node, nullptr}};
  std::vector<Pending> operands;
  while (!pending.empty()) {
    const Pending each = pending.back();
    pending.pop_back();
    if (each.made != nullptr) {
      ownParts(each.made);
      continue;
    }
    if (each.source == nullptr || !copyable(each.source->type, mapped)) {
      place(each, nullptr);
      continue;
    }
    const uint32_t size = exprNodeNativeSize(each.source);
    auto* made = static_cast<ExprNode*>(shPoolAlloc(heap, size, tag));
    std::memcpy(made, each.source, size);
    place(each, made);
    pending.push_back({nullptr, nullptr, nullptr, made});
    operands.clear();
    exprForEachChildSlot(
        made, mapped, [&](ExprNode*& slot) { operands.push_back({&slot, nullptr, slot, nullptr}); },
        [&](CompiledExpr*& item) {
          operands.push_back({nullptr, &item, item != nullptr ? &item->head : nullptr, nullptr});
        });
    pending.insert(pending.end(), operands.rbegin(), operands.rend());
  }
  return result;
}

}  // namespace

ExprNode* gfExprCopy(PoolHeap* heap, uint32_t tag, const ExprNode* node) {
  return Copier{heap, tag, false, nullptr, nullptr}.copy(node);
}

ExprNode* gfExprCopyMapped(ReportObject* report, const ExprNode* node, const CrosstabNameMap* map) {
  return Copier{report->heap, report->allocTag, true, report, map}.copy(node);
}
