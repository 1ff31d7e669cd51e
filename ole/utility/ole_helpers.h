// Small OLE routines the layer shares: releasing and asking interfaces,
// the first moniker of a composite and the length of a link's file name,
// copies of target devices and format records, switching an object's
// display aspect, and registering an object in the running object table.
#pragma once

#include <cstdint>

#include "platform/ole/monikers.h"
#include "platform/ole/object_interfaces.h"

// `object`'s Release result.
ULONG ZTOLE_OLESTDRELEASE(IUnknown* object);

// `iid` of `object` with one reference for the caller, or null.
void* ZTOLE_OLESTDQUERYINTERFACE(IUnknown* object, REFIID iid);

// `moniker` itself (one reference added) unless it is a composite, whose
// first moniker it answers; null when the composite cannot be walked.
IMoniker* FirstMonikerOf(IMoniker* moniker);

// The length of the file name a link's moniker begins with; 0 for a null
// moniker or one that does not begin with a file.
ULONG GetFileNameLength(IMoniker* moniker);

// A copy of `device` in task memory (its size is its first field), or null
// for a null device or when no memory can be had.
DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device);

// `destination` takes `source`'s fields with a task-memory copy of its
// target device. 1, or 0 when either is null.
int CopyFormatRecord(const FORMATETC* source, FORMATETC* destination);

// Makes `object` show `newAspect`: caches it (the icon from `iconMetafile`
// when given, else *mustUpdate becomes 1 so the caller updates the object),
// makes it the current aspect, moves the view advise to it with
// `viewAdvise` and `sink`, and with `deleteOld` drops every cache entry of
// the old aspect. E_INVALIDARG for an object without a cache; the cache's
// refusal; else S_OK.
HRESULT SwitchDisplayAspect(IOleObject* object, DWORD* currentAspect, DWORD newAspect, HGLOBAL iconMetafile,
                            bool deleteOld, bool viewAdvise, IAdviseSink* sink, bool* mustUpdate);

// Registers `object` as running under `moniker` (none: only revokes) and
// then revokes the registration *registration held before; *registration
// becomes the new one (0 without moniker or when refused).
void RegisterAsRunning(IUnknown* object, IMoniker* moniker, DWORD* registration);

// Revokes a non-zero *registration and clears it.
void RevokeAsRunning(DWORD* registration);
