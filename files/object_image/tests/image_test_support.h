// Image tests: the names of the report corpus, an image made from a report
// and its byte-swapped form, and the memory stream images are written into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/tests/memory_stream.h"

struct ImageWriter;
struct ReportObject;

// The file names of the report sources under testdata/reports/.
std::vector<std::string> corpusReportNames();

// The image of `report` as gfWriteObjectImage writes it.
std::vector<uint8_t> imageOf(ReportObject* report);

// `image`, written by `writer`, as a machine of the other byte order writes
// it: every number of every block reversed by its kind, and the container's
// count and lengths.
std::vector<uint8_t> swappedImage(const ImageWriter& writer, std::vector<uint8_t> image);
