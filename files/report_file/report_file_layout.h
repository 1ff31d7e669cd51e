// The layout of a portable report file: the names of its streams and
// storages, the builders of the numbered and row-stream names, and the modes
// the readers open them with.
#pragma once

#include <cstdint>

#include "platform/ole/ole_types.h"

// Elements of the root.
inline constexpr char kSourceStream[] = "source";
inline constexpr char kObjectStream[] = "object";
inline constexpr char kDataStream[] = "data";
inline constexpr char kOleStorage[] = "olestg";
inline constexpr char kChildStorage[] = "gfstg";
inline constexpr char kNestedStorage[] = "neststg";
// The child-definition table inside "gfstg".
inline constexpr char kChildLookupStream[] = "gflookup";

// Open modes: streams and storages read-only and exclusive, files read-only
// with writing denied to others; for the writers, elements and files opened
// for writing and elements made anew, each exclusive.
inline constexpr DWORD kReadElementMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
inline constexpr DWORD kReadFileMode = STGM_READ | STGM_SHARE_DENY_WRITE;
inline constexpr DWORD kWriteElementMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
inline constexpr DWORD kCreateElementMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;

// Room for any element name the readers build or accept, NUL included.
inline constexpr int kElementNameSize = 100;

// "source_N" and "object_N" of child definition N; "source" alone for
// N = -1. `out` holds kElementNameSize bytes.
void rfChildSourceName(char* out, int32_t number);
void rfChildObjectName(char* out, int32_t number);

// "ole_%d" of an ole object of the report, "ole_%d_%d" (low, then high 16
// bits) of one of a child definition (childNumber not -1).
void rfOleStreamName(char* out, uint32_t oleNumber, int32_t childNumber);

// The "datanest_" name of a nested child's rows: parent row (1-based) and
// band code, then "_" and each of the object and row paths that is given.
// False when the name would not fit.
bool rfNestedDataName(char* out, int32_t parentRow, int16_t bandCode, const char* objectPath, const char* rowPath);

// The same with "crossnest_": the stream of a nested crosstab child's source
// rows in its crosstab data file.
bool rfCrossNestName(char* out, int32_t parentRow, int16_t bandCode, const char* objectPath, const char* rowPath);

// The "dataddgf_" name of a drop-down child's rows: nesting depth, column
// number and column identifier, then "_" and the row path when given.
// False when the name would not fit.
bool rfDropDownDataName(char* out, int16_t depth, int16_t columnNumber, int32_t columnId, const char* rowPath);

// `name` with every "_" after its eighth character removed, the other name
// under which some files keep a row stream. False when it would not fit.
bool rfStrippedStreamName(char* out, const char* name);
