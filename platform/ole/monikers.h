// Monikers: names of objects that bind to them. A file moniker names a file
// (bound by creating the object of the file's class and loading it with
// IPersistFile); an item moniker names an item inside the object to its
// left (bound through that object's IOleItemContainer); a composite joins
// them left to right. Bind contexts carry a binding's objects, the running
// object table holds the objects that run under a name, and display names
// ("C:\dir\file.gfl!Sheet1!R1C1") parse back into monikers.
#pragma once

#include "platform/ole/object_interfaces.h"

struct BIND_OPTS {
  DWORD cbStruct;
  DWORD grfFlags;
  DWORD grfMode;
  DWORD dwTickCountDeadline;
};

constexpr DWORD BINDSPEED_INDEFINITE = 1;
constexpr DWORD MKSYS_NONE = 0;
constexpr DWORD MKSYS_GENERICCOMPOSITE = 1;
constexpr DWORD MKSYS_FILEMONIKER = 2;
constexpr DWORD MKSYS_ITEMMONIKER = 4;

constexpr HRESULT MK_E_NOINVERSE = static_cast<HRESULT>(0x800401EC);
constexpr HRESULT MK_S_REDUCED_TO_SELF = 0x000401E2;

class IRunningObjectTable;
class IEnumMoniker;
class IEnumUnknown;
class IEnumString;

class IMoniker : public IPersistStream {
 public:
  virtual HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** out) = 0;
  virtual HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID iid, void** out) = 0;
  virtual HRESULT Reduce(IBindCtx* context, DWORD howFar, IMoniker** toLeft, IMoniker** reduced) = 0;
  virtual HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) = 0;
  virtual HRESULT Enum(BOOL forward, IEnumMoniker** out) = 0;
  virtual HRESULT IsEqual(IMoniker* other) = 0;
  virtual HRESULT Hash(DWORD* hash) = 0;
  virtual HRESULT IsRunning(IBindCtx* context, IMoniker* left, IMoniker* newlyRunning) = 0;
  virtual HRESULT GetTimeOfLastChange(IBindCtx* context, IMoniker* left, FILETIME* time) = 0;
  virtual HRESULT Inverse(IMoniker** out) = 0;
  virtual HRESULT CommonPrefixWith(IMoniker* other, IMoniker** prefix) = 0;
  virtual HRESULT RelativePathTo(IMoniker* other, IMoniker** path) = 0;
  // The display name in task-allocator memory.
  virtual HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, char** name) = 0;
  virtual HRESULT ParseDisplayName(IBindCtx* context, IMoniker* left, char* name, ULONG* eaten, IMoniker** out) = 0;
  virtual HRESULT IsSystemMoniker(DWORD* kind) = 0;

 protected:
  ~IMoniker() = default;
};

class IEnumMoniker : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, IMoniker** monikers, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker** out) = 0;

 protected:
  ~IEnumMoniker() = default;
};

class IBindCtx : public IUnknown {
 public:
  virtual HRESULT RegisterObjectBound(IUnknown* object) = 0;
  virtual HRESULT RevokeObjectBound(IUnknown* object) = 0;
  virtual HRESULT ReleaseBoundObjects() = 0;
  virtual HRESULT SetBindOptions(BIND_OPTS* options) = 0;
  virtual HRESULT GetBindOptions(BIND_OPTS* options) = 0;
  virtual HRESULT GetRunningObjectTable(IRunningObjectTable** out) = 0;
  virtual HRESULT RegisterObjectParam(char* key, IUnknown* object) = 0;
  virtual HRESULT GetObjectParam(char* key, IUnknown** out) = 0;
  virtual HRESULT EnumObjectParam(IEnumString** out) = 0;
  virtual HRESULT RevokeObjectParam(char* key) = 0;

 protected:
  ~IBindCtx() = default;
};

class IRunningObjectTable : public IUnknown {
 public:
  virtual HRESULT Register(DWORD flags, IUnknown* object, IMoniker* name, DWORD* cookie) = 0;
  virtual HRESULT Revoke(DWORD cookie) = 0;
  virtual HRESULT IsRunning(IMoniker* name) = 0;
  virtual HRESULT GetObject(IMoniker* name, IUnknown** out) = 0;
  virtual HRESULT NoteChangeTime(DWORD cookie, FILETIME* time) = 0;
  virtual HRESULT GetTimeOfLastChange(IMoniker* name, FILETIME* time) = 0;
  virtual HRESULT EnumRunning(IEnumMoniker** out) = 0;

 protected:
  ~IRunningObjectTable() = default;
};

class IParseDisplayName : public IUnknown {
 public:
  virtual HRESULT ParseDisplayName(IBindCtx* context, char* name, ULONG* eaten, IMoniker** out) = 0;

 protected:
  ~IParseDisplayName() = default;
};

class IOleContainer : public IParseDisplayName {
 public:
  virtual HRESULT EnumObjects(DWORD flags, IEnumUnknown** out) = 0;
  virtual HRESULT LockContainer(BOOL lock) = 0;

 protected:
  ~IOleContainer() = default;
};

class IOleItemContainer : public IOleContainer {
 public:
  virtual HRESULT GetObject(char* item, DWORD speed, IBindCtx* context, REFIID iid, void** out) = 0;
  virtual HRESULT GetObjectStorage(char* item, IBindCtx* context, REFIID iid, void** out) = 0;
  virtual HRESULT IsRunning(char* item) = 0;

 protected:
  ~IOleItemContainer() = default;
};

// A moniker of the file `path` (as given: a Windows or native path).
HRESULT CreateFileMoniker(const char* path, IMoniker** out);

// A moniker of `item` inside the object to its left, shown after
// `delimiter` ("!") in display names.
HRESULT CreateItemMoniker(const char* delimiter, const char* item, IMoniker** out);

// `left` then `right` as one moniker (either may be null: the other alone,
// with a new reference). A composite on either side is flattened.
HRESULT CreateGenericComposite(IMoniker* left, IMoniker* right, IMoniker** out);

// A new bind context (`reserved` must be 0) whose bound objects are
// released with it.
HRESULT CreateBindCtx(DWORD reserved, IBindCtx** out);

// The task's running object table, with a reference (which never frees it).
HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** out);

// Binds `moniker` to `iid` of its object with a bind context of its own.
HRESULT BindMoniker(IMoniker* moniker, DWORD options, REFIID iid, void** out);

// Parses `name`: the longest part up to a "!" that names an existing file
// becomes a file moniker, each "!item" after it an item moniker. *eaten
// tells how many characters were used. MK_E_SYNTAX (nothing eaten) when no
// file is named.
HRESULT MkParseDisplayName(IBindCtx* context, const char* name, ULONG* eaten, IMoniker** out);

// Revokes every registration of the running object table (at the last
// OleUninitialize).
void oleClearRunningObjects();

extern const CLSID CLSID_FileMoniker;
extern const CLSID CLSID_ItemMoniker;
extern const CLSID CLSID_CompositeMoniker;
