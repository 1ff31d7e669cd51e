// Linked objects: objects whose storage holds a name of their source (a
// moniker) and its cached pictures instead of the source itself.
#pragma once

#include "platform/ole/object_interfaces.h"

// A link to the object `source` names, created by binding it (its class
// becomes the link's), with a cache entry for `format` (a metafile picture
// when null) filled from the source for OLERENDER_DRAW and OLERENDER_FORMAT,
// initialised in `storage` and given `site`. OLE_E_CANT_BINDTOSOURCE when
// the source cannot be bound.
HRESULT OleCreateLink(IMoniker* source, REFIID iid, DWORD renderOption, FORMATETC* format, IOleClientSite* site,
                      IStorage* storage, void** out);

// OleCreateLink with a file moniker of `fileName`.
HRESULT OleCreateLinkToFile(const char* fileName, REFIID iid, DWORD renderOption, FORMATETC* format,
                            IOleClientSite* site, IStorage* storage, void** out);

// True when `storage` holds a link ("\1Ole" marks it), which OleLoad loads
// as a link object rather than through the source's class.
bool oleStorageHoldsLink(IStorage* storage);

// A new, empty link object asked for `iid`.
HRESULT oleCreateLinkObject(REFIID iid, void** out);
