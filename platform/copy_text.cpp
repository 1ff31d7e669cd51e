// The bounded text copy.
#include "platform/copy_text.h"

#include <algorithm>
#include <cstring>

// Clamping to size - 1 leaves room for the NUL: "abcdef" into 4 bytes gives "abc", returning 3.
size_t copyTextToBuffer(const std::string& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t count = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return count;
}
