// The bytes of one stream of a report file, for tests that compare or cut
// what a file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every byte of stream `name` in the root of `file`; empty when the file or
// the stream cannot be opened.
std::vector<uint8_t> fileStreamBytes(const std::string& file, const char* name);
