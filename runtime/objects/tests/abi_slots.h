// The index of a virtual operation in its class's table of virtual
// operations, for tests that check the order of a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GXX_ABI_VERSION)
#define GF_HAVE_ABI_SLOTS 1

// Under the Itanium C++ ABI a pointer to a virtual member holds 1 + the
// byte offset of its slot.
template <typename Member>
std::size_t slotOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(void*));
  std::uintptr_t bits;
  std::memcpy(&bits, &member, sizeof bits);
  return (bits - 1) / sizeof(void*);
}
#endif
