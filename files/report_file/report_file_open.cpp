// Report objects from report files: the "object"/"source" rule, the owner
// context, and the file and lookup table kept for the children.
#include "files/report_file/report_file_open.h"

#include <cctype>
#include <cstring>
#include <string>

#include "files/object_image/image_reader.h"
#include "files/owner_context.h"
#include "files/report_file/child_lookup.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_layout.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/kernel/ansi_text.h"
#include "platform/ole/task_allocator.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Releases an interface pointer when it is set and clears it.
template <typename Interface>
void releaseInto(Interface*& held) {
  // Clearing the pointer matters as much as the release: gfLoadChildObject takes a null
  // childStorage to mean that no load holds the file open.
  if (held != nullptr) held->Release();
  held = nullptr;
}

IStream* openStream(IStorage* storage, const char* name) {
  IStream* stream = nullptr;
  // Any result but S_OK counts as a missing stream. A stream that is returned carries a reference
  // the caller must release.
  if (storage->OpenStream(name, nullptr, kReadElementMode, 0, &stream) != S_OK) return nullptr;
  return stream;
}

IStorage* openStorage(IStorage* storage, const char* name) {
  IStorage* child = nullptr;
  if (storage->OpenStorage(name, nullptr, kReadElementMode, nullptr, 0, &child) != S_OK) return nullptr;
  return child;
}

// The message-box flag is only ever set here, so a flag the report already carries stays when the
// owner does not ask for it.
void adoptOwner(ReportObject* report, OwnerContext* ownerContext) {
  report->ownerContext = ownerContext;
  if (ownerContext != nullptr && ownerContext->noMessageBoxes != 0) report->modeFlags |= MODE_NO_MESSAGE_BOXES;
}

// A report from "object_N" (or "object" for -1): the stream must exist; the
// report is its compiled image, or, when the image cannot be read (another
// version, or none written), the matching source compiled.
ReportObject* objectOrSource(IStorage* storage, OwnerContext* ownerContext, int32_t number) {
  char name[kElementNameSize];
  if (number == -1) std::strcpy(name, kObjectStream);
  else rfChildObjectName(name, number);
  IStream* object = openStream(storage, name);
  // A missing "object" stream ends the attempt even when a source exists; the source replaces only
  // an image that is present but cannot be read.
  if (object == nullptr) return nullptr;
  ReportObject* report = gfLoadImageStream(object, ownerContext);
  object->Release();
  if (report == nullptr) report = gfCompileSourceStream(storage, ownerContext, number);
  if (report != nullptr) adoptOwner(report, ownerContext);
  return report;
}

ChildObjectSource* childSourceOf(ReportObject* report) {
  if (report->childSource == nullptr) {
    void* piece = shPoolAlloc(report->heap, sizeof(ChildObjectSource), report->allocTag);
    if (piece == nullptr) return nullptr;
    // Zeroing makes fileName, lookup, root and childStorage start as null, which is how
    // rememberChildren and gfLoadChildObject tell what is still to be filled in.
    std::memset(piece, 0, sizeof(ChildObjectSource));
    report->childSource = static_cast<ChildObjectSource*>(piece);
  }
  return report->childSource;
}

char* copyIntoPool(ReportObject* report, const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// Remembers the file of `root` and its child table, when it has "gfstg".
void rememberChildren(ReportObject* report, IStorage* root) {
  IStorage* children = openStorage(root, kChildStorage);
  if (children == nullptr) return;
  ChildObjectSource* source = childSourceOf(report);
  // A file name already remembered is kept, so a report stays tied to the first file recorded for
  // its children.
  if (source != nullptr && source->fileName == nullptr) {
    STATSTG record{};
    // STATFLAG_DEFAULT asks for the name too. Stat allocates that string for the caller, so it is
    // copied into the report's pool and then given back to the task allocator.
    if (root->Stat(&record, STATFLAG_DEFAULT) == S_OK && record.pwcsName != nullptr) {
      source->fileName = copyIntoPool(report, record.pwcsName);
      taskAllocatorFree(record.pwcsName);
    }
  }
  if (source != nullptr) {
    IStream* lookup = openStream(children, kChildLookupStream);
    if (lookup != nullptr) {
      HashTable* table = gfReadChildLookup(lookup, report->heap, report->allocTag);
      // An unreadable table leaves the field as it was; when that is null, gfLoadChildObject reads
      // the table again on first use.
      if (table != nullptr) source->lookup = table;
      lookup->Release();
    }
  }
  children->Release();
}

// The search is case-sensitive, so the name must be lower-cased first, as gfReportCopyLibraryList
// does.
bool namesProgram(const char* lowerName) {
  return std::strstr(lowerName, ".exe") != nullptr || std::strstr(lowerName, ".dll") != nullptr;
}

}  // namespace

bool gfReportCopyLibraryList(ReportObject* report, const char* const* libraries, int16_t count) {
  int16_t kept = 0;
  while (kept < count && libraries[kept] != nullptr) ++kept;
  // One more slot than names, for the closing null: {"A.DLL", "b.lib", null} with count 3 keeps 2
  // names and allocates 3 pointers.
  const auto size = static_cast<uint32_t>(sizeof(char*) * (static_cast<size_t>(kept) + 1));
  auto** list = static_cast<char**>(shPoolAlloc(report->heap, size, report->allocTag));
  if (list == nullptr) return false;
  bool program = false;
  for (int16_t i = 0; i < kept; ++i) {
    // Lower-cased, as every list of library names is: the platform's file
    // look-up finds the file whatever its spelling on disk.
    list[i] = copyIntoPool(report, libraries[i]);
    if (list[i] == nullptr) return false;
    AnsiLower(list[i]);
    program = program || namesProgram(list[i]);
  }
  list[kept] = nullptr;
  // The report's fields change only after every piece was allocated, so a refused piece leaves its
  // former list in place. programLibraries points at the same array and not at a second copy.
  report->libraries = list;
  report->libraryCount = kept;
  report->programLibraries = program ? list : nullptr;
  return true;
}

ReportObject* gfCreateObjectFromLibrary(const char* const* libraries, int16_t count, const char* objectName,
                                        OwnerContext* ownerContext) {
  if (libraries == nullptr || count <= 0 || objectName == nullptr) return nullptr;
  ReportObject* report = gfLoadImageLibrary(libraries, count, objectName, ownerContext);
  if (report == nullptr) return nullptr;
  adoptOwner(report, ownerContext);
  if (!gfReportCopyLibraryList(report, libraries, count)) {
    // The report lives in its own heap, so destroying the heap disposes of the report and of any
    // names already copied.
    shPoolDestroy(report->heap);
    return nullptr;
  }
  return report;
}

ReportObject* gfCompileSourceStream(IStorage* storage, OwnerContext* ownerContext, int32_t number) {
  char name[kElementNameSize];
  rfChildSourceName(name, number);
  IStream* stream = openStream(storage, name);
  if (stream == nullptr) return nullptr;
  STATSTG record{};
  ReportObject* report = nullptr;
  // The limit keeps size + 1, the room for the text and its NUL, within 32 bits: 0xFFFFFFFE still
  // gives 0xFFFFFFFF, while 0xFFFFFFFF would wrap to 0.
  if (stream->Stat(&record, STATFLAG_NONAME) == S_OK && record.cbSize.QuadPart < 0xFFFFFFFFu) {
    const auto size = static_cast<uint32_t>(record.cbSize.QuadPart);
    PoolHeap* scratch = shPoolCreate(0);
    auto* text = scratch != nullptr ? static_cast<char*>(shPoolAlloc(scratch, size + 1, 0)) : nullptr;
    ULONG got = 0;
    // A short read counts as a failure, so a truncated source is never handed to the compiler.
    if (text != nullptr && stream->Read(text, size, &got) == S_OK && got == size) {
      text[size] = '\0';
      report = gfCompile(text, nullptr, ownerContext);
    }
    // The text lives only in the scratch pool and goes with it here, whether or not the compile
    // succeeded.
    if (scratch != nullptr) shPoolDestroy(scratch);
  }
  stream->Release();
  return report;
}

// The report must exist before its OLE data and child table can be attached. Neither of those two
// steps reports a result, so a file lacking them still yields the report.
ReportObject* gfLoadObjectFromStorage(IStorage* storage, OwnerContext* ownerContext) {
  if (storage == nullptr) return nullptr;
  ReportObject* report = objectOrSource(storage, ownerContext, -1);
  if (report == nullptr) return nullptr;
  rfLoadOleObjects(report, storage, -1);
  rememberChildren(report, storage);
  return report;
}

ReportObject* gfOpenReportFile(const char* fileName, OwnerContext* ownerContext) {
  IStorage* root = nullptr;
  if (fileName == nullptr || stgOpenAny(fileName, nullptr, kReadFileMode, nullptr, 0, &root) != S_OK) return nullptr;
  ReportObject* report = gfLoadObjectFromStorage(root, ownerContext);
  // The report keeps no hold on the storage. It remembers at most the file name, through which
  // gfLoadChildObject opens the file again.
  root->Release();
  return report;
}

ReportObject* gfLoadChildObject(ReportObject* report, const char* name) {
  if (report == nullptr || name == nullptr) return nullptr;
  ChildObjectSource* source = report->childSource;
  if (source == nullptr || source->fileName == nullptr) return nullptr;
  // With the table already known, an unlisted name is refused before the file is opened.
  if (source->lookup != nullptr && shHashFind(source->lookup, name) == nullptr) return nullptr;
  // Remembers who opened the file: storages that a running load shares through the source are used
  // but left open, and only those opened by this call are released at its end.
  const bool opensHere = source->childStorage == nullptr;
  if (opensHere) {
    if (stgOpenAny(source->fileName, nullptr, kReadFileMode, nullptr, 0, &source->root) != S_OK) {
      source->root = nullptr;
      return nullptr;
    }
    source->childStorage = openStorage(source->root, kChildStorage);
  }
  ReportObject* child = nullptr;
  if (source->childStorage != nullptr) {
    if (source->lookup == nullptr) {
      IStream* lookup = openStream(source->childStorage, kChildLookupStream);
      if (lookup != nullptr) {
        // The table comes from the parent report's pool, so it outlives this call and later
        // children need not read it again.
        source->lookup = gfReadChildLookup(lookup, report->heap, report->allocTag);
        lookup->Release();
      }
    }
    auto* entry = source->lookup != nullptr ? static_cast<ChildLookupEntry*>(shHashFind(source->lookup, name)) : nullptr;
    if (entry != nullptr) child = objectOrSource(source->childStorage, report->ownerContext, entry->number);
    // "olestg" sits beside "gfstg" in the root, hence the root is passed here and not
    // childStorage. The entry number selects the two-part "ole_%d_%d" names.
    if (child != nullptr) rfLoadOleObjects(child, source->root, entry->number);
  }
  if (opensHere) {
    // The inner storage is released before the root it was opened from.
    releaseInto(source->childStorage);
    releaseInto(source->root);
  }
  return child;
}
