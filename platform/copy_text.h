// Handing text back to a caller's buffer the way Windows functions do:
// as much as fits with its terminating NUL.
#pragma once

#include <cstddef>
#include <string>

// Copies at most size-1 characters of `text` and a NUL into `buffer` and
// returns the count copied; with no buffer or a size of 0 nothing is
// written and 0 returned.
size_t copyTextToBuffer(const std::string& text, char* buffer, size_t size);
