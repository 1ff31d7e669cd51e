// The storage emulation's methods as plain exported functions, one for each
// interface method, each taking the node first.
#pragma once

#include "files/storage/storage_node.h"

extern "C" {

// Declares C-linkage entry points that let a caller use storages and streams without going through
// their virtual tables. The first argument is the concrete node, not an interface pointer, so an
// IStorage or IStream received through an `out` argument has to be converted to its node type
// before it is passed back in. References work as with the interface methods: what an open or
// create call hands out is given back through the matching release function.
HRESULT _QUERYINTERFACESTG(StorageNode* node, REFIID iid, void** out);
ULONG _ADDREFSTG(StorageNode* node);
ULONG _RELEASESTG(StorageNode* node);
HRESULT _CREATESTREAMSTG(StorageNode* node, const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                         IStream** out);
HRESULT _OPENSTREAMSTG(StorageNode* node, const char* name, void* reserved1, DWORD mode, DWORD reserved2,
                       IStream** out);
HRESULT _CREATESTORAGESTG(StorageNode* node, const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                          IStorage** out);
HRESULT _OPENSTORAGESTG(StorageNode* node, const char* name, IStorage* priority, DWORD mode, SNB exclude,
                        DWORD reserved, IStorage** out);
// Exclusions are not supported: the count must be 0 and both exclusion pointers null, or the copy
// is refused.
HRESULT _COPYTOSTG(StorageNode* node, DWORD excludeCount, const IID* excludeIds, SNB excludeNames,
                   IStorage* destination);
HRESULT _MOVEELEMENTTOSTG(StorageNode* node, const char* name, IStorage* destination, const char* newName, DWORD flags);
HRESULT _COMMITSTG(StorageNode* node, DWORD flags);
HRESULT _REVERTSTG(StorageNode* node);
// Like the move, destroy, rename, set-times and revert functions of storages, this one answers
// E_NOTIMPL.
HRESULT _ENUMELEMENTSSTG(StorageNode* node, DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** out);
HRESULT _DESTROYELEMENTSTG(StorageNode* node, const char* name);
HRESULT _RENAMEELEMENTSTG(StorageNode* node, const char* oldName, const char* newName);
HRESULT _SETELEMENTTIMESSTG(StorageNode* node, const char* name, const FILETIME* created, const FILETIME* accessed,
                            const FILETIME* modified);
HRESULT _SETCLASSSTG(StorageNode* node, REFCLSID classId);
HRESULT _SETSTATEBITSSTG(StorageNode* node, DWORD bits, DWORD mask);
HRESULT _STATSTG(StorageNode* node, STATSTG* record, DWORD flags);

HRESULT _QUERYINTERFACESTRM(StreamNode* node, REFIID iid, void** out);
ULONG _ADDREFSTRM(StreamNode* node);
ULONG _RELEASESTRM(StreamNode* node);
HRESULT _READSTRM(StreamNode* node, void* buffer, ULONG count, ULONG* read);
HRESULT _WRITESTRM(StreamNode* node, const void* buffer, ULONG count, ULONG* written);
HRESULT _SEEKSTRM(StreamNode* node, LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition);
HRESULT _SETSIZESTRM(StreamNode* node, ULARGE_INTEGER size);
// Copies from the stream's first byte, not from the node's read position, and leaves that position
// alone.
HRESULT _COPYTOSTRM(StreamNode* node, IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                    ULARGE_INTEGER* written);
HRESULT _COMMITSTRM(StreamNode* node, DWORD flags);
HRESULT _REVERTSTRM(StreamNode* node);
HRESULT _LOCKREGIONSTRM(StreamNode* node, ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType);
HRESULT _UNLOCKREGIONSTRM(StreamNode* node, ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType);
HRESULT _STATSTRM(StreamNode* node, STATSTG* record, DWORD flags);
HRESULT _CLONESTRM(StreamNode* node, IStream** out);
}
