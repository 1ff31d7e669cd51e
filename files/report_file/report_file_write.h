// Writing a portable report file: the writers that each open the file by
// name, add their elements and release it (which writes the whole flat file
// back), the OLE object streams, and the writers that fill a storage the
// caller gives or a library entry. The layout is the one the readers of
// report_file_open.h and report_data_load.h read.
#pragma once

#include <cstdint>
#include <string>

#include "files/save_as/report_file_save.h"
#include "platform/ole/ole_interfaces.h"
#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// Makes the flat file `fileName` anew with the storage "olestg" and the
// streams "source" (`sourceText` without its NUL) and "object" (the
// compiled image of `compiledReport`). 1 when all of it was written, else 0
// (every failure alike, so that no failure reads as success).
int gfSaveFile(const char* fileName, const char* sourceText, ReportObject* compiledReport);

// Writes the saved data of the report's ole objects into "olestg" of the
// existing file: 0; -5 for a null name or no live control; -8 when the file
// or "olestg" cannot be opened or the file cannot be written back.
int gfSaveOleObjects(const char* fileName, HWND window);

// Writes the definitions of the control's child reports (nested reports and
// drop-down child reports, at any depth, each once) into "gfstg" with its
// "gflookup" table: 0; -5; -8 when the file, "olestg", "gfstg" or "gflookup"
// cannot be opened or made, the table cannot be written, or the file cannot
// be written back.
int gfSaveObjects(const char* fileName, HWND window);

// Writes the control's primary rows into "data" and its children's rows
// into "neststg": 0; -5; -8 when the file cannot be opened, "data" or
// "neststg" cannot be made, the rows cannot be written or the file cannot be
// written back.
int gfSaveReportData(const char* fileName, HWND window);

// The four writers that Save-As runs to write a report file.
extern const ReportFileWriters kReportFileWriters;

// The same three for a report held directly.
int rfSaveOleObjects(const char* fileName, ReportObject* report);
int rfSaveObjects(const char* fileName, ReportObject* report);
int rfSaveReportData(const char* fileName, ReportObject* report);

// The pair an ole object walk writes with: the storage ("olestg") and the
// child-definition number (-1 for the report's own objects).
struct OleStreamTarget {
  IStorage* storage;
  int32_t childNumber;
};

// Object walk callback over ole objects: writes the object's saved data
// (32-bit length and bytes) into its "ole_" stream of the target
// (`argument`, an OleStreamTarget*). An object with an OLE site writes what
// the site holds, and nothing when the site holds no object. Always 0, so
// the walk goes on; streams that cannot be made are skipped.
int gfSaveOleObjectStream(ReportObject* report, ObjectRecord* object, void* argument);

// Writes "source" and "object" of `compiledReport` into `storage`: 1, or 0
// when either could not be written.
int gfSaveStorageImage(IStorage* storage, const char* sourceText, ReportObject* compiledReport);

// Writes the whole state of `report` into `storage`: "source" (its current
// definition) and "object", the rows into "data" and "neststg", the OLE
// objects into "olestg", the child definitions into "gfstg", and its
// row-set lists into the stream "RSM". 0, -5 for no report or storage, -8
// when any element could not be written.
int gfSaveFullState(ReportObject* report, IStorage* storage);

// Writes the compiled image of `report` into entry `entryName` of the
// existing library file `libraryName`: 1, or 0 when it could not be written.
int gfSaveLibrary(ReportObject* report, const char* libraryName, const char* entryName);

// Copies the saved rows and children of one report file into another: the
// elements "data", "neststg", "olestg" and "gfstg" of `fromFile` replace
// those of `toFile`, which must exist; an element `fromFile` lacks is left
// alone. 0, -5 for a null name, -8 when a file cannot be opened or an
// element cannot be copied.
int gfCopyReportElements(const char* fromFile, const char* toFile);

// Splits "library(entry)" into the library part and the entry name, to
// which the compiled-object extension ".gfo" is appended; the entry ends at
// the first ")" or at the end. False (nothing written) without a "(" or
// with an empty library or entry.
bool gfSplitLibraryEntry(const char* name, std::string* library, std::string* entry);
