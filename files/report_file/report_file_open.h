// Building report objects from portable report files: from a file, from an
// open storage, and the child definitions saved in the file a report came
// from.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"

struct OwnerContext;
struct ReportObject;

// The report of the report file `fileName` (flat or compound), or null. The
// file must hold an "object" stream; the report is its compiled image, or
// compiled from "source" when that image cannot be read. Its ole objects
// get their saved data from "olestg" (gfLoadOleObjectStream). A report with
// a "gfstg" storage remembers the file, to build its children later, even
// when "olestg" is missing.
ReportObject* gfOpenReportFile(const char* fileName, OwnerContext* ownerContext);

// The same from an open storage, which is neither opened nor released here.
ReportObject* gfLoadObjectFromStorage(IStorage* storage, OwnerContext* ownerContext);

// The report stored as entry `objectName` of the first of the `count`
// `libraries` that holds it (see gfReadLibraryImage), or null. The report
// keeps a copy of the list, names as given: only the library cache's keys
// are lower-cased, as names differing in case are different files here.
ReportObject* gfCreateObjectFromLibrary(const char* const* libraries, int16_t count, const char* objectName,
                                        OwnerContext* ownerContext);

// Gives `report` a copy of `libraries` in its pool: the names up to `count`
// or the first null, as given, then a null entry. The same list becomes the
// report's program-library list when one of the names is a program file
// (".exe" or ".dll"), else that list is null. The list the report had is
// left alone. False when the pool refuses a piece.
bool gfReportCopyLibraryList(ReportObject* report, const char* const* libraries, int16_t count);

// Compiles the stream "source" (number -1) or "source_N" of `storage`; null
// when it is missing, cannot be read or does not compile.
ReportObject* gfCompileSourceStream(IStorage* storage, OwnerContext* ownerContext, int32_t number);

// The child definition `name` saved in the file `report` came from, or null:
// the report has no file, the name is not in the file's "gflookup", or its
// "object_N" is missing or "source_N" does not compile. Reuses the file and
// "gfstg" a load holds open; otherwise opens and releases them here. The
// lookup table is read once and kept.
ReportObject* gfLoadChildObject(ReportObject* report, const char* name);
