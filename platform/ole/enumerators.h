// Enumerators over fixed lists, for the runtime's objects and our servers:
// formats a data object offers, and entries of a cache or advise list.
#pragma once

#include <vector>

#include "platform/ole/object_interfaces.h"

// An enumerator over a copy of `formats` (target devices are not copied:
// the runtime offers none). The caller owns the one reference.
IEnumFORMATETC* oleCreateFormatEnumerator(const std::vector<FORMATETC>& formats);

// An enumerator over a copy of `entries`, taking a reference on each sink;
// Next hands each sink out with a reference of its own.
IEnumSTATDATA* oleCreateStatDataEnumerator(const std::vector<STATDATA>& entries);
