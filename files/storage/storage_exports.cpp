// Each export calls its node's method.
#include "files/storage/storage_exports.h"

extern "C" {

// Offers the node methods through C linkage: a call comes in with the node as its first argument,
// goes to that node's method with the remaining arguments in the same order, and returns the
// method's result unchanged. Since C linkage allows no overloading, methods that both node kinds
// share, such as AddRef and Stat, need separate names, told apart by the endings STG and STRM. No
// wrapper tests the node pointer, so it must point to a live node of the right kind. Argument
// checks, reference counting and read-only refusals happen in the methods.
HRESULT _QUERYINTERFACESTG(StorageNode* node, REFIID iid, void** out) { return node->QueryInterface(iid, out); }
ULONG _ADDREFSTG(StorageNode* node) { return node->AddRef(); }
// The call that leaves a file root with only the tree's own reference ends the whole tree, so
// afterwards neither this node nor one below it may be passed to a wrapper.
ULONG _RELEASESTG(StorageNode* node) { return node->Release(); }
HRESULT _CREATESTREAMSTG(StorageNode* node, const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                         IStream** out) {
  return node->CreateStream(name, mode, reserved1, reserved2, out);
}
HRESULT _OPENSTREAMSTG(StorageNode* node, const char* name, void* reserved1, DWORD mode, DWORD reserved2,
                       IStream** out) {
  // The reserved pointer comes before the mode here, while _CREATESTREAMSTG has the mode first;
  // the argument order follows each interface method.
  return node->OpenStream(name, reserved1, mode, reserved2, out);
}
HRESULT _CREATESTORAGESTG(StorageNode* node, const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                          IStorage** out) {
  return node->CreateStorage(name, mode, reserved1, reserved2, out);
}
HRESULT _OPENSTORAGESTG(StorageNode* node, const char* name, IStorage* priority, DWORD mode, SNB exclude,
                        DWORD reserved, IStorage** out) {
  return node->OpenStorage(name, priority, mode, exclude, reserved, out);
}
HRESULT _COPYTOSTG(StorageNode* node, DWORD excludeCount, const IID* excludeIds, SNB excludeNames,
                   IStorage* destination) {
  return node->CopyTo(excludeCount, excludeIds, excludeNames, destination);
}
HRESULT _MOVEELEMENTTOSTG(StorageNode* node, const char* name, IStorage* destination, const char* newName,
                          DWORD flags) {
  return node->MoveElementTo(name, destination, newName, flags);
}
// Only a file root that is not already being written can commit; other storages get E_NOTIMPL from
// the method.
HRESULT _COMMITSTG(StorageNode* node, DWORD flags) { return node->Commit(flags); }
HRESULT _REVERTSTG(StorageNode* node) { return node->Revert(); }
HRESULT _ENUMELEMENTSSTG(StorageNode* node, DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** out) {
  return node->EnumElements(reserved1, reserved2, reserved3, out);
}
HRESULT _DESTROYELEMENTSTG(StorageNode* node, const char* name) { return node->DestroyElement(name); }
HRESULT _RENAMEELEMENTSTG(StorageNode* node, const char* oldName, const char* newName) {
  return node->RenameElement(oldName, newName);
}
HRESULT _SETELEMENTTIMESSTG(StorageNode* node, const char* name, const FILETIME* created, const FILETIME* accessed,
                            const FILETIME* modified) {
  return node->SetElementTimes(name, created, accessed, modified);
}
HRESULT _SETCLASSSTG(StorageNode* node, REFCLSID classId) { return node->SetClass(classId); }
HRESULT _SETSTATEBITSSTG(StorageNode* node, DWORD bits, DWORD mask) { return node->SetStateBits(bits, mask); }
HRESULT _STATSTG(StorageNode* node, STATSTG* record, DWORD flags) { return node->Stat(record, flags); }

HRESULT _QUERYINTERFACESTRM(StreamNode* node, REFIID iid, void** out) { return node->QueryInterface(iid, out); }
ULONG _ADDREFSTRM(StreamNode* node) { return node->AddRef(); }
ULONG _RELEASESTRM(StreamNode* node) { return node->Release(); }
HRESULT _READSTRM(StreamNode* node, void* buffer, ULONG count, ULONG* read) { return node->Read(buffer, count, read); }
HRESULT _WRITESTRM(StreamNode* node, const void* buffer, ULONG count, ULONG* written) {
  // The method appends at the stream's end, wherever the node's read position stands.
  return node->Write(buffer, count, written);
}
HRESULT _SEEKSTRM(StreamNode* node, LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  return node->Seek(move, origin, newPosition);
}
// This reserves room only; a later _STATSTRM still reports the number of bytes written.
HRESULT _SETSIZESTRM(StreamNode* node, ULARGE_INTEGER size) { return node->SetSize(size); }
HRESULT _COPYTOSTRM(StreamNode* node, IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                    ULARGE_INTEGER* written) {
  return node->CopyTo(destination, count, read, written);
}
HRESULT _COMMITSTRM(StreamNode* node, DWORD flags) { return node->Commit(flags); }
HRESULT _REVERTSTRM(StreamNode* node) { return node->Revert(); }
HRESULT _LOCKREGIONSTRM(StreamNode* node, ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) {
  return node->LockRegion(offset, count, lockType);
}
HRESULT _UNLOCKREGIONSTRM(StreamNode* node, ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) {
  return node->UnlockRegion(offset, count, lockType);
}
HRESULT _STATSTRM(StreamNode* node, STATSTG* record, DWORD flags) { return node->Stat(record, flags); }
HRESULT _CLONESTRM(StreamNode* node, IStream** out) { return node->Clone(out); }
}
