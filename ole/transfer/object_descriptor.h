// Object descriptors, the data of the "Object Descriptor" clipboard format:
// built from an OLE object, or found in a data object's data with the
// fallbacks for the OLE 1 formats "OwnerLink" and "FileName"; with the
// lookup of a class's user type name and the fetching of one format's data
// handle from a data object.
#pragma once

#include <cstdint>

#include "platform/ole/object_interfaces.h"
#include "platform/shell/registry.h"

// The fixed part of a descriptor; the full user type name and the source
// of copy follow it, each NUL-terminated.
constexpr DWORD kObjectDescriptorHeaderSize = 52;
constexpr int kOleUserTypeSize = 256;

// A descriptor in shareable moveable global memory (the caller owns it):
// the 52-byte header (size, class, aspect, extent, position, status, the
// offsets of the two names, 0 for a missing one) and the names. A null
// source of copy takes the full user type name. 0 when no memory can be had.
HGLOBAL BuildObjectDescriptor(REFCLSID classId, DWORD drawAspect, SIZEL extent, POINTL position, DWORD status,
                              const char* fullUserTypeName, const char* sourceOfCopy);

// The descriptor of `object`: its class, its full user type ("Linked ..."
// for a link), as source of copy the link's source or `sourceOfCopy` or the
// object's full moniker's display name, `extent` or the object's own for
// the aspect, and its status bits. 0 on failure.
HGLOBAL GetObjectDescriptorFromObject(IOleObject* object, const char* sourceOfCopy, DWORD drawAspect,
                                      POINTL position, const SIZEL* extent);

// The descriptor `data` offers, or one made from its OLE 1 "OwnerLink" or
// "FileName" data; 0 when it offers none of them. On success `medium`
// holds the descriptor (the caller releases it with ReleaseStgMedium) and
// *format the format it came from.
HGLOBAL GetObjectDescriptorFromData(IDataObject* data, STGMEDIUM* medium, CLIPFORMAT* format);

// The full user type name of `classId` from the registry (below `key`, or
// the classes root for 0) into `buffer` of `size` bytes: "Unknown Type"
// for a class without one. The length of the text in the buffer; 0 without
// buffer.
int GetUserTypeOfClass(HKEY key, REFCLSID classId, char* buffer, int size);

// The full user type name of `object` in task-allocator memory (read from
// the registry when the object asks for that), or null.
char* OleFullUserTypeOf(IOleObject* object);

// The handle of `data`'s data in `format` for `aspect`, left in `medium`
// (the caller releases the medium); a copy when the data object keeps the
// data itself. 0 when it gives none or the handle cannot be read.
HANDLE GetDataHandle(IDataObject* data, CLIPFORMAT format, DVTARGETDEVICE* device, DWORD aspect, STGMEDIUM* medium);
