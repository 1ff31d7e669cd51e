// The interfaces of OLE 2's object runtime as abstract classes, their methods
// in the published order: class factories, byte arrays under storages,
// persistence, data transfer and advise sinks, embedded objects and their
// sites, views and caches, running, in-place activation, links, drag and
// drop and the message filter; with the records and constants they pass.
// Texts are ANSI, as on the 16-bit system.
#pragma once

#include "platform/ole/ole_interfaces.h"
#include "platform/user/messages/messages.h"

using CLIPFORMAT = WORD;
using HOLEMENU = HGLOBAL;
using HACCEL = HANDLE;

// As an object's extent, the two fields count hundredths of a millimetre rather than pixels: 2540
// is one inch, whatever the screen's resolution.
struct SIZEL {
  LONG cx;
  LONG cy;
};

// The drop target calls pass this in screen coordinates, so a target converts it to its own
// window's before hit testing.
struct POINTL {
  LONG x;
  LONG y;
};

// IViewObject::Draw takes this record, while the in-place calls take RECT. The two are distinct
// types, so copy the four fields across instead of casting a pointer.
struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// A target device; the runtime draws for the screen only and never reads one.
struct DVTARGETDEVICE {
  // The size covers the whole block, including the bytes that run on past tdData. The four offsets
  // below count from the start of the record, not from tdData.
  DWORD tdSize;
  WORD tdDriverNameOffset;
  WORD tdDeviceNameOffset;
  WORD tdPortNameOffset;
  WORD tdExtDevmodeOffset;
  BYTE tdData[1];
};

// One description of data, used both to ask for it and to offer it. A provider has to weigh the
// fields together: the right cfFormat with an aspect or medium it cannot supply is still a
// refusal.
struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  // -1 stands for the whole of the content, which is what callers normally pass. Zero is not a
  // neutral default here.
  LONG lindex;
  // A request may join several media it can accept: TYMED_HGLOBAL | TYMED_MFPICT is 33. Test it
  // with &, not with ==.
  DWORD tymed;
};

// Storage media (tymed) and aspects.
constexpr DWORD TYMED_NULL = 0;
// Each medium has a bit of its own so that FORMATETC::tymed can hold a set. A filled STGMEDIUM
// names exactly one of them.
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;
constexpr DWORD TYMED_ISTORAGE = 8;
constexpr DWORD TYMED_GDI = 16;
constexpr DWORD TYMED_MFPICT = 32;

// Aspects are separate bits as well, because SetAdvise takes a set of them. A draw or extent call
// is about a single aspect.
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD DVASPECT_THUMBNAIL = 2;
constexpr DWORD DVASPECT_ICON = 4;
constexpr DWORD DVASPECT_DOCPRINT = 8;

// Data in a medium. Who frees it: ReleaseStgMedium frees the medium unless
// pUnkForRelease is set, which is then released instead.
struct STGMEDIUM {
  // Says which member of the union is live. Check it before reading the union: the members share
  // storage, so the wrong one yields a meaningless handle or pointer. With TYMED_NULL none is
  // live.
  DWORD tymed;
  union {
    HGLOBAL hGlobal;  // TYMED_HGLOBAL, and TYMED_MFPICT (a METAFILEPICT block)
    HBITMAP hBitmap;  // TYMED_GDI
    char* lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
};

// Advise flags.
constexpr DWORD ADVF_NODATA = 1;
// Asks for a first notification without waiting for a change. Joined with ADVF_ONLYONCE (2 | 4 =
// 6) it gives one delivery, after which the connection ends by itself.
constexpr DWORD ADVF_PRIMEFIRST = 2;
constexpr DWORD ADVF_ONLYONCE = 4;
// The ADVFCACHE flags are meant for IOleCache::Cache. They share one number space with the ADVF
// flags, so a new flag must not reuse a bit of either group.
constexpr DWORD ADVFCACHE_NOHANDLER = 8;
constexpr DWORD ADVFCACHE_FORCEBUILTIN = 16;
constexpr DWORD ADVFCACHE_ONSAVE = 32;
constexpr DWORD ADVF_DATAONSTOP = 64;

// The direction given to IDataObject::EnumFormatEtc: formats GetData can supply, or formats
// SetData will accept.
constexpr DWORD DATADIR_GET = 1;
constexpr DWORD DATADIR_SET = 2;

// Creation.
constexpr DWORD OLERENDER_NONE = 0;
constexpr DWORD OLERENDER_DRAW = 1;
constexpr DWORD OLERENDER_FORMAT = 2;
constexpr DWORD OLERENDER_ASIS = 3;

// Verbs.
constexpr LONG OLEIVERB_PRIMARY = 0;
// The predefined verbs are zero or negative, which leaves the positive numbers to the verbs an
// object defines for itself.
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;

constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

// These numbers are also registry key names: OleRegGetUserType turns form 2 into "AuxUserType\2".
// Renumbering them would miss the names that servers have registered.
constexpr DWORD USERCLASSTYPE_FULL = 1;
constexpr DWORD USERCLASSTYPE_SHORT = 2;
constexpr DWORD USERCLASSTYPE_APPNAME = 3;

// These are choices, not bits: 3 asks for the full moniker, the container's composed with the
// object's relative one, and is not a union of 1 and 2.
constexpr DWORD OLEWHICHMK_CONTAINER = 1;
constexpr DWORD OLEWHICHMK_OBJREL = 2;
constexpr DWORD OLEWHICHMK_OBJFULL = 3;
constexpr DWORD OLEGETMONIKER_ONLYIFTHERE = 1;
constexpr DWORD OLEGETMONIKER_FORCEASSIGN = 2;
constexpr DWORD OLEGETMONIKER_UNASSIGN = 3;
constexpr DWORD OLEGETMONIKER_TEMPFORUSER = 4;

// Plain choices again, with no 2 between them. Compare with ==, since 3 & 1 is nonzero and a bit
// test would take ONCALL for ALWAYS.
constexpr DWORD OLEUPDATE_ALWAYS = 1;
constexpr DWORD OLEUPDATE_ONCALL = 3;

// Miscellaneous status bits.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
// Status bits combine freely. The registry holds them as decimal text, which OleRegGetMiscStatus
// parses: INSIDEOUT | ACTIVATEWHENVISIBLE is 0x180, stored as "384".
constexpr DWORD OLEMISC_ONLYICONIC = 0x2;
constexpr DWORD OLEMISC_INSERTNOTREPLACE = 0x4;
constexpr DWORD OLEMISC_STATIC = 0x8;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_ISLINKOBJECT = 0x40;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x400;
constexpr DWORD OLEMISC_ALWAYSRUN = 0x800;
constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x1000;
constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x2000;
constexpr DWORD OLEMISC_NOUIACTIVATE = 0x4000;
constexpr DWORD OLEMISC_SIMPLEFRAME = 0x10000;
// An object with this bit needs its site before InitNew or Load, because it reads from the site
// while it initialises. Setting the site afterwards is too late for it.
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// One verb as an object lists it.
struct OLEVERB {
  // The number to hand to DoVerb. It is not the verb's position in the list.
  LONG lVerb;
  char* lpszVerbName;
  // Menu flags in the form AppendMenu takes them, so a container can build its verb menu straight
  // from these records.
  DWORD fuFlags;
  DWORD grfAttribs;
};

// Drop effects and key states.
constexpr DWORD DROPEFFECT_NONE = 0;
// Effects are bits, since a source offers a set of them. The target's calls receive that set
// through `effect` and write back the one they chose.
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;
// Set beside another effect while the target scrolls, so mask it off before comparing: a scrolling
// copy is 0x80000001, not 1.
constexpr DWORD DROPEFFECT_SCROLL = 0x80000000;

// Message filter answers and call kinds.
constexpr DWORD SERVERCALL_ISHANDLED = 0;
// Rejected and retry-later both bring the caller to RetryRejectedCall, which is told which of the
// two it was and decides whether to try again.
constexpr DWORD SERVERCALL_REJECTED = 1;
constexpr DWORD SERVERCALL_RETRYLATER = 2;
constexpr DWORD PENDINGTYPE_TOPLEVEL = 1;
constexpr DWORD PENDINGTYPE_NESTED = 2;
constexpr DWORD PENDINGMSG_CANCELCALL = 0;
constexpr DWORD PENDINGMSG_WAITNOPROCESS = 1;
constexpr DWORD PENDINGMSG_WAITDEFPROCESS = 2;

// In-place records.
struct OLEMENUGROUPWIDTHS {
  // Counts of popup menus, not pixels. The groups alternate between the two sides: the container
  // fills elements 0, 2 and 4, the object 1, 3 and 5. Each side must leave the other's elements
  // alone.
  LONG width[6];
};

struct OLEINPLACEFRAMEINFO {
  // The size of the record, set by the object before it calls GetWindowContext so that the
  // container knows which fields it may fill.
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  // The container's accelerator table, which stays the container's: the object looks keys up in it
  // but does not destroy it. cAccelEntries gives its length.
  HACCEL haccel;
  int cAccelEntries;
};

// Declarations only; each identifier needs exactly one definition in a source file. Compare them
// by value with IsEqualGUID, not by address.
extern const IID IID_IClassFactory;
extern const IID IID_ILockBytes;
extern const IID IID_IPersist;
extern const IID IID_IPersistStorage;
extern const IID IID_IPersistStream;
extern const IID IID_IPersistFile;
extern const IID IID_IDataObject;
extern const IID IID_IEnumFORMATETC;
extern const IID IID_IEnumSTATDATA;
extern const IID IID_IAdviseSink;
extern const IID IID_IOleClientSite;
extern const IID IID_IOleObject;
extern const IID IID_IViewObject;
extern const IID IID_IViewObject2;
extern const IID IID_IOleCache;
extern const IID IID_IRunnableObject;
extern const IID IID_IOleWindow;
extern const IID IID_IOleInPlaceObject;
extern const IID IID_IOleInPlaceActiveObject;
extern const IID IID_IOleInPlaceUIWindow;
extern const IID IID_IOleInPlaceFrame;
extern const IID IID_IOleInPlaceSite;
extern const IID IID_IOleLink;
extern const IID IID_IOleContainer;
extern const IID IID_IOleItemContainer;
extern const IID IID_IParseDisplayName;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;
extern const IID IID_IMessageFilter;
extern const IID IID_IMoniker;
extern const IID IID_IBindCtx;
extern const IID IID_IRunningObjectTable;
extern const IID IID_IEnumMoniker;

// Forward declarations suffice because this header uses these types only through pointers. Code
// that calls their methods needs the full definitions.
class IMoniker;
class IBindCtx;
class IEnumOLEVERB;
class IOleContainer;
struct LOGPALETTE;

// CoCreateInstance asks a server for this interface, creates one object through it and releases it
// at once. Code that makes many objects of a class can keep the factory instead.
class IClassFactory : public IUnknown {
 public:
  // When `outer` is given, `iid` must be IID_IUnknown: the outer object needs the inner one's own
  // IUnknown to control its lifetime.
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  // Keeps the server loaded while no object of it exists. Locks count, so each TRUE needs a
  // matching FALSE, or the library never reports that it can be unloaded.
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  // Protected and not virtual, as in the other interfaces here: `delete` through an interface
  // pointer does not compile, so a holder has to end its use with Release.
  ~IClassFactory() = default;
};

// A byte array under a storage: memory or a file.
class ILockBytes : public IUnknown {
 public:
  // The offset is absolute and no position is kept between calls. Fewer bytes than asked may
  // arrive at the end of the array, so look at *read as well as the result.
  virtual HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) = 0;
  // Writing past the end grows the array; the contents of a gap left between the old end and
  // `offset` are not defined.
  virtual HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* record, DWORD flags) = 0;

 protected:
  ~ILockBytes() = default;
};

class IPersist : public IUnknown {
 public:
  virtual HRESULT GetClassID(CLSID* classId) = 0;

 protected:
  ~IPersist() = default;
};

class IPersistStorage : public IPersist {
 public:
  // S_OK means changed and S_FALSE means unchanged. Both are success codes, so SUCCEEDED() cannot
  // tell them apart; compare with S_OK.
  virtual HRESULT IsDirty() = 0;
  // An object gets either InitNew or Load, once, before its other storage calls. It may keep a
  // reference to the storage for later use.
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  // After Save the object must not write to its storage until SaveCompleted arrives, so the order
  // is Save, commit by the container, SaveCompleted.
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
  // A null storage means the object goes on with the one it has. After HandsOffStorage a storage
  // must be passed, since the object then holds none.
  virtual HRESULT SaveCompleted(IStorage* storage) = 0;
  // The object releases its storage and the streams and substorages opened in it, so that the
  // container can rename or replace the file beneath.
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};

class IPersistStream : public IPersist {
 public:
  virtual HRESULT IsDirty() = 0;
  // Reads from the stream's current position and must stop right after its own data, because other
  // objects may be stored behind it in the same stream.
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  // An upper bound for sizing a buffer before Save. Too large is harmless, too small makes the
  // save run out of room.
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;

 protected:
  ~IPersistStream() = default;
};

class IPersistFile : public IPersist {
 public:
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(const char* fileName, DWORD mode) = 0;
  // With `remember` TRUE the file becomes the object's current one (Save As); with FALSE it is a
  // copy and the object stays with its old file.
  virtual HRESULT Save(const char* fileName, BOOL remember) = 0;
  virtual HRESULT SaveCompleted(const char* fileName) = 0;
  // The current file's name in task-allocator memory.
  virtual HRESULT GetCurFile(char** fileName) = 0;

 protected:
  ~IPersistFile() = default;
};

class IEnumFORMATETC : public IUnknown {
 public:
  // S_OK when all `count` records came, S_FALSE when fewer did. `fetched` may be null only for a
  // count of 1, as nothing else tells how many are valid.
  virtual HRESULT Next(ULONG count, FORMATETC* records, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** out) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

class IAdviseSink : public IUnknown {
 public:
  // The medium belongs to the caller: a sink copies what it needs and does not free it. With
  // ADVF_NODATA it arrives as TYMED_NULL.
  virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual void OnViewChange(DWORD aspect, LONG index) = 0;
  virtual void OnRename(IMoniker* moniker) = 0;
  virtual void OnSave() = 0;
  virtual void OnClose() = 0;

 protected:
  ~IAdviseSink() = default;
};

// One advise connection or cache entry, as their enumerators list them.
struct STATDATA {
  FORMATETC formatetc;
  DWORD advf;
  IAdviseSink* pAdvSink;  // with a reference for the caller, or null
  // The key to give back to DUnadvise or Uncache. Zero is never a valid connection.
  DWORD dwConnection;
};

class IEnumSTATDATA : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, STATDATA* records, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATDATA** out) = 0;

 protected:
  ~IEnumSTATDATA() = default;
};

class IDataObject : public IUnknown {
 public:
  // The object allocates the medium and the caller ends it with ReleaseStgMedium.
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // Here the caller supplies the medium, already filled in, and the object writes into it. Nothing
  // passes to the caller to free.
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
  // With `release` TRUE a successful call takes the medium over and the caller must not touch it
  // again. On failure it remains the caller's.
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** out) = 0;

 protected:
  ~IDataObject() = default;
};

class IOleClientSite : public IUnknown {
 public:
  // Called by the object, typically inside Close. The container saves it before returning, so
  // expect calls back into the object's IPersistStorage meanwhile.
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** out) = 0;
  virtual HRESULT GetContainer(IOleContainer** out) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;

 protected:
  ~IOleClientSite() = default;
};

class IOleObject : public IUnknown {
 public:
  // Null makes the object let go of its site. A container does this before it goes away, since
  // object and site otherwise hold references to each other.
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** out) = 0;
  virtual HRESULT SetHostNames(const char* containerApp, const char* containerObject) = 0;
  virtual HRESULT Close(DWORD saveOption) = 0;
  virtual HRESULT SetMoniker(DWORD which, IMoniker* moniker) = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** out) = 0;
  virtual HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) = 0;
  virtual HRESULT GetClipboardData(DWORD reserved, IDataObject** out) = 0;
  // `position` is in the client coordinates of `parent`; both matter to an object that activates
  // in place.
  virtual HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent,
                         const RECT* position) = 0;
  virtual HRESULT EnumVerbs(IEnumOLEVERB** out) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT IsUpToDate() = 0;
  virtual HRESULT GetUserClassID(CLSID* classId) = 0;
  // The user type name in task-allocator memory; OLE_S_USEREG asks the
  // caller to read it from the registry (OleRegGetUserType).
  virtual HRESULT GetUserType(DWORD form, char** out) = 0;
  virtual HRESULT SetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT Unadvise(DWORD connection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** out) = 0;
  // May answer OLE_S_USEREG like GetUserType; the caller then reads OleRegGetMiscStatus.
  virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
  virtual HRESULT SetColorScheme(LOGPALETTE* palette) = 0;

 protected:
  ~IOleObject() = default;
};

// Asked between bands of a long drawing; FALSE stops it.
using ViewContinueFunction = BOOL (*)(DWORD argument);

class IViewObject : public IUnknown {
 public:
  // `metafileBounds` matters only when `hdc` is a metafile; otherwise it is null.
  virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo, HDC hdc,
                       const RECTL* bounds, const RECTL* metafileBounds, ViewContinueFunction carryOn,
                       DWORD argument) = 0;
  virtual HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                              LOGPALETTE** colors) = 0;
  virtual HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) = 0;
  virtual HRESULT Unfreeze(DWORD freeze) = 0;
  // Holds one sink, not a list: a new call replaces the former sink, and null removes it.
  virtual HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) = 0;
  virtual HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) = 0;

 protected:
  ~IViewObject() = default;
};

class IViewObject2 : public IViewObject {
 public:
  virtual HRESULT GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) = 0;

 protected:
  ~IViewObject2() = default;
};

class IOleCache : public IUnknown {
 public:
  // The connection it returns identifies the entry for Uncache. Asking again for an entry that
  // exists is a success, not a second copy.
  virtual HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) = 0;
  virtual HRESULT Uncache(DWORD connection) = 0;
  virtual HRESULT EnumCache(IEnumSTATDATA** out) = 0;
  virtual HRESULT InitCache(IDataObject* data) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;

 protected:
  ~IOleCache() = default;
};

class IRunnableObject : public IUnknown {
 public:
  virtual HRESULT GetRunningClass(CLSID* classId) = 0;
  virtual HRESULT Run(IBindCtx* context) = 0;
  virtual BOOL IsRunning() = 0;
  // Counted, so pair the calls. `lastUnlockCloses` matters only when `lock` is FALSE and the count
  // reaches zero.
  virtual HRESULT LockRunning(BOOL lock, BOOL lastUnlockCloses) = 0;
  virtual HRESULT SetContainedObject(BOOL contained) = 0;

 protected:
  ~IRunnableObject() = default;
};

class IOleWindow : public IUnknown {
 public:
  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enter) = 0;

 protected:
  ~IOleWindow() = default;
};

class IOleInPlaceObject : public IOleWindow {
 public:
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  // The visible part is the overlap of the two: a position from 0 to 100 across with a clip ending
  // at 60 shows 0 to 60. Scale to `position`, not to the clip.
  virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;
  virtual HRESULT ReactivateAndUndo() = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

class IOleInPlaceUIWindow;

class IOleInPlaceActiveObject : public IOleWindow {
 public:
  // S_OK means the key was used, S_FALSE that the container should go on with it.
  virtual HRESULT TranslateAccelerator(MSG* message) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL active) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL active) = 0;
  virtual HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frame) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;

 protected:
  ~IOleInPlaceActiveObject() = default;
};

class IOleInPlaceUIWindow : public IOleWindow {
 public:
  virtual HRESULT GetBorder(RECT* border) = 0;
  // Not a rectangle but a width for each side: {0, 24, 0, 0} asks for 24 pixels along the top. Ask
  // here first, then take the space with SetBorderSpace.
  virtual HRESULT RequestBorderSpace(const RECT* widths) = 0;
  virtual HRESULT SetBorderSpace(const RECT* widths) = 0;
  virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* object, const char* name) = 0;

 protected:
  ~IOleInPlaceUIWindow() = default;
};

class IOleInPlaceFrame : public IOleInPlaceUIWindow {
 public:
  virtual HRESULT InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) = 0;
  virtual HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) = 0;
  virtual HRESULT RemoveMenus(HMENU shared) = 0;
  virtual HRESULT SetStatusText(const char* text) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT TranslateAccelerator(MSG* message, WORD id) = 0;

 protected:
  ~IOleInPlaceFrame() = default;
};

class IOleInPlaceSite : public IOleWindow {
 public:
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  // Both interfaces come with a reference for the caller. `document` is null when the document
  // window is the frame itself.
  virtual HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                   RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) = 0;
  virtual HRESULT Scroll(SIZE extent) = 0;
  virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT DiscardUndoState() = 0;
  virtual HRESULT DeactivateAndUndo() = 0;
  // The object only asks. It moves when the site answers through SetObjectRects, possibly with
  // another rectangle.
  virtual HRESULT OnPosRectChange(const RECT* position) = 0;

 protected:
  ~IOleInPlaceSite() = default;
};

class IOleLink : public IUnknown {
 public:
  virtual HRESULT SetUpdateOptions(DWORD options) = 0;
  virtual HRESULT GetUpdateOptions(DWORD* options) = 0;
  virtual HRESULT SetSourceMoniker(IMoniker* moniker, REFCLSID classId) = 0;
  virtual HRESULT GetSourceMoniker(IMoniker** out) = 0;
  virtual HRESULT SetSourceDisplayName(const char* name) = 0;
  virtual HRESULT GetSourceDisplayName(char** out) = 0;
  virtual HRESULT BindToSource(DWORD flags, IBindCtx* context) = 0;
  virtual HRESULT BindIfRunning() = 0;
  virtual HRESULT GetBoundSource(IUnknown** out) = 0;
  virtual HRESULT UnbindSource() = 0;
  virtual HRESULT Update(IBindCtx* context) = 0;

 protected:
  ~IOleLink() = default;
};

class IDropSource : public IUnknown {
 public:
  // S_OK carries on; DRAGDROP_S_DROP and DRAGDROP_S_CANCEL end the drag. The last two are success
  // codes too, so FAILED() misses them.
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;

 protected:
  ~IDropSource() = default;
};

class IDropTarget : public IUnknown {
 public:
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  // Ends a visit that DragEnter began without a drop; Drop ends it otherwise. A target gets one or
  // the other, so data kept since DragEnter must be released in both.
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

 protected:
  ~IDropTarget() = default;
};

class IMessageFilter : public IUnknown {
 public:
  virtual DWORD HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount, DWORD reserved) = 0;
  // The answer is a delay: 0xFFFFFFFF gives the call up, 0 to 99 retries at once, and 100 or more
  // waits that many milliseconds first.
  virtual DWORD RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) = 0;
  virtual DWORD MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) = 0;

 protected:
  ~IMessageFilter() = default;
};
