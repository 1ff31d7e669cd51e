// Storage media and data handles as the object runtime passes them: freeing
// a medium by its kind, and duplicating the handle of a clipboard format.
#pragma once

#include "platform/ole/object_interfaces.h"

// Frees what `medium` holds by its kind (global memory; a METAFILEPICT block
// with its metafile; a bitmap; a file, deleted and its name freed to the
// task allocator; a stream or storage, released), or releases
// pUnkForRelease instead when it is set; then clears the record. A null
// medium is ignored.
void ReleaseStgMedium(STGMEDIUM* medium);

// A new handle holding a copy of `source`, data of clipboard format
// `format`: a bitmap for CF_BITMAP, a METAFILEPICT block with a copy of its
// metafile for CF_METAFILEPICT, else a copy of the global memory block
// (allocated with `flags`, 0 meaning GMEM_MOVEABLE). 0 on failure or for a
// null source.
HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags);
