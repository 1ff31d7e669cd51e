// Writing one element of a report file: a new stream holding given bytes,
// or holding the compiled image of a report.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"

struct ReportObject;

// Makes the stream `name` of `storage` anew (replacing one of that name) and
// writes the `size` bytes of `data` into it: true when all were written.
bool rfWriteNewStream(IStorage* storage, const char* name, const void* data, uint32_t size);

// The same with the compiled image of `report` as the stream's bytes.
bool rfWriteImageStream(IStorage* storage, const char* name, ReportObject* report);
