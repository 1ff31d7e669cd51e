// Enumerators over fixed lists, for the runtime's objects and our servers:
// formats a data object offers, entries of a cache or advise list, and the
// parts of a composite moniker.
#pragma once

#include <vector>

#include "platform/ole/monikers.h"
#include "platform/ole/object_interfaces.h"

// An enumerator over a copy of `formats` (target devices are not copied:
// the runtime offers none). The caller owns the one reference.
IEnumFORMATETC* oleCreateFormatEnumerator(const std::vector<FORMATETC>& formats);

// An enumerator over a copy of `entries`, taking a reference on each sink;
// Next hands each sink out with a reference of its own.
IEnumSTATDATA* oleCreateStatDataEnumerator(const std::vector<STATDATA>& entries);

// An enumerator over `monikers`, taking a reference on each; Next hands each
// moniker out with a reference of its own.
IEnumMoniker* oleCreateMonikerEnumerator(const std::vector<IMoniker*>& monikers);
