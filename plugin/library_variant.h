// What tells the three plug-in libraries apart. They share the host's code;
// each library links exactly one definition of npLibraryVariant (and of
// npLibInit, npLibExit and its resources) from plugin/libraries/.
#pragma once

#include <cstddef>
#include <cstdint>

// An export and the ordinal the library's definition gives it. The loader
// here binds by name only; the table keeps the ordinals the libraries are
// known by.
struct NpExportOrdinal {
  const char* name;
  uint16_t ordinal;
};

// The entries of the library's version block a browser reads: the MIME types
// it handles, their file extensions and the file-open filter texts, several
// values separated by "|", one per MIME type in the same order.
struct NpLibraryDescription {
  const char* moduleName;
  const char* mimeType;
  const char* fileExtents;
  const char* fileOpenName;
  const NpExportOrdinal* exports;
  std::size_t exportCount;
};

struct NpLibraryVariant {
  unsigned messageBase;        // added to the host's message ids
  uint32_t contextFlag;        // the boolean of field 2 of the service objects
  bool marksSession;           // writes NP_SESSION_MARK_VALUE into the session after the start
};

constexpr int32_t NP_SESSION_MARK_VALUE = -65;

const NpLibraryVariant& npLibraryVariant();

extern "C" {
// The library's description, exported by name for the browser.
const NpLibraryDescription* npLibraryDescription();
}
