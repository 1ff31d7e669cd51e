// Depth, recursion guard, name table and place texts of nested children.
#include "composite/nested/nested_paths.h"

#include <cstring>
#include <string>

#include "composite/nested/nested_rows.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// A top control may have a link of its own with a null parent, so both tests are needed. Every
// walk up the ancestors ends at the first control that fails here, which also covers a null
// parent.
bool isMember(const ReportObject* control) {
  return control != nullptr && control->nestedLink != nullptr && control->nestedLink->parent != nullptr;
}

// Reads the link unchecked, so `control` must have one. The result points into the nested object
// and is not a copy.
const char* shownDefinition(const ReportObject* control) {
  const auto* object = objectAs<NestedReportObject>(control->nestedLink->object);
  return object != nullptr ? object->dataObject : nullptr;
}

// `text` followed by the place of each level from `control` up to the top,
// as `piece` gives it, joined by '_'.
template <typename Piece>
char* extendPath(ReportObject* control, char* text, ReportObject* owner, Piece piece) {
  // Here `text` is neither copied nor freed, so a caller can replace its pointer with the result
  // in either case.
  if (!isMember(control)) return text;
  std::string path = text != nullptr ? text : "";
  for (ReportObject* level = control; isMember(level); level = level->nestedLink->parent) {
    // Levels 3 and then 1 give "3_1" without a previous text, and "a_3_1" after "a".
    if (!path.empty()) path += '_';
    path += piece(level);
  }
  // The copy is made before `text` is freed, and both use the owner's heap, so `text` must come
  // from that same pool.
  char* result = shStrDup(owner->heap, path.c_str(), owner->allocTag);
  if (text != nullptr) shPoolFree(owner->heap, text);
  return result;
}

}  // namespace

const void* gfNestNameKey(void* entry) { return static_cast<NestNameEntry*>(entry)->name; }

int16_t gfNestDepth(ReportObject* control, int16_t start) {
  int16_t depth = start;
  // The top control adds nothing: a grandchild of it gets `start` + 2.
  for (ReportObject* level = control; isMember(level); level = level->nestedLink->parent) ++depth;
  return depth;
}

int gfNestSharesAncestor(NestedRowState* registeredChild, ReportObject* parent) {
  if (registeredChild == nullptr || registeredChild->child == nullptr) return 0;
  const char* name = shownDefinition(registeredChild->child);
  if (name == nullptr) return 0;
  // The walk stops before the top control, which has no nested object to name a definition. An
  // ancestor without a name matches nothing.
  for (ReportObject* level = parent; isMember(level); level = level->nestedLink->parent) {
    const char* shown = shownDefinition(level);
    if (shown != nullptr && std::strcmp(shown, name) == 0) return 1;
  }
  return 0;
}

HashTable* gfNestNameTable(ReportObject* top, uint32_t expectedCount) {
  NestedLink* link = top->nestedLink;
  // `expectedCount` matters only in the call that creates the table; later calls return the same
  // table whatever they pass. `top` must already have a link.
  if (link->nameTable == nullptr) {
    link->nameTable = shHashCreate(gfCtlHashPrime(expectedCount), gfNestNameKey, 0, 0, top->heap, top->allocTag);
  }
  return link->nameTable;
}

int gfNestHasEarlierAtDepth(ReportObject* member) {
  if (!isMember(member)) return 0;
  const NestedLink* link = member->nestedLink;
  const NestedLink* topLink = link->top != nullptr ? link->top->nestedLink : nullptr;
  if (topLink == nullptr || topLink->nameTable == nullptr) return 0;
  const int16_t depth = gfNestDepth(member, 0);
  for (void* item = shHashFirst(topLink->nameTable); item != nullptr; item = shHashNext(topLink->nameTable)) {
    const auto* entry = static_cast<const NestNameEntry*>(item);
    // The strict comparison keeps an entry at the member's own y, such as its own, from counting
    // as earlier.
    if (entry->depth == depth && entry->y < link->y) return 1;
  }
  return 0;
}

char* gfNestObjectPath(ReportObject* control, char* text, ReportObject* owner) {
  return extendPath(control, text, owner, [](ReportObject* level) {
    const auto* object = objectAs<NestedReportObject>(level->nestedLink->object);
    return std::to_string(object != nullptr ? static_cast<unsigned>(object->number) : 0u);
  });
}

char* gfNestRowPath(ReportObject* control, char* text, ReportObject* owner) {
  return extendPath(control, text, owner, [](ReportObject* level) {
    // Row 0 is written as "1". The cast comes before the addition, so a row of -1 wraps round to
    // "0".
    return std::to_string(static_cast<unsigned long>(level->nestedLink->parentRow) + 1);
  });
}

char* gfNestStripUnderscores(char* text) {
  if (text == nullptr) return text;
  char* out = text;
  // `out` never gets ahead of `in`, so no character is overwritten before it has been read.
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != '_') *out++ = *in;
  }
  *out = '\0';
  return text;
}
