// Whole files held in a report's pool as file blocks ({32-bit byte count,
// bytes}), as the change blob and the report-file writer carry the data of
// blob and OLE items; and the temporary files those items live in.
#pragma once

#include <cstdint>

struct ReportObject;

struct FileBlock {
  uint32_t length;
  uint8_t bytes[];
};

// The whole file at `path` as a new block in the report's heap (the caller
// frees it with shPoolFree), or null when the file cannot be opened, is empty
// or cannot be read completely.
FileBlock* gfModelReadFileBlock(const ReportObject* report, const char* path);

// Creates (or empties) the file at `path` and writes `length` bytes into it:
// 1 when every byte was written, else 0.
int gfModelWriteFileBlock(const ReportObject* report, const char* path, const void* bytes, uint32_t length);

// A new temporary file made by the system with the prefix "ZTGF", its path
// copied into the report's heap; null when no file could be made.
char* gfModelTempFileName(const ReportObject* report);

// Deletes the file at `path`: 0, or -1 when it cannot be deleted.
int gfModelRemoveFile(const ReportObject* report, const char* path);
