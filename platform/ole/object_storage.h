// What a storage tells about the object it holds: its class, and the
// clipboard format and user type of its native data in the "\1CompObj"
// stream, in the layouts other programs read.
#pragma once

#include "platform/ole/object_interfaces.h"

// The class a storage's directory entry records (SetClass). CLSID_NULL when
// none was written; errors as IStorage::Stat.
HRESULT ReadClassStg(IStorage* storage, CLSID* classId);
HRESULT WriteClassStg(IStorage* storage, REFCLSID classId);

// A class identifier as 16 bytes at a stream's position.
HRESULT WriteClassStm(IStream* stream, REFCLSID classId);
HRESULT ReadClassStm(IStream* stream, CLSID* classId);

// Writes "\1CompObj": the storage's class, the user type `userType`, the
// clipboard format `format` (0: none) and the class's ProgID when it has
// one.
HRESULT WriteFmtUserTypeStg(IStorage* storage, CLIPFORMAT format, const char* userType);

// Reads them back: *format (0 when none) and *userType in task-allocator
// memory (null when none); either pointer may be null. STG_E_FILENOTFOUND
// without the stream, STG_E_DOCFILECORRUPT when it is malformed.
HRESULT ReadFmtUserTypeStg(IStorage* storage, CLIPFORMAT* format, char** userType);

// A clipboard format in the stored form OLE's streams share: a marker and
// the number for a predefined format, the name for a registered one.
struct ByteWriter;
struct ByteReader;
void writeClipboardFormat(ByteWriter& writer, CLIPFORMAT format);
CLIPFORMAT readClipboardFormat(ByteReader& reader);
