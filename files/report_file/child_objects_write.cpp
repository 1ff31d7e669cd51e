// The child-definition writer: every nested report and drop-down child of
// the tree saved once under its number, then the lookup table.
#include "files/report_file/child_objects_write.h"

#include <cstring>
#include <initializer_list>

#include "composite/nested/nested_rows.h"
#include "files/control_calls.h"
#include "files/report_file/child_lookup.h"
#include "files/report_file/element_write.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_write.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "platform/user/windows/window.h"
#include "props/describe.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Saves child definitions by walking the live report tree depth first. For each object met,
// LiveChild finds the name and the running report, newEntry claims a number, and CompiledChild
// supplies the source and image for the two streams; the walk then descends into the live child.
// One ChildSaveContext carries the name table, the running count and the failure flag through the
// recursion. A failure does not stop the walk, so the flag decides the result at the end, after
// the lookup table is written from the names gathered.
constexpr int kBadFile = -8;
constexpr uint16_t kNameBuckets = 503;

const void* entryName(void* item) { return static_cast<ChildLookupEntry*>(item)->name; }

bool writeAll(IStream* stream, const void* data, uint32_t size) {
  ULONG written = 0;
  return stream->Write(data, size, &written) == S_OK && written == size;
}

// The definition name of a child object and its live report, which the
// walk leaves again (a nested row entered for it) when it is done.
class LiveChild {
 public:
  LiveChild(ReportObject* report, ObjectRecord* object) {
    if (auto* nested = objectAs<NestedReportObject>(object)) {
      name_ = nested->dataObject;
      if (name_ != nullptr && nested->ownerRow >= 0) {
        // The object's number counts from 1 and the row call takes it from 0, so number 3 is
        // entered as 2.
        report_ = gfEnterNestedRow(report, static_cast<int16_t>(nested->number - 1), nested->ownerRow,
                                   object->band, object);
        entered_ = report_ != nullptr;
      }
    } else if (auto* column = objectAs<ColumnObject>(object)) {
      if ((column->editStyle & EDITSTYLE_CODE_MASK) != EDITSTYLE_DDGF || column->dropDownReport == nullptr) return;
      name_ = column->dropDownReport->reportName;
      const HWND dropDown = filesControlCalls().editDropDown(report, object).window;
      if (name_ != nullptr && dropDown != 0 && IsWindow(dropDown)) report_ = filesControlCalls().reportOfWindow(dropDown);
    }
  }
  ~LiveChild() {
    // Only a row that the constructor entered is left again; the report of a drop-down was merely
    // looked up.
    if (entered_) gfLeaveNestedRow(report_);
  }
  LiveChild(const LiveChild&) = delete;
  LiveChild& operator=(const LiveChild&) = delete;

  const char* name() const { return name_; }
  ReportObject* report() const { return report_; }

 private:
  const char* name_ = nullptr;
  ReportObject* report_ = nullptr;
  bool entered_ = false;
};

// A fresh compile of a live child's current source, destroyed when it goes.
class CompiledChild {
 public:
  explicit CompiledChild(ReportObject* live) : live_(live) {
    int16_t status = 0;
    source_ = gfDescribeObject(live, "gridform.syntax", &status, nullptr, nullptr);
    if (source_ != nullptr) compiled_ = gfCompile(source_, nullptr, live->ownerContext);
  }
  ~CompiledChild() {
    // The compiled report goes with its own heap, while the source text belongs to the live
    // report's heap, so the live report must outlive this object.
    if (compiled_ != nullptr) shPoolDestroy(compiled_->heap);
    if (source_ != nullptr) shPoolFree(live_->heap, source_);
  }
  CompiledChild(const CompiledChild&) = delete;
  CompiledChild& operator=(const CompiledChild&) = delete;

  const char* source() const { return source_; }
  ReportObject* compiled() const { return compiled_; }

 private:
  ReportObject* live_;
  char* source_ = nullptr;
  ReportObject* compiled_ = nullptr;
};

// A new lookup entry for `name` numbered N + 1, or null when the name is
// already saved. A name that does not fit its field, or no memory for the
// entry, fails the save: the file would otherwise open without that child.
ChildLookupEntry* newEntry(ReportObject* report, ChildSaveContext* context, const char* name) {
  // Null without the failure flag means already saved; this also ends the recursion when a child
  // contains its own name further down.
  if (shHashFind(context->names, name) != nullptr) return nullptr;
  // A name of 41 characters still leaves room for the NUL; one of 42 does not fit.
  auto* entry = std::strlen(name) < sizeof(ChildLookupEntry::name)
                    ? static_cast<ChildLookupEntry*>(shPoolAlloc(report->heap, sizeof(ChildLookupEntry), context->tag))
                    : nullptr;
  if (entry == nullptr) {
    context->failed = true;
    return nullptr;
  }
  // The whole record goes to the file as it stands, so the bytes after the name must be zero.
  std::memset(entry, 0, sizeof(ChildLookupEntry));
  std::strncpy(entry->name, name, sizeof(entry->name) - 1);
  entry->number = ++context->count;
  if (shHashInsert(context->names, entry) != SH_HASH_STORED) {
    shPoolFree(report->heap, entry);
    // Giving the number back keeps the count equal to the records in the table, which
    // gfWriteChildLookup checks.
    --context->count;
    context->failed = true;
    return nullptr;
  }
  return entry;
}

}  // namespace

int gfSaveDW(ReportObject* report, ObjectRecord* object, void* argument) {
  auto* context = static_cast<ChildSaveContext*>(argument);
  LiveChild child(report, object);
  if (child.name() == nullptr || child.report() == nullptr) return 0;
  ChildLookupEntry* entry = newEntry(report, context, child.name());
  if (entry == nullptr) return 0;
  // Declared after child, so it is destroyed first, while the live report whose heap holds the
  // source is still entered.
  CompiledChild definition(child.report());
  char name[kElementNameSize];
  rfChildSourceName(name, entry->number);
  // A compiled report implies a source text, so strlen never gets null here.
  bool written = definition.compiled() != nullptr && rfWriteNewStream(context->childStorage, name, definition.source(),
                                  static_cast<uint32_t>(std::strlen(definition.source())));
  rfChildObjectName(name, entry->number);
  written = written && rfWriteImageStream(context->childStorage, name, definition.compiled());
  if (!written) {
    context->failed = true;
    return 0;
  }
  // The live child holds the OLE data and the rows its own children are
  // found through; its definition is the one just compiled.
  if ((child.report()->modeFlags & MODE_HAS_OLE) != 0) {
    OleStreamTarget target{context->oleStorage, entry->number};
    forEachObject(child.report(), &target, gfSaveOleObjectStream, KIND_OLE);
  }
  // Runs while child is still in scope, because its destructor leaves the row. Numbers therefore
  // follow the descent: a first child gets 1, its own child 2, the next sibling 3.
  gfSaveChildObjects(child.report(), context);
  return 0;
}

void gfSaveChildObjects(ReportObject* report, ChildSaveContext* context) {
  forEachObject(report, context, gfSaveDW, KIND_REPORT);
  forEachObject(report, context, gfSaveDW, KIND_COLUMN);
}

bool gfWriteChildLookup(ChildSaveContext* context) {
  const uint32_t count = static_cast<uint32_t>(context->count);
  bool written = writeAll(context->lookup, &count, 4);
  uint32_t listed = 0;
  for (void* item = shHashFirst(context->names); written && item != nullptr; item = shHashNext(context->names)) {
    written = writeAll(context->lookup, item, sizeof(ChildLookupEntry));
    ++listed;
  }
  // The count is written ahead of the records, so a table that yields 2 records for a count of 3
  // is a failed save.
  return written && listed == count;
}

int rfWriteChildDefinitions(IStorage* root, ReportObject* report) {
  ChildSaveContext context{};
  // A tag of its own lets the entries be freed together at the end, apart from the report's other
  // memory.
  const AllocMark tag = shPoolNewTag(report->heap);
  context.tag = tag;
  int result = kBadFile;
  if (root->OpenStorage(kOleStorage, nullptr, kWriteElementMode, nullptr, 0, &context.oleStorage) == S_OK &&
      root->CreateStorage(kChildStorage, kCreateElementMode, 0, 0, &context.childStorage) == S_OK &&
      (context.names = shHashCreate(kNameBuckets, entryName, 1, 0, report->heap, tag)) != nullptr &&
      context.childStorage->CreateStream(kChildLookupStream, kCreateElementMode, 0, 0, &context.lookup) == S_OK) {
    gfSaveChildObjects(report, &context);
    result = gfWriteChildLookup(&context) && !context.failed ? 0 : kBadFile;
  }
  if (context.lookup != nullptr) context.lookup->Release();
  for (IStorage* storage : {context.oleStorage, context.childStorage})
    if (storage != nullptr) storage->Release();
  // The table was made under this tag too, so it is destroyed before the tag's memory is freed.
  if (context.names != nullptr) shHashDestroy(context.names);
  shPoolFreeTag(report->heap, tag);
  return result;
}
