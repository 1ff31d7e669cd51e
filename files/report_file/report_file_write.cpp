// The report-file writers: each opens the file, adds its elements and
// releases it; the same element writers fill a storage the caller gives.
// Save-As of a report file runs them through kReportFileWriters.
#include "files/report_file/report_file_write.h"

#include <cstring>

#include "data/change_blob/row_set_lists.h"
#include "files/control_calls.h"
#include "files/object_image/image_writer.h"
#include "files/report_file/child_objects_write.h"
#include "files/report_file/element_write.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_write.h"
#include "files/save_as/report_file_save.h"
#include "files/storage/storage_roots.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "props/describe.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int kBadArgument = -5;
// The rfSave functions return -5 before any file is opened and -8 for whatever fails afterwards;
// gfSaveFile and gfSaveStorageImage instead return 1 for success and 0 for failure.
constexpr int kBadFile = -8;
constexpr char kRowSetStream[] = "RSM";

// An open report file: released (and so written back) when it goes; commit
// writes it back first and tells whether that worked.
class OpenFile {
 public:
  // A failed open leaves root() null. Users must test it before calling commit, which uses the
  // pointer unchecked.
  explicit OpenFile(const char* fileName) {
    if (stgOpenAny(fileName, nullptr, kWriteElementMode, nullptr, 0, &root_) != S_OK) root_ = nullptr;
  }
  ~OpenFile() {
    if (root_ != nullptr) root_->Release();
  }
  // Copying is forbidden because two holders of one pointer would each release it.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  IStorage* root() const { return root_; }
  bool commit() { return root_->Commit(0) == S_OK; }

 private:
  IStorage* root_ = nullptr;
};

// A storage opened or made in another, released when it goes.
class SubStorage {
 public:
  // With `create`, STGM_CREATE in the mode replaces an element of that name; without it the
  // storage must already exist. Either failure shows as a null get().
  SubStorage(IStorage* in, const char* name, bool create) {
    const HRESULT result = create ? in->CreateStorage(name, kCreateElementMode, 0, 0, &storage_)
                                  : in->OpenStorage(name, nullptr, kWriteElementMode, nullptr, 0, &storage_);
    if (result != S_OK) storage_ = nullptr;
  }
  ~SubStorage() {
    if (storage_ != nullptr) storage_->Release();
  }
  SubStorage(const SubStorage&) = delete;
  SubStorage& operator=(const SubStorage&) = delete;
  IStorage* get() const { return storage_; }

 private:
  IStorage* storage_ = nullptr;
};

bool hasOleObjects(const ReportObject* report) { return (report->modeFlags & MODE_HAS_OLE) != 0; }

// The walk passes a single untyped argument, so the storage and the child number travel together
// in an OleStreamTarget, which gfSaveOleObjectStream casts back.
void writeOleObjects(ReportObject* report, IStorage* oleStorage, int32_t childNumber) {
  OleStreamTarget target{oleStorage, childNumber};
  forEachObject(report, &target, gfSaveOleObjectStream, KIND_OLE);
}

// Needs a report with a table, which both callers check first. "neststg" is made before the rows
// are written because gfWriteRowData receives it together with the stream.
int writeReportData(IStorage* root, ReportObject* report) {
  SubStorage nested(root, kNestedStorage, true);
  IStream* data = nullptr;
  if (nested.get() == nullptr || root->CreateStream(kDataStream, kCreateElementMode, 0, 0, &data) != S_OK) return kBadFile;
  const int result =
      gfWriteRowData(data, nested.get(), report, report->table->primary.rows, report->table->primary.count, nullptr);
  data->Release();
  return result;
}

bool usable(const char* fileName, const ReportObject* report) {
  return fileName != nullptr && report != nullptr && gfModelIsReport(report);
}

}  // namespace

// The entries are matched by position, so their order must follow the members of
// ReportFileWriters.
const ReportFileWriters kReportFileWriters = {gfSaveFile, gfSaveOleObjects, gfSaveObjects, gfSaveReportData};

// The source goes first and a failure there stops the image from being written. Nothing is
// committed here; that is left to whoever holds the storage.
int gfSaveStorageImage(IStorage* storage, const char* sourceText, ReportObject* compiledReport) {
  if (storage == nullptr || sourceText == nullptr || compiledReport == nullptr) return 0;
  if (!rfWriteNewStream(storage, kSourceStream, sourceText, static_cast<uint32_t>(std::strlen(sourceText)))) return 0;
  return rfWriteImageStream(storage, kObjectStream, compiledReport) ? 1 : 0;
}

int gfSaveFile(const char* fileName, const char* sourceText, ReportObject* compiledReport) {
  if (fileName == nullptr || sourceText == nullptr || compiledReport == nullptr) return 0;
  IStorage* root = nullptr;
  if (stgCreateFlat(fileName, kCreateElementMode, 0, &root) != S_OK) return 0;
  bool written = false;
  {
    // The "olestg" made here stays empty, but it has to exist: rfSaveOleObjects opens it without
    // creating it and returns -8 when it is missing. The inner block releases it before the root
    // is committed.
    SubStorage ole(root, kOleStorage, true);
    written = ole.get() != nullptr && gfSaveStorageImage(root, sourceText, compiledReport) == 1;
  }
  // Commit stands on the left of && so that it runs even after a failed element; the result is
  // still 0 in that case.
  written = root->Commit(0) == S_OK && written;
  root->Release();
  return written ? 1 : 0;
}

int rfSaveOleObjects(const char* fileName, ReportObject* report) {
  if (!usable(fileName, report)) return kBadArgument;
  OpenFile file(fileName);
  if (file.root() == nullptr) return kBadFile;
  {
    SubStorage ole(file.root(), kOleStorage, false);
    if (ole.get() == nullptr) return kBadFile;
    // A report without OLE objects writes no streams, yet the file is still committed and 0
    // returned.
    if (hasOleObjects(report)) writeOleObjects(report, ole.get(), -1);
  }
  return file.commit() ? 0 : kBadFile;
}

int rfSaveObjects(const char* fileName, ReportObject* report) {
  if (!usable(fileName, report)) return kBadArgument;
  OpenFile file(fileName);
  if (file.root() == nullptr) return kBadFile;
  // A failure returns without commit; the OpenFile destructor then releases the root.
  if (rfWriteChildDefinitions(file.root(), report) != 0) return kBadFile;
  return file.commit() ? 0 : kBadFile;
}

int rfSaveReportData(const char* fileName, ReportObject* report) {
  // The table is checked here because writeReportData reads its primary rows without a test of its
  // own.
  if (!usable(fileName, report) || report->table == nullptr) return kBadArgument;
  OpenFile file(fileName);
  if (file.root() == nullptr) return kBadFile;
  if (writeReportData(file.root(), report) != 0) return kBadFile;
  return file.commit() ? 0 : kBadFile;
}

int gfSaveOleObjects(const char* fileName, HWND window) {
  return rfSaveOleObjects(fileName, filesControlCalls().reportOfWindow(window));
}
int gfSaveObjects(const char* fileName, HWND window) { return rfSaveObjects(fileName, filesControlCalls().reportOfWindow(window)); }
int gfSaveReportData(const char* fileName, HWND window) {
  return rfSaveReportData(fileName, filesControlCalls().reportOfWindow(window));
}

// Called once per OLE object by the walk in writeOleObjects. It returns 0 whether the object was
// written, skipped or its stream failed, so a failed write does not reach the save's result.
int gfSaveOleObjectStream(ReportObject*, ObjectRecord* object, void* argument) {
  const auto* ole = objectAs<OleObject>(object);
  const auto* target = static_cast<const OleStreamTarget*>(argument);
  // No OLE site here ever holds an object made from content, so an object
  // with a site has nothing to save; one without writes its saved data.
  if (ole == nullptr || target == nullptr || ole->instance != nullptr || ole->savedData == nullptr) return 0;
  uint32_t length = 0;
  // The saved data begins with its own 32-bit length, which does not count those four bytes: a
  // length of 10 means 14 bytes are written. gfLoadOleObjectStream reads the same form, a length
  // and then that many bytes.
  std::memcpy(&length, ole->savedData, 4);
  char name[kElementNameSize];
  rfOleStreamName(name, static_cast<uint32_t>(ole->binaryIndex), target->childNumber);
  rfWriteNewStream(target->storage, name, ole->savedData, length + 4);
  return 0;
}

// Fills a storage the caller owns, in the order source and image, OLE data, child definitions,
// rows, row-set lists. The root is neither committed nor released here.
int gfSaveFullState(ReportObject* report, IStorage* storage) {
  if (report == nullptr || storage == nullptr || !gfModelIsReport(report) || report->table == nullptr)
    return kBadArgument;
  int16_t status = 0;
  char* source = gfDescribeObject(report, "gridform.syntax", &status, nullptr, nullptr);
  if (source == nullptr) return kBadFile;
  // The stored image comes from a fresh compile of the described syntax and not from the live
  // report, so "source" and "object" hold the same definition.
  ReportObject* compiled = gfCompile(source, nullptr, report->ownerContext);
  bool written = compiled != nullptr && gfSaveStorageImage(storage, source, compiled) == 1;
  // The text came from the report's heap and goes back only now, after both the compile and the
  // "source" stream have used it. The compiled copy has its own heap and is destroyed whole.
  shPoolFree(report->heap, source);
  if (compiled != nullptr) shPoolDestroy(compiled->heap);
  {
    SubStorage ole(storage, kOleStorage, true);
    // The OLE part is attempted even after an earlier failure, but `written` stays false. The
    // steps after it are skipped through the && chains.
    written = ole.get() != nullptr && written;
    if (ole.get() != nullptr && hasOleObjects(report)) writeOleObjects(report, ole.get(), -1);
  }
  written = written && rfWriteChildDefinitions(storage, report) == 0;
  written = written && writeReportData(storage, report) == 0;
  IStream* rowSets = nullptr;
  if (written && storage->CreateStream(kRowSetStream, kCreateElementMode, 0, 0, &rowSets) == S_OK) {
    written = SAVEROWSETLISTS(report, rowSets, ROWSET_SAVE_STREAM) == 1;
    rowSets->Release();
  } else {
    // Reached when an earlier step failed or when the stream could not be made; both end in -8.
    written = false;
  }
  return written ? 0 : kBadFile;
}

int gfSaveLibrary(ReportObject* report, const char* libraryName, const char* entryName) {
  if (report == nullptr || libraryName == nullptr || entryName == nullptr) return 0;
  ImageWriter writer;
  // The image is built completely in memory before the library is named, and the result of
  // gfWriteLibraryImage is passed on unchanged.
  gfBuildObjectImage(&writer, report);
  return gfWriteLibraryImage(&writer, libraryName, entryName);
}

namespace {

// Copies element `name` of `from` into `to` in place of one of that name:
// true when done or when `from` has no such element.
bool copyElement(IStorage* from, IStorage* to, const char* name) {
  // The kind of element is found by trying: first as a stream, then as a storage. If neither
  // opens, the element counts as absent and the copy as done.
  IStream* stream = nullptr;
  if (from->OpenStream(name, nullptr, kReadElementMode, 0, &stream) == S_OK) {
    IStream* copy = nullptr;
    bool copied = to->CreateStream(name, kCreateElementMode, 0, 0, &copy) == S_OK;
    if (copied) {
      ULARGE_INTEGER all{};
      // The largest possible count makes CopyTo run to the end of the stream, so its size need not
      // be asked for.
      all.QuadPart = ~0ULL;
      copied = stream->CopyTo(copy, all, nullptr, nullptr) == S_OK;
      copy->Release();
    }
    stream->Release();
    return copied;
  }
  IStorage* storage = nullptr;
  if (from->OpenStorage(name, nullptr, kReadElementMode, nullptr, 0, &storage) != S_OK) return true;
  SubStorage copy(to, name, true);
  // With no exclusions given, CopyTo takes over everything inside the storage, nested elements
  // included.
  const bool copied = copy.get() != nullptr && storage->CopyTo(0, nullptr, nullptr, copy.get()) == S_OK;
  storage->Release();
  return copied;
}

}  // namespace

int gfCopyReportElements(const char* fromFile, const char* toFile) {
  if (fromFile == nullptr || toFile == nullptr) return kBadArgument;
  IStorage* from = nullptr;
  if (stgOpenAny(fromFile, nullptr, kReadFileMode, nullptr, 0, &from) != S_OK) return kBadFile;
  // The target must already exist as a report file. Only rows, nested rows, OLE data and child
  // definitions are copied, so it keeps its own "source" and "object".
  OpenFile to(toFile);
  bool copied = to.root() != nullptr;
  for (const char* name : {kDataStream, kNestedStorage, kOleStorage, kChildStorage})
    copied = copied && copyElement(from, to.root(), name);
  from->Release();
  // Commit runs only when all four elements were copied or absent; the first failure also skips
  // the elements after it.
  return copied && to.commit() ? 0 : kBadFile;
}

// "sales.lib(orders)" gives library "sales.lib" and entry "orders.gfo". A missing ")" takes the
// rest of the name as the entry, and text after ")" is ignored. A null name, no "(", nothing
// before it or an empty entry returns false with both outputs untouched.
bool gfSplitLibraryEntry(const char* name, std::string* library, std::string* entry) {
  const char* open = name != nullptr ? std::strchr(name, '(') : nullptr;
  if (open == nullptr || open == name) return false;
  const char* close = std::strchr(open + 1, ')');
  const std::size_t length = close != nullptr ? static_cast<std::size_t>(close - open - 1) : std::strlen(open + 1);
  if (length == 0) return false;
  library->assign(name, open);
  entry->assign(open + 1, length);
  *entry += ".gfo";
  return true;
}
