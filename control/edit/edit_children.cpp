// The slot table's life: sharing, making the edit and drop-down windows of a
// slot, releasing a slot when its last column lets go of it, and tearing all
// of them down with the control.
#include "control/edit/edit_children.h"

#include <cstring>

#include "composite/code_table.h"
#include "composite/ddgf_lookup.h"
#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/static_window.h"
#include "control/edit/child_styles.h"
#include "control/edit/edit_colors.h"
#include "control/edit/edit_lists.h"
#include "control/edit/edit_proc.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "control/edit_text/accept_text.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "expr/eval/attribute_eval.h"
#include "files/report_file/report_file_open.h"
#include "format/edit_mask/control/mask_control.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Keeps a table of edit slots, each with an edit window, an optional drop-down, a background brush
// and a use count. A column refers to its slot by index, and so do the edits' window ids and
// properties, so a freed entry is blanked in place and never moved. Creating goes from an optional
// release of the old slot through a search for an equal one to sharing it or building a new one.
// Appending can move the entries in memory, so slots are looked up again by index after windows
// are made.
constexpr DWORD kEditHeapSize = 256;

bool nestedMember(const ReportObject* report) {
  return gfPropIsNestedChild(report) != 0 || report->processing == PROCESSING_COMPOSITE;
}

// Cells of a drop-down child control or a nested member are never edited.
bool editsNothing(const ReportObject* report) {
  // Such reports still get slot entries for their columns; buildSlot just stops before making
  // windows.
  return (report->windowStyle & GFCS_DROPDOWN_CHILD) != 0 || nestedMember(report) ||
         report->processing == PROCESSING_LABEL;
}

// A stored handle can outlast its window, for instance when the window went with its parent.
void destroyIfWindow(HWND window) {
  if (window != 0 && IsWindow(window)) DestroyWindow(window);
}

// A pool copy of the text of `slot`'s edit, or null without one.
char* savedEditText(ReportObject* report, const EditSlot& slot) {
  if (slot.edit == 0 || !IsWindow(slot.edit)) return nullptr;
  if (gfEditStyleCode(slot.styleFlags) == EDITSTYLE_EDITMASK && slot.edit == report->editWindow) {
    return gfEditGetText(report);
  }
  // One byte more than the length holds the closing zero. The caller owns the copy and gives it
  // back to the report's pool.
  const int length = GetWindowTextLength(slot.edit);
  auto* text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length) + 1, report->allocTag));
  GetWindowText(slot.edit, text, length + 1);
  return text;
}

// Compares table column ids rather than objects, because two column objects can show the same
// table column.
bool sameTableColumn(ReportObject* report, const ColumnObject* column) {
  const ColumnObject* current = gfEditCurrentColumn(report);
  return current != nullptr && current->columnId == column->columnId;
}

// Lets `column` go of its slot; the last column to go empties it. Returns
// the edit's text to carry into the column's next edit (a pool piece), or
// null; a drop-down child report of a drop-down child column is kept in
// `keptChild` for the column's next slot.
char* releaseSlot(ReportObject* report, ColumnObject* column, HWND* keptChild) {
  // The slot and the current column are read before the index is cleared, since the index is the
  // way to the slot.
  EditSlot* slot = gfEditSlotAt(report, gfColumnSlotIndex(column));
  const bool current = gfEditCurrentColumn(report) == column;
  gfColumnSetSlotIndex(column, -1);
  if (slot == nullptr || slot->useCount <= 0) return nullptr;
  // Other columns still use the windows, so nothing is destroyed. Their text is copied only when
  // this column is the current one; otherwise it is not this column's text.
  if (--slot->useCount > 0) return current ? savedEditText(report, *slot) : nullptr;
  // Has to come before the edit is destroyed below.
  char* text = savedEditText(report, *slot);
  if (slot->brush != 0) DeleteObject(slot->brush);
  // Compares what the slot was built as with what the column is now. A column that has changed to
  // another edit style has no use for the child report, which is then destroyed with the slot.
  const bool keepsChild = gfEditStyleCode(slot->styleFlags) == EDITSTYLE_DDGF &&
                          gfEditStyleCode(column->editStyle) == EDITSTYLE_DDGF && slot->dropDown != 0;
  // From here the caller owns the window. The slot is blanked below, so no entry still refers to
  // it.
  if (keepsChild) {
    *keptChild = slot->dropDown;
  } else {
    destroyIfWindow(slot->dropDown);
  }
  destroyIfWindow(slot->edit);
  *slot = EditSlot{};
  // These windows belong to the report as a whole, yet they go whenever a slot is emptied.
  destroyIfWindow(report->queryEdit);
  destroyIfWindow(report->queryField);
  destroyIfWindow(report->listWindow);
  report->queryEdit = report->queryField = report->listWindow = 0;
  // The edit window may be the one just destroyed, so the report must not go on pointing at it.
  if (sameTableColumn(report, column)) {
    report->editWindow = 0;
    report->currentEditSlot = -1;
  }
  return text;
}

// Drop-downs and masks are left out because their windows hold things of one column, such as its
// code table, child report or mask, and the key does not compare those.
bool sharesSlots(uint32_t flags) {
  const uint32_t code = gfEditStyleCode(flags);
  return code == EDITSTYLE_EDIT || code == EDITSTYLE_CHECKBOX || code == EDITSTYLE_RADIOBUTTONS;
}

// What must be equal for two columns to use the same edit window. The colour belongs here because
// the slot owns one background brush for all its columns.
struct SlotKey {
  DWORD style;
  DWORD exStyle;
  uint32_t flags;
  COLORREF color;
};

bool matches(const EditSlot& slot, const SlotKey& key) {
  // The use count comes first so that a blanked entry is not taken for a live one.
  return slot.useCount > 0 && slot.windowStyle == key.style && slot.exStyle == key.exStyle &&
         slot.styleFlags == key.flags && slot.color == key.color;
}

// The first used entry equal to `key` (sharing styles only), else -1; the
// first free entry in `firstFree`.
int16_t findSlot(ReportObject* report, const SlotKey& key, int16_t* firstFree) {
  *firstFree = -1;
  for (int16_t index = 0; index < gfEditSlotCount(report); ++index) {
    const EditSlot& slot = report->editSlots->entries[index];
    // With use counts 2, 0, 1, 0 the first free entry is 1. When a match is found, this may not
    // have been set yet, and the caller does not look at it.
    if (slot.useCount == 0 && *firstFree < 0) *firstFree = index;
    if (sharesSlots(key.flags) && matches(slot, key)) return index;
  }
  return -1;
}

// A new zeroed entry at the end of the table; its index.
int16_t appendSlot(ReportObject* report) {
  if (report->editSlots == nullptr) {
    void* table = shPoolAlloc(report->heap, sizeof(EditSlotTable), report->allocTag);
    // The zeroes matter: a count of 0 and null entries are what the growth step below starts from.
    std::memset(table, 0, sizeof(EditSlotTable));
    report->editSlots = static_cast<EditSlotTable*>(table);
  }
  EditSlotTable* table = report->editSlots;
  // Grows by one entry at a time: with a count of 3 it asks for room for 4 and returns index 3.
  const auto bytes = static_cast<uint32_t>(sizeof(EditSlot)) * static_cast<uint32_t>(table->count + 1);
  // Reallocation can move the entries, so an EditSlot pointer taken before this call must not be
  // used after it.
  void* grown = table->entries == nullptr ? shPoolAlloc(report->heap, bytes, report->allocTag)
                                          : shPoolRealloc(report->heap, table->entries, bytes, report->allocTag);
  table->entries = static_cast<EditSlot*>(grown);
  table->entries[table->count] = EditSlot{};
  return table->count++;
}

const TableColumn* tableColumnOf(const ReportObject* report, const ColumnObject* column) {
  const TableRecord* table = report->table;
  // Valid ids run from 1 to slotCount - 1; entry 0 is never handed out.
  if (table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return nullptr;
  return &table->columns[column->columnId];
}

HWND createMaskEdit(ReportObject* report, ColumnObject* column, const EditChildStyle& style, int16_t index,
                    const char* text) {
  const TableColumn* definition = tableColumnOf(report, column);
  const EditStyleEditMask* mask = column->editMask;
  uint16_t flags = 0;
  if ((column->editStyle & EDITFLAG_MASK_AUTOSKIP) != 0) flags |= EM_CREATE_AUTO_SKIP;
  if ((column->editStyle & EDITFLAG_MASK_SPIN) != 0) flags |= EM_CREATE_SPIN;
  if ((column->editStyle & EDITFLAG_MASK_CODETABLE) != 0) flags |= EM_CREATE_CODE_TABLE_MODE;
  // The structure is on the stack, so the pointer given to CreateWindow is good only until this
  // function returns.
  EditMaskCreateParams params{report->heap,
                              report->allocTag,
                              0,
                              mask != nullptr ? gfEvalString(report, mask->mask) : nullptr,
                              gfEditMaskKind(definition != nullptr ? definition->type : 0),
                              text,
                              mask != nullptr ? mask->spinRange : nullptr,
                              static_cast<uint16_t>(mask != nullptr ? mask->spinIncrement : 0),
                              definition != nullptr ? definition->values : nullptr,
                              flags};
  // The block's handle is passed as the window's instance. It is freed here only when no window
  // was made to use it.
  const HGLOBAL heap = GlobalAlloc(GMEM_SHARE | GHND, kEditHeapSize);
  // Made with no size and without WS_VISIBLE, so nothing shows until the edit is placed.
  HWND edit = CreateWindow(style.className, text, style.style, 0, 0, 0, 0, report->window,
                           static_cast<HMENU>(index + kEditIdBase), heap, &params);
  if (edit == 0 && heap != 0) GlobalFree(heap);
  return edit;
}

HWND createEdit(ReportObject* report, ColumnObject* column, const EditChildStyle& style, int16_t index,
                const char* text) {
  const auto id = static_cast<HMENU>(index + kEditIdBase);
  // Each class expects something else as creation data: the static child the report, the mask edit
  // its parameter block, a plain edit nothing.
  if (std::strcmp(style.className, kStaticClass) == 0) {
    return CreateWindow(style.className, text, style.style, 0, 0, 0, 0, report->window, id, gfCtlInstance(), report);
  }
  if (std::strcmp(style.className, EM_EDIT_CLASS) == 0) return createMaskEdit(report, column, style, index, text);
  const HGLOBAL heap = GlobalAlloc(GMEM_SHARE | GHND, kEditHeapSize);
  // The extended style is applied only on this path, the one that right-to-left typing edits of
  // drop-downs take.
  HWND edit = CreateWindowEx(style.exStyle, style.className, text, style.style, 0, 0, 0, 0, report->window, id, heap,
                             nullptr);
  if (edit == 0 && heap != 0) GlobalFree(heap);
  return edit;
}

void subclass(EditSlot* slot, int16_t index) {
  // Property and old procedure are stored before the procedure is replaced, so GFWINPROCEDIT can
  // find both from its first message on.
  SetProp(slot->edit, kEditSlotProperty, static_cast<HANDLE>(index));
  slot->savedProc = reinterpret_cast<WNDPROC>(GetWindowLong(slot->edit, GWL_WNDPROC));
  SetWindowLong(slot->edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(GFWINPROCEDIT));
}

// Only the static child understands being told its drop-down and direction;
// a typing edit would read the same numbers as its own selection and
// formatting messages.
void tellStaticEdit(HWND edit, HWND dropDown, LPARAM isChildReport, bool rightToLeft) {
  if (edit == 0 || !gfEditIsStatic(edit)) return;
  SendMessage(edit, GFST_SETLIST, dropDown, isChildReport);
  SendMessage(edit, GFST_SETALIGN, 0, rightToLeft ? 1 : 0);
}

void createList(ReportObject* report, ColumnObject* column, const EditChildStyle& style, int16_t index,
                bool rightToLeft) {
  HWND list = CreateWindowEx(style.dropDownExStyle, kListBoxClass, "", style.dropDownStyle, 0, 0, 0, 0,
                             report->window, 0, gfCtlInstance(), report);
  // Looked up after the window is made, because creation runs window procedures and a pointer
  // would not survive if the table grew meanwhile.
  EditSlot* slot = gfEditSlotAt(report, index);
  slot->dropDown = list;
  if (list == 0) return;
  SetProp(list, kEditSlotProperty, static_cast<HANDLE>(index));
  // The list holds this column's code table, which is why another column cannot share the slot.
  gfEditFillList(report, gfCodeTableOf(report, column->columnId), list, 0);
  tellStaticEdit(slot->edit, list, 0, rightToLeft);
}

// The report a drop-down child column shows, or null: none when an
// ancestor already drops it down, else from the report file the control
// came from, else from its libraries.
ReportObject* childReport(ReportObject* report, const char* name) {
  if (name == nullptr) return nullptr;
  const HWND parent = GetParent(report->window);
  // Without this check a report that drops itself down, directly or through others, would go on
  // creating children without end.
  if (parent != 0 && SendMessage(parent, GFM_ISDDGFANCESTOR, 0, reinterpret_cast<LPARAM>(name)) != 0) return nullptr;
  ReportObject* child = report->childSource != nullptr
                            ? gfLoadChildObject(report, name)
                            : gfCreateObjectFromLibrary(report->libraries, report->libraryCount, name,
                                                        report->ownerContext);
  if (child != nullptr) {
    child->dropDownDefinition = shStrDup(child->heap, name, child->allocTag);
    // The child came with its owner's content, from wherever that came.
    child->untrustedContent = report->untrustedContent;
  }
  return child;
}

// The slot's drop-down child report: `keptChild` when the column had one,
// else a new control for the report the column names.
void createChildReport(ReportObject* report, ColumnObject* column, const EditChildStyle& style, int16_t index,
                       bool rightToLeft, HWND* keptChild) {
  const EditStyleDropDownReport* definition = column->dropDownReport;
  // Ownership passes to the slot. The caller's handle is zeroed so that gfCreateEditChildren does
  // not destroy the window at its end.
  HWND window = *keptChild;
  *keptChild = 0;
  // A kept child may have been destroyed in the meantime, in which case a new one is made.
  if (window == 0 || !IsWindow(window)) {
    ReportObject* child = childReport(report, definition != nullptr ? definition->reportName : nullptr);
    window = child != nullptr ? gfCreateControlWindow(kControlClass, "", style.dropDownStyle | kChildControlBits, 0,
                                                      0, 0, 0, report->window, 0, 0, child)
                              : 0;
  }
  EditSlot* slot = gfEditSlotAt(report, index);
  slot->dropDown = window;
  // Set for a kept child too, since the column's definition may have changed.
  slot->dropDownWidth = definition != nullptr ? definition->percentWidth : int16_t{0};
  if (window == 0) return;
  // Under the same property name a list or an edit holds its slot index, but a child report holds
  // the window of the control that owns it. Code reading the property must know which kind of
  // window it has.
  SetProp(window, kEditSlotProperty, report->window);
  SetProp(window, kDropDownColumnProperty, static_cast<HANDLE>(column->columnId));
  tellStaticEdit(slot->edit, window, 1, rightToLeft);
}

// Fills the new entry `index` and makes its windows.
void buildSlot(ReportObject* report, ColumnObject* column, const SlotKey& key, const EditChildStyle& style,
               int16_t index, const char* text, HWND* keptChild) {
  EditSlot* slot = gfEditSlotAt(report, index);
  *slot = EditSlot{};
  slot->windowStyle = key.style;
  slot->exStyle = key.exStyle;
  slot->styleFlags = key.flags;
  slot->color = key.color;
  slot->useCount = 1;
  // Drop-down children and nested members get no brush. Label reports do get one, although they
  // make no windows either.
  slot->brush = (report->windowStyle & GFCS_DROPDOWN_CHILD) != 0 || nestedMember(report)
                    ? HBRUSH{0}
                    : gfEditBackBrush(report, column);
  // Set before the early return, so that a check box column or a report that edits nothing still
  // has a slot with a use count.
  gfColumnSetSlotIndex(column, index);
  if (style.className == nullptr || editsNothing(report)) return;
  HWND edit = createEdit(report, column, style, index, text != nullptr ? text : "");
  // Taken again for the same reason as in createList: making the edit may have moved the entries.
  slot = gfEditSlotAt(report, index);
  slot->edit = edit;
  if (edit != 0) subclass(slot, index);
  const bool rightToLeft = (column->head.flags & OBJFLAG_RIGHTTOLEFT) != 0;
  const uint32_t code = gfEditStyleCode(key.flags);
  if (code == EDITSTYLE_DDLB) createList(report, column, style, index, rightToLeft);
  if (code == EDITSTYLE_DDGF) createChildReport(report, column, style, index, rightToLeft, keptChild);
}

}  // namespace

// Returns 0 for an object that is not a column, else 1, even when no window could be made. With
// `recreate` 0 a column that has a slot is left alone. Otherwise its slot is released first, and
// the text and a child report it may have are carried over to the next one.
int16_t gfCreateEditChildren(ReportObject* report, ObjectRecord* object, int16_t recreate) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return 0;
  char* text = nullptr;
  HWND keptChild = 0;
  if (recreate != 0) {
    // Released before the search below, so an entry this column was the last to use can be taken
    // again at once.
    text = releaseSlot(report, column, &keptChild);
  } else if (gfEditSlotOf(report, object) != nullptr) {
    return 1;
  }
  const uint32_t flags = gfEditColumnFlags(report, column);
  const bool rightToLeft = (object->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  const EditChildStyle style = gfEditChildStyle(flags, gfEvalInteger(report, column->alignment), rightToLeft);
  const SlotKey key{style.style, style.exStyle, flags, gfEditBackColor(report, column)};
  int16_t firstFree = -1;
  const int16_t shared = findSlot(report, key, &firstFree);
  if (shared >= 0) {
    EditSlot* slot = gfEditSlotAt(report, shared);
    ++slot->useCount;
    gfColumnSetSlotIndex(column, shared);
    // The shared edit may hold another column's text, so the saved text goes in only when this
    // column is the current one.
    if (text != nullptr && slot->edit != 0 && gfEditCurrentColumn(report) == column) SetWindowText(slot->edit, text);
  } else {
    // With entry 1 free, a new drop-down column is appended when `recreate` is 0 and takes entry 1
    // when it is not. Sharing styles take a free entry in both cases. appendSlot runs only when
    // its result is needed, so the table does not grow for nothing.
    const bool takeFree = firstFree >= 0 && (sharesSlots(flags) || recreate != 0);
    buildSlot(report, column, key, style, takeFree ? firstFree : appendSlot(report), text, &keptChild);
  }
  // Does nothing once createChildReport has taken the window. It is still set when, for example,
  // buildSlot returned before making windows, and would then have no owner.
  destroyIfWindow(keptChild);
  // The count includes blanked entries, so this holds for the table's first slot and for later
  // calls while it has just one.
  if (gfEditSlotCount(report) == 1) {
    report->editWindow = 0;
    report->currentEditSlot = -1;
  }
  // Freed only now, since both the window creation and SetWindowText above read it.
  if (text != nullptr) shPoolFree(report->heap, text);
  return 1;
}

void gfEditCreateAllChildren(ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr || table->displayColumns == nullptr) return;
  for (int16_t index = 0; index < table->displayColumnCount; ++index) {
    // Passing 0 makes a repeated call harmless for columns that already have a slot; their use
    // counts do not rise.
    gfCreateEditChildren(report, table->displayColumns[index], 0);
  }
}

// Entries are blanked whatever their use count. The entry array and the columns' slot indexes
// stay, and a later releaseSlot for such a column finds a use count of 0 and only clears the
// index.
void gfEditDestroyChildren(ReportObject* report) {
  for (int16_t index = 0; index < gfEditSlotCount(report); ++index) {
    EditSlot& slot = report->editSlots->entries[index];
    if (slot.brush != 0) DeleteObject(slot.brush);
    destroyIfWindow(slot.dropDown);
    destroyIfWindow(slot.edit);
    slot = EditSlot{};
  }
  report->editWindow = 0;
  report->currentEditSlot = -1;
}
