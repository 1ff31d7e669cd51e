// Compound files: real files in the public compound file binary format, the
// one other programs read and write, opened and created with the OLE 2
// storage functions. The whole tree is held in memory while it is open and
// written back, through a temporary file in the same directory that then
// replaces the file, by Commit and by the last Release of a writable root.
#pragma once

#include "platform/ole/ole_interfaces.h"

class ILockBytes;

// S_OK when the file begins with the compound file signature, S_FALSE when it
// does not, STG_E_FILENOTFOUND when it cannot be opened, STG_E_INVALIDNAME
// for a null name.
HRESULT StgIsStorageFile(const char* name);

// Opens a compound file as a root storage with `mode` (STGM_READ,
// STGM_WRITE or STGM_READWRITE, with sharing and transaction flags, which
// one process has no use for). priority and exclude must be null and
// reserved 0 (STG_E_INVALIDPARAMETER). Errors: STG_E_INVALIDNAME (null
// name), STG_E_INVALIDPOINTER (null out), STG_E_FILENOTFOUND,
// STG_E_FILEALREADYEXISTS (the file is not a compound file),
// STG_E_DOCFILECORRUPT (its structure cannot be read). *out is null on
// failure; otherwise the caller owns one reference.
HRESULT StgOpenStorage(const char* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** out);

// Creates a compound file holding an empty root and opens it for writing.
// An existing file is replaced only with STGM_CREATE (else
// STG_E_FILEALREADYEXISTS). A null name makes a temporary file that is
// deleted when the root is released. Errors as StgOpenStorage, and
// STG_E_ACCESSDENIED or STG_E_WRITEFAULT when the file cannot be written.
HRESULT StgCreateDocfile(const char* name, DWORD mode, DWORD reserved, IStorage** out);

// The same three over a byte array (ILockBytes, object_interfaces.h) in
// place of a file: the compound file's bytes are read from it when opened
// and written into it, replacing its content, where a file would be written.
// The storage holds a reference on the byte array until its root is
// released. StgIsStorageILockBytes answers S_OK, S_FALSE or the array's
// read error.
HRESULT StgIsStorageILockBytes(ILockBytes* bytes);
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved, IStorage** out);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                                   IStorage** out);

// Compound-file roots (and their open elements' documents) still alive.
int compoundLiveDocuments();
