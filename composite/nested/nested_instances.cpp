// Creation and reuse of nested child instances, and their reset.
#include "composite/nested/nested_instances.h"

#include <cstring>

#include "composite/nested/nested_arguments.h"
#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_messages.h"
#include "composite/nested/nested_paths.h"
#include "composite/nested/nested_rows.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_create.h"
#include "control/window/control_style.h"
#include "data/groups/group_breaks.h"
#include "data/query/query_mode.h"
#include "data/recalculation.h"
#include "data/retrieval.h"
#include "data/row_buffers.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "expr/eval/evaluation_row.h"
#include "files/import/import.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_open.h"
#include "files/storage/storage_node.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/gdi_cache/cache_reset.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Gives a parent row its nested child, sharing one child report and window among the rows of an
// object. The row that creates the child becomes the owner: createNew loads the definition,
// creates the window and registers the state with the top report. Other rows go through reuse,
// which borrows the owner's child, fills its table for the new row and records the row buffers in
// that row's own state. States are found by row and object number, and their error flags keep
// failed work from being repeated. A reset empties the borrowing rows first and destroys the
// owner's child last.
constexpr uint16_t kNestedRetrieveNotification = 0x925;
constexpr uint8_t kTableRetrieveFlag = 0x02;

ReportObject* topOf(ReportObject* report) {
  const NestedLink* link = report->nestedLink;
  // A report without a complete link stands for itself, so the outermost report is its own top.
  return link != nullptr && link->parent != nullptr && link->top != nullptr ? link->top : report;
}

// The state of (object, row), made with its list and block when missing.
NestedRowState* ensureState(ReportObject* report, NestedReportObject* object, int32_t row) {
  BandRecord* band = object->head.band;
  // Object numbers start at 1 and index the list as number - 1, so a lower number has no place in
  // it.
  if (gfNestBandCode(report, band) == 0 || object->number < 1) return nullptr;
  NestedChildList* list = nullptr;
  gfNestedRowSlot(report, band, row, &list, 1);
  const int32_t wanted = object->number;
  // The list grows to reach this object: number 3 with a list of 1 makes room for 3, clears
  // entries 1 and 2 and uses entry 2.
  if (list == nullptr || list->count < wanted) {
    const int32_t old = list != nullptr ? list->count : 0;
    const auto size = static_cast<uint32_t>(sizeof(NestedChildList) + sizeof(NestedRowState*) * wanted);
    list = static_cast<NestedChildList*>(list == nullptr ? shPoolAlloc(report->heap, size, report->allocTag)
                                                         : shPoolRealloc(report->heap, list, size, report->allocTag));
    for (int32_t i = old; i < wanted; ++i) list->states[i] = nullptr;
    list->count = wanted;
    // Growing can move the list, so the slot has to be given the new address.
    if (gfNestSetRowSlot(report, band, row, list) == 0) return nullptr;
  }
  NestedRowState*& state = list->states[wanted - 1];
  if (state == nullptr) {
    state = static_cast<NestedRowState*>(shPoolAlloc(report->heap, sizeof(NestedRowState), report->allocTag));
    std::memset(state, 0, sizeof(NestedRowState));
    state->parentRow = row;
  }
  return state;
}

bool hasArguments(const NestedReportObject* object, const ReportObject* child) {
  return object->nestArguments != nullptr && child->table != nullptr && child->table->arguments != nullptr &&
         child->table->arguments->count > 0;
}

// One creation: who asks, for which row, and with what.
struct Creation {
  ReportObject* report;
  ReportObject* top;
  NestedReportObject* object;
  NestedRowState* state;
  int32_t row;
  bool retrieve;
  HDC dc;
  DbiBlock* transaction;
};

// Loads the rows of the creation's row into `child`: saved nested data when
// the top has some, else a retrieval when a transaction can be had.
void loadRows(Creation& c, ReportObject* child) {
  if (child->table == nullptr) return;
  if (c.top->savedNestedData != nullptr) {
    char* objectPath = gfNestObjectPath(child, nullptr, child);
    char* rowPath = c.report != c.top ? gfNestRowPath(c.report, nullptr, child) : nullptr;
    gfLoadNestedData(c.top->savedNestedData, child, objectPath, rowPath, gfNestBandCode(c.report, c.object->head.band),
                     c.row);
    return;
  }
  // The notification gives the top's parent a chance to supply a transaction, so the top's table
  // is read again afterwards. Without one nothing is retrieved.
  if (c.transaction == nullptr) {
    gfNotifyParent(c.top, kNestedRetrieveNotification);
    if (c.top->table != nullptr) c.transaction = c.top->table->transaction;
  }
  if (c.transaction == nullptr) return;
  // The transaction is lent for this retrieval and taken back below, so the child does not keep a
  // pointer to something it does not own.
  child->table->transaction = c.transaction;
  const int16_t flag = c.top->table != nullptr ? (c.top->table->flags & kTableRetrieveFlag) : 0;
  tblRetrieve(child, flag, 0);
  child->table->transaction = nullptr;
}

// Evaluates the arguments when there are some; false after a mismatch,
// which `owner` remembers so that later rows do not report it again.
bool evaluateArguments(Creation& c, ReportObject* child, NestedRowState* owner, NestArgBlock** arguments) {
  if (!hasArguments(c.object, child)) return true;
  *arguments = gfNestEvalArguments(c.report, child->table->arguments, c.object->nestArguments);
  if (*arguments != nullptr) return true;
  owner->flags |= NESTSTATE_NO_RETRIEVE;
  return false;
}

// Gives the (left, so empty) child table its own copy of every row the
// owner's state holds, with the aggregates and group breaks that follow.
// A child whose definition brought its rows shows them for every parent row.
void copyOwnerRows(ReportObject* child, const NestedRowState* owner) {
  TableRecord* table = child->table;
  // The source is the snapshot kept in the owner's state, as the child's own table no longer holds
  // those rows.
  const int32_t count = owner->primary.count;
  if (table == nullptr || count <= 0 || owner->primary.rows == nullptr) return;
  tblResizeRowArray(child, &table->primary, count);
  for (int32_t row = 0; row < count; ++row) {
    tblNewRowRecord(child, table->primary.rows, row);
    tblCopyRowValues(child, table->primary.rows, row, owner->primary.rows, row);
    table->primary.count = row + 1;
  }
  gfRefreshComputed(child);
  gfRecomputeGroups(child);
}

int reuse(Creation& c, NestedRowState* owner) {
  ReportObject* child = owner->child;
  // A nestCount above 0 means that the child is entered for some row; switching its table now
  // would disturb that use, so the request fails.
  if (child->nestedLink == nullptr || child->nestedLink->nestCount > 0) return 0;
  c.state->child = child;
  child->nestedLink->parentRow = c.row;
  NestArgBlock* arguments = nullptr;
  // Rows that came with the definition win over a retrieval. They are copied rather than shared
  // because a reset frees the rows of the borrowing states one state at a time. Without retrieve
  // nothing is filled in.
  if (c.retrieve && (owner->flags & NESTSTATE_HAD_ROWS) != 0) {
    copyOwnerRows(child, owner);
  } else if (c.retrieve && (owner->flags & NESTSTATE_NO_RETRIEVE) == 0 &&
             evaluateArguments(c, child, owner, &arguments)) {
    loadRows(c, child);
  }
  // The row buffers must be recorded in the state before the child is left, as leaving empties the
  // child's table.
  gfNestInitRowState(c.report, child, &c.object->head, c.state, 0, child->table, c.row, c.dc);
  gfLeaveNestedRow(child);
  gfNestFreeArguments(c.report, arguments);
  return 1;
}

// Refuses the creation with message `id`: the state keeps `flag`.
int refuse(Creation& c, uint16_t flag, unsigned id) {
  c.state->flags |= flag;
  gfNestWarn(c.report, id, c.object->dataObject);
  return 0;
}

ReportObject* loadDefinition(Creation& c) {
  const char* name = c.object->dataObject;
  if (name == nullptr) return nullptr;
  ReportObject* child = c.top->childSource != nullptr ? gfLoadChildObject(c.top, name) : nullptr;
  if (child == nullptr && c.report->libraries != nullptr) {
    child = gfCreateObjectFromLibrary(c.report->libraries, c.report->libraryCount, name, c.top->ownerContext);
  }
  return child;
}

bool recursionFound(Creation& c, int16_t depth) {
  const char* name = c.object->dataObject;
  HashTable* names = c.top->nestedLink->nameTable;
  auto* entry = names != nullptr && name != nullptr ? static_cast<NestNameEntry*>(shHashFind(names, name)) : nullptr;
  // The depth limit also ends chains whose reports all have different names, which the name table
  // cannot detect.
  if (depth > kNestMaxDepth) return true;
  // The same name at the same depth is a sibling, not a loop: an entry of depth 1 is ignored at
  // depth 1 but counts at depth 2, provided its state shares an ancestor with the asking report.
  return entry != nullptr && entry->depth < depth && gfNestSharesAncestor(entry->state, c.report) != 0;
}

// A union or nested select cannot take the criteria its columns ask the
// user for, so such a child is never retrieved.
bool asksCriteriaOfCompoundSelect(const TableRecord* table) {
  return table != nullptr && table->slotCount > 0 && (table->columns[0].flags & TCFLAG_CRITERIA_DIALOG) != 0 &&
         gfQuerySelectIsCompound(table->selectText) != 0;
}

// Puts the child into query mode, imports the criteria as its query rows
// and leaves query mode; false when query mode cannot be entered.
bool applyCriteria(ReportObject* child, const char* criteria) {
  char* failed = gfModify(child->window, "gridform.querymode=yes");
  if (failed != nullptr) {
    gfModFreeResult(child->window, failed);
    return false;
  }
  ImportRequest request{criteria, IMPORT_STRING, 1, 0, 1, 0x7fff, 1};
  importData(child, &request);
  if (char* result = gfModify(child->window, "gridform.querymode=no")) gfModFreeResult(child->window, result);
  return true;
}

NestNameEntry* registerName(Creation& c, int16_t depth) {
  const char* name = c.object->dataObject;
  if (name == nullptr) return nullptr;
  const int32_t rows = c.report->table->primary.count;
  HashTable* names = gfNestNameTable(c.top, static_cast<uint32_t>(rows > 0 ? rows : 1));
  // The first entry for a name stays. The null result tells createNew not to write its y into an
  // entry made for another state.
  if (shHashFind(names, name) != nullptr) return nullptr;
  // Entry and name come from the top's heap, because forget() frees them there and the table
  // belongs to the top.
  auto* entry = static_cast<NestNameEntry*>(shPoolAlloc(c.top->heap, sizeof(NestNameEntry), c.top->allocTag));
  *entry = NestNameEntry{c.state, shStrDup(c.top->heap, name, c.top->allocTag), depth, 0};
  shHashInsert(names, entry);
  return entry;
}

int createNew(Creation& c) {
  // Set before anything can fail, so that this row is the owner even after an error: later rows
  // then find its error flags and give up without loading the definition again.
  c.object->ownerRow = c.row;
  const int16_t depth = static_cast<int16_t>(gfNestDepth(c.report, 0) + 1);
  if (recursionFound(c, depth)) {
    // The flag on the top link makes gfCreateNestedInstance refuse further creations anywhere
    // under this top, so the message is not repeated for later rows.
    c.top->nestedLink->flags |= NESTLINK_RECURSION;
    gfNestWarn(c.report, GF_MSG_NEST_RECURSION, c.object->dataObject);
    return 0;
  }
  ReportObject* child = loadDefinition(c);
  if (child == nullptr) return refuse(c, NESTSTATE_LOAD_FAILED, GF_MSG_NEST_LOAD);
  if (child->processing == PROCESSING_RICH_TEXT) {
    // No window exists yet, so the object is destroyed directly; the exits after the window is
    // made use DestroyWindow.
    gfCtlDestroyObject(child);
    return refuse(c, NESTSTATE_REFUSED, GF_MSG_NEST_RICH_TEXT);
  }
  auto* link = static_cast<NestedLink*>(shPoolAlloc(child->heap, sizeof(NestedLink), child->allocTag));
  std::memset(link, 0, sizeof(NestedLink));
  link->parentRow = c.row;
  link->top = c.top;
  link->parent = c.report;
  link->object = &c.object->head;
  // Row 0 is a valid parent row, so the zeroed link needs -1 to say that none is being worked on.
  link->currentParentRow = -1;
  child->nestedLink = link;
  // The window procedure tells a nested child by its parent link, so the
  // link is complete before the window exists.
  if (gfCreateControlWindow("ztgfg60", nullptr, WS_POPUP | WS_BORDER | GFCS_NESTED_INSTANCE, 0, 0, 0, 0, 0, 0, 0,
                            child) == 0) {
    return refuse(c, NESTSTATE_LOAD_FAILED, GF_MSG_NEST_LOAD);
  }
  TableRecord* childTable = child->table;
  if (asksCriteriaOfCompoundSelect(childTable)) {
    c.state->flags |= NESTSTATE_NO_CRITERIA;
    gfNestWarn(c.report, GF_MSG_NEST_CRITERIA, c.object->dataObject);
    DestroyWindow(child->window);
    return 0;
  }
  const bool criteria = c.retrieve && c.object->criteria != nullptr && c.object->criteria[0] != '\0' &&
                        childTable != nullptr && childTable->primary.count == 0;
  if (criteria && !applyCriteria(child, c.object->criteria)) {
    c.state->flags |= NESTSTATE_NO_CRITERIA;
    gfNestWarn(c.report, GF_MSG_NEST_CRITERIA, c.object->dataObject);
    DestroyWindow(child->window);
    return 0;
  }
  // The name is registered after the exits that destroy the child, so the table gets no entry for
  // a child that is gone.
  NestNameEntry* registered = registerName(c, depth);
  NestArgBlock* arguments = nullptr;
  if (c.retrieve && childTable != nullptr) {
    if (childTable->primary.count > 0) {
      // Rows present before any retrieval came with the definition; reuse() tests this flag to
      // copy them instead of loading.
      c.state->flags |= NESTSTATE_HAD_ROWS;
    } else if (hasArguments(c.object, child) && child->processing == PROCESSING_CROSSTAB &&
               c.report->processing != PROCESSING_COMPOSITE) {
      gfNestInitRowState(c.report, child, &c.object->head, c.state, 0, childTable, c.row, c.dc);
      gfLeaveNestedRow(child);
      c.state->child = child;
      return refuse(c, NESTSTATE_REFUSED, GF_MSG_NEST_CROSSTAB);
    } else if (evaluateArguments(c, child, c.state, &arguments) && (c.state->flags & NESTSTATE_NO_RETRIEVE) == 0) {
      loadRows(c, child);
    }
  }
  gfNestInitRowState(c.report, child, &c.object->head, c.state, 1, childTable, c.row, c.dc);
  if (registered != nullptr) registered->y = c.state->y;
  c.state->child = child;
  NestedLink* topLink = c.top->nestedLink;
  // The list holds states that created a child. Rows that reuse one are not added, so a shared
  // child is listed once.
  if (topLink->childList == nullptr) topLink->childList = shListCreate(c.top->heap, c.top->allocTag);
  shListAppend(topLink->childList, c.state);
  gfLeaveNestedRow(child);
  gfNestFreeArguments(c.report, arguments);
  return 1;
}

// Takes `state` out of the top's child list and name table.
void forget(ReportObject* report, NestedRowState* state) {
  NestedLink* topLink = topOf(report)->nestedLink;
  if (topLink == nullptr) return;
  if (ShList* list = topLink->childList) {
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
      if (item == state) {
        shListRemoveCurrent(list);
        break;
      }
    }
  }
  if (HashTable* names = topLink->nameTable) {
    for (void* item = shHashFirst(names); item != nullptr; item = shHashNext(names)) {
      auto* entry = static_cast<NestNameEntry*>(item);
      if (entry->state != state) continue;
      // The lookup makes this entry the current one for the removal. It reads the name, so name
      // and entry are freed afterwards.
      shHashLookup(names, entry->name);
      shHashRemoveCurrent(names);
      ReportObject* top = topOf(report);
      shPoolFree(top->heap, entry->name);
      shPoolFree(top->heap, entry);
      break;
    }
  }
}

// Takes the state at `index` out of row `row`'s list of `band`: later
// entries move down, and an empty list goes with its slot.
void removeState(ReportObject* report, BandRecord* band, int32_t row, int32_t index) {
  NestedChildList* list = nullptr;
  if (!gfNestedRowSlot(report, band, row, &list, 0) || index >= list->count) return;
  shPoolFree(report->heap, list->states[index]);
  for (int32_t i = index; i + 1 < list->count; ++i) list->states[i] = list->states[i + 1];
  --list->count;
  if (list->count > 0) return;
  // The slot is cleared along with the freed list, or the row would keep a pointer to it.
  shPoolFree(report->heap, list);
  gfNestSetRowSlot(report, band, row, nullptr);
}

void emptyState(NestedRowState* state, ObjectRecord* object, int32_t parentRow, uint16_t flags) {
  // Pointers are dropped, not freed: the caller must have released rows and child before.
  std::memset(state, 0, sizeof(NestedRowState));
  state->object = object;
  state->parentRow = parentRow;
  state->flags = flags;
}

}  // namespace

int gfCreateNestedInstance(ReportObject* report, ObjectRecord* objectRecord, int32_t row, int retrieve, HDC dc) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  TableRecord* table = report->table;
  if (object == nullptr || table == nullptr || table->primary.rows == nullptr || row < 0 ||
      row >= table->primary.count) {
    return 0;
  }
  ReportObject* top = topOf(report);
  NestedLink* topLink = top->nestedLink;
  if (topLink == nullptr || report->nestedLink == nullptr || (topLink->flags & NESTLINK_RECURSION) != 0) return 0;
  if (retrieve != 0 && (topLink->flags & NESTLINK_NO_RETRIEVAL) != 0) return 0;
  NestedRowState* state = ensureState(report, object, row);
  if (state == nullptr) return 0;
  if (state->child != nullptr) return 1;
  // Flagged errors stay until a reset clears the state, so a failing row is not tried again at
  // every call.
  if ((state->flags & NESTSTATE_ERRORS) != 0) return 0;
  state->object = objectRecord;
  state->bandCode = gfNestBandCode(report, object->head.band);

  Creation c{report, top, object, state, row, retrieve != 0, dc,
             retrieve != 0 && top->table != nullptr ? top->table->transaction : nullptr};
  NestedLink* link = report->nestedLink;
  // Kept on the stack because creation can happen while another parent row is current; the
  // caller's row comes back on the way out.
  const int32_t savedParentRow = link->currentParentRow;
  link->currentParentRow = row;
  // Argument expressions read report->evalRow, so it must name this row before reuse() or
  // createNew() runs.
  EvaluationRow evalRow(report, row);
  // -1 means undecided. With owner row 0 and a request for row 3, an error in row 0 gives 0, a
  // child there gives the result of reuse(), and a missing child leads to createNew(), which makes
  // row 3 the owner.
  int result = -1;
  if (object->ownerRow >= 0 && object->ownerRow < table->primary.count && object->ownerRow != row) {
    NestedRowState* owner = gfNestRowState(report, static_cast<int16_t>(object->number - 1), object->ownerRow,
                                           object->head.band);
    if (owner != nullptr && (owner->flags & NESTSTATE_ERRORS) != 0) result = 0;
    if (result < 0 && owner != nullptr && owner->child != nullptr) result = reuse(c, owner);
  }
  if (result < 0) result = createNew(c);
  link->currentParentRow = savedParentRow;
  return result;
}

void gfNestInitRowState(ReportObject* report, ReportObject* child, ObjectRecord* object, NestedRowState* state,
                        int isNew, TableRecord* childTable, int32_t row, HDC dc) {
  NestedLink* link = child->nestedLink;
  // A count of 1 marks the child as entered, so the calls in this file follow up with
  // gfLeaveNestedRow.
  link->nestCount = 1;
  link->parentRow = row;
  gfNestPlaceChild(report, child, object, state, row, dc);
  if (isNew != 0) {
    const ReportObject* top = link->top != nullptr ? link->top : report;
    child->previewZoom = top->previewZoom;
    child->zoom = top->zoom;
    // Printing is taken when a page is painted: the top's layout measures
    // as printed while it runs, which is no state of its own to hand down.
    child->stateFlags = (child->stateFlags & ~STATE_PRINT_PREVIEW) | (top->stateFlags & STATE_PRINT_PREVIEW);
    if ((top->stateFlags & STATE_PRINT_PREVIEW) != 0) gfNestAdoptPreviewLayout(child);
    // A child came with its top's content, from wherever that came.
    child->untrustedContent = top->untrustedContent;
  }
  link->x = state->x;
  if (childTable == nullptr) return;
  // This copies the buffer's count and row pointer, not the rows, so state and table refer to the
  // same rows until the child is left.
  state->primary = childTable->primary;
  state->parentRow = row;
  state->object = object;
  if ((link->flags & NESTLINK_OWN_BUFFERS) == 0) {
    state->deleted = childTable->deleted;
    state->filtered = childTable->filtered;
  }
}

void gfNestResetChildCache(ReportObject* report, ObjectRecord* objectRecord) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  if (object == nullptr) return;
  NestedRowState* state =
      gfNestRowState(report, static_cast<int16_t>(object->number - 1), object->ownerRow, object->head.band);
  if (state != nullptr && state->child != nullptr) gfPaintFreeGdiCache(state->child, 0);
}

void gfObjResetNestedInstances(ReportObject* report, ObjectRecord* objectRecord, int remove) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  TableRecord* table = report->table;
  if (object == nullptr || (report->modeFlags & MODE_HAS_NESTED) == 0 || report->nestedLink == nullptr ||
      table == nullptr) {
    return;
  }
  const auto index = static_cast<int16_t>(object->number - 1);
  BandRecord* band = object->head.band;
  const int32_t ownerRow = object->ownerRow;
  NestedRowState* owner = gfNestRowState(report, index, ownerRow, band);
  if (band == report->detail) {
    for (int32_t row = 0; row < table->primary.count; ++row) {
      NestedRowState* state = gfNestRowState(report, index, row, band);
      // The owner is left for last: these rows use its child, which must still exist when
      // gfEnterNestedRow is called for them.
      if (state == nullptr || state == owner) continue;
      if (ReportObject* child = gfEnterNestedRow(report, index, row, band, objectRecord)) {
        // The child is entered, so its table holds this row's buffers and the free releases that
        // row's data alone.
        if (child->table->owningWindow == 0 && child->table->primary.count > 0) tblFreeAllRows(child, 0);
        gfLeaveNestedRow(child);
      }
      if (remove != 0) {
        removeState(report, band, row, index);
      } else {
        emptyState(state, objectRecord, row, 0);
      }
    }
  }
  if (owner == nullptr) return;
  // Must run while the state's address is still valid to compare, before removeState frees it; a
  // leftover entry would point to freed memory.
  forget(report, owner);
  if (owner->child != nullptr && owner->child->window != 0 && IsWindow(owner->child->window)) {
    DestroyWindow(owner->child->window);
  }
  if (remove != 0) {
    removeState(report, band, ownerRow, index);
  } else {
    // NESTSTATE_NO_RETRIEVE makes a later creation for this row skip loadRows; the other rows'
    // states are emptied without it.
    emptyState(owner, objectRecord, ownerRow, NESTSTATE_NO_RETRIEVE);
  }
}
