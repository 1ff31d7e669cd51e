// Keys for names that may be numbers.
#include "platform/user/windows/resource_name.h"

#include <cstdint>

// Turns a name pointer into a key that can be compared. A pointer value up to 0xFFFF counts as a
// number, so that test must come before the pointer is read as text.
bool isNumericName(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

WORD numericName(LPCSTR name) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(name)); }

std::string upperCased(const std::string& text) {
  std::string result = text;
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string nameKey(LPCSTR name) {
  if (name == nullptr) return std::string();
  if (isNumericName(name)) return "#" + std::to_string(numericName(name));
  return upperCased(name);
}
