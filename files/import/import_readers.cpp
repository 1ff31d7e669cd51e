// The file readers of import by extension: tab-separated text, CSV and
// dBASE II and III tables.
#include "files/import/import_readers.h"

#include <cstring>

#include "files/import/dbase_reader.h"
#include "files/import/text_reader.h"
#include "platform/kernel/ansi_text.h"

namespace {

struct ExtensionReader {
  const char* extension;
  ImportReader reader;
};

// Tab text and CSV share their row, field and end routines and differ only in the begin routine.
constexpr ExtensionReader kReaders[] = {
    {"txt", {gfImportTextNextRow, gfImportTextGetItem, gfImportTabFileBegin, gfImportFileEnd}},
    {"csv", {gfImportTextNextRow, gfImportTextGetItem, gfImportCsvFileBegin, gfImportFileEnd}},
    {"dbf", {gfImportDbaseNextRow, gfImportDbaseGetItem, gfImportDbaseBegin, gfImportDbaseEnd}},
};

}  // namespace

const ImportReader* gfImportFileReader(const char* path) {
  if (path == nullptr) return nullptr;
  const char* name = path;
  // Only the last path part is searched for a dot: "dir.txt/rows" leaves "rows", which has no
  // extension.
  for (const char* at = path; *at != '\0'; ++at)
    if (*at == '/' || *at == '\\' || *at == ':') name = at + 1;
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) return nullptr;
  // The whole extension must match, so "rows." compares an empty text and finds nothing. The
  // result points into the constant table and must not be freed.
  for (const ExtensionReader& entry : kReaders)
    if (lstrcmpi(dot + 1, entry.extension) == 0) return &entry.reader;
  return nullptr;
}
