// The interface and reference-count rules the blob and its iterators share.
#pragma once

#include <cstdint>

#include "runtime/blob/data_blob.h"

// No interface is ever handed out: *out (when given) becomes null.
inline int32_t shBlobNoInterface(void** out) {
  if (out) *out = nullptr;
  return SHMI_E_NO_INTERFACE;
}

// Drops one reference; true when none is left and the object must destroy
// itself (a count already at 0 counts as its last reference).
inline bool shBlobDropReference(uint32_t& count) { return count == 0 || --count == 0; }
