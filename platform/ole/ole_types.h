// Types and constants of our OLE 2 layer: result codes with the 16-bit
// system's values, interface identifiers, storage modes, the element record
// STATSTG and the 64-bit integers the stream interface passes. Shared by the
// compound files of this layer and by the engine's own storage emulation.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

using HRESULT = int32_t;
using SCODE = int32_t;
using ULONG = uint32_t;

// Tests the sign, which is the top bit of the code. S_FALSE (1) and OLE_S_USEREG (0x00040000)
// therefore count as success, so a caller that must tell them from S_OK has to compare the value
// itself.
constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
// The exact opposite of SUCCEEDED: 0x80000003 read as a signed 32-bit number is -2147483645, hence
// a failure.
constexpr bool FAILED(HRESULT result) { return result < 0; }

// Zero means success, so a result used directly as a condition reads the wrong way round: S_OK
// would be false and S_FALSE true.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The literal does not fit a signed 32-bit integer, so the cast wraps it to the negative number
// that FAILED looks for. These general codes are the 16-bit values; 32-bit Windows uses 0x80004001
// for E_NOTIMPL, so numbers from the two systems must not be mixed.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80000001);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80000003);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80000005);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80000008);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80000006);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80000007);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80000009);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);

// The object runtime: classes, registration, objects, data and caches.
constexpr HRESULT RPC_E_CALL_REJECTED = static_cast<HRESULT>(0x80010001);
constexpr HRESULT RPC_E_CALL_CANCELED = static_cast<HRESULT>(0x80010002);
// A success code with information: the top bit is clear, so SUCCEEDED holds. Setting that bit
// gives 0x80040000, which is OLE_E_OLEVERB, so the two must be compared in full and not by their
// low word.
constexpr HRESULT OLE_S_USEREG = 0x00040000;
constexpr HRESULT OLE_S_STATIC = 0x00040001;
constexpr HRESULT OLE_E_OLEVERB = static_cast<HRESULT>(0x80040000);
constexpr HRESULT OLE_E_ADVF = static_cast<HRESULT>(0x80040001);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
constexpr HRESULT OLE_E_NOCONNECTION = static_cast<HRESULT>(0x80040004);
constexpr HRESULT OLE_E_NOTRUNNING = static_cast<HRESULT>(0x80040005);
constexpr HRESULT OLE_E_NOCACHE = static_cast<HRESULT>(0x80040006);
constexpr HRESULT OLE_E_BLANK = static_cast<HRESULT>(0x80040007);
constexpr HRESULT OLE_E_CLASSDIFF = static_cast<HRESULT>(0x80040008);
constexpr HRESULT OLE_E_CANT_GETMONIKER = static_cast<HRESULT>(0x80040009);
constexpr HRESULT OLE_E_CANT_BINDTOSOURCE = static_cast<HRESULT>(0x8004000A);
constexpr HRESULT OLE_E_STATIC = static_cast<HRESULT>(0x8004000B);
// The DV_E codes say which part of a requested FORMATETC was refused: the format as a whole, its
// lindex, its tymed or its aspect.
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006B);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150);
constexpr HRESULT REGDB_E_KEYMISSING = static_cast<HRESULT>(0x80040152);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CONVERT10_E_OLESTREAM_FMT = static_cast<HRESULT>(0x800401C2);
constexpr HRESULT OLEOBJ_E_NOVERBS = static_cast<HRESULT>(0x80040180);
constexpr HRESULT OLEOBJ_E_INVALIDVERB = static_cast<HRESULT>(0x80040181);
constexpr HRESULT INPLACE_E_NOTOOLSPACE = static_cast<HRESULT>(0x800401A1);
constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0);
constexpr HRESULT CLIPBRD_E_CANT_EMPTY = static_cast<HRESULT>(0x800401D1);
constexpr HRESULT CLIPBRD_E_CANT_SET = static_cast<HRESULT>(0x800401D2);
constexpr HRESULT CLIPBRD_E_CANT_CLOSE = static_cast<HRESULT>(0x800401D4);
constexpr HRESULT MK_E_UNAVAILABLE = static_cast<HRESULT>(0x800401E3);
constexpr HRESULT MK_E_SYNTAX = static_cast<HRESULT>(0x800401E4);
constexpr HRESULT MK_E_NOOBJECT = static_cast<HRESULT>(0x800401E5);
constexpr HRESULT MK_E_INVALIDEXTENSION = static_cast<HRESULT>(0x800401E6);
constexpr HRESULT MK_E_CANTOPENFILE = static_cast<HRESULT>(0x800401EA);
constexpr HRESULT MK_E_NOTBINDABLE = static_cast<HRESULT>(0x800401E8);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202);
// This code and the three DRAGDROP_S ones are successes with the top bit clear, so a FAILED test
// lets them through and the caller must compare to notice them.
constexpr HRESULT CACHE_S_SAMECACHE = 0x00040172;
// Shares its low 31 bits with DRAGDROP_E_NOTREGISTERED (0x80040100); the top bit alone separates a
// completed drop from that failure.
constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;

// Automation.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
// The upper word holds the failure bit and the facility, the lower word the code: 0x80020003 is
// facility 2, code 3. The TYPE_E codes below belong to the same facility, with lower words from
// 0x8000 up.
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802B);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801D);

// Storage errors are facility 3. Many lower words are the familiar DOS error numbers, such as 2
// for a file not found, 5 for access denied and 0x12 (18) for no more files.
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
constexpr HRESULT STG_E_NOMOREFILES = static_cast<HRESULT>(0x80030012);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001D);
// Also what streamReadText returns when a stream ends early or states a length above the caller's
// limit.
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001E);
constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057);
// The stream helpers return this too when a write succeeds but takes fewer bytes than were given.
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);
constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FC);
constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FF);
constexpr HRESULT STG_E_REVERTED = static_cast<HRESULT>(0x80030102);
constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109);

// A 16-byte identifier of an interface or a class.
struct GUID {
  // Data1 to Data3 are integers in the machine's byte order, while Data4 is a plain byte sequence.
  // Code that stores an identifier has to split the first three by shifts, as ByteWriter::guid
  // does, to get the same bytes on each machine.
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
// IsEqualGUID compares raw memory, so padding between the fields would make equal identifiers
// differ; this stops the build if the layout grows.
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// True when both identifiers hold the same 16 bytes.
bool IsEqualGUID(REFIID left, REFIID right);

// These declarations also give the const definitions in ole_guids.cpp external linkage.
extern const IID IID_IUnknown;
extern const IID IID_IMalloc;
extern const IID IID_IStorage;
extern const IID IID_IStream;
extern const IID IID_IEnumSTATSTG;
extern const CLSID CLSID_NULL;

// Storage modes: access in the low bits, sharing, then creation.
constexpr DWORD STGM_READ = 0x00000000;
// Access is a number from 0 to 2 and not a set of flags. STGM_READ is 0 and cannot be tested with
// &, and STGM_READWRITE (2) does not contain the STGM_WRITE bit, so mask with STGM_ACCESS_MASK and
// compare.
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
constexpr DWORD STGM_ACCESS_MASK = 0x00000003;
// The sharing values are also one number, held in bits 4 to 6. STGM_SHARE_DENY_READ (0x30) has the
// bits of both STGM_SHARE_EXCLUSIVE (0x10) and STGM_SHARE_DENY_WRITE (0x20), so mask with 0x70 and
// compare for equality.
constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_PRIORITY = 0x00040000;
// Zero, so it adds nothing to a mode: direct means that STGM_TRANSACTED is absent.
// STGM_FAILIFTHERE is likewise the absence of STGM_CREATE.
constexpr DWORD STGM_DIRECT = 0x00000000;
constexpr DWORD STGM_TRANSACTED = 0x00010000;
constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
// Combines with access and sharing: STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE is 0x1012,
// from which STGM_ACCESS_MASK takes 2, read and write.
constexpr DWORD STGM_CREATE = 0x00001000;
constexpr DWORD STGM_CONVERT = 0x00020000;
constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;

// Element types of STATSTG.
constexpr DWORD STGTY_STORAGE = 1;
// The types are numbers to compare, not bits: STGTY_LOCKBYTES (3) would pass an & test for either
// of the other two.
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STGTY_LOCKBYTES = 3;

// Stat flags: bit 0 leaves the name out.
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;

// Seek origins.
constexpr DWORD STREAM_SEEK_SET = 0;
// Relative to the current position; the distance passed to Seek is a signed LARGE_INTEGER, so it
// can point backwards here and from the end.
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// MoveElementTo.
constexpr DWORD STGMOVE_MOVE = 0;
constexpr DWORD STGMOVE_COPY = 1;

// The task allocator's memory context.
constexpr DWORD MEMCTX_TASK = 1;

// A time in 100-nanosecond steps since 1601.
struct FILETIME {
  // Two 32-bit halves, so the record needs only 4-byte alignment; build the 64-bit count as high
  // << 32 | low instead of reading it through a 64-bit pointer. One second is 10,000,000 steps.
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// The halves overlay QuadPart, which matches on a little-endian machine: QuadPart 0x100000002
// reads as LowPart 2 and HighPart 1. Empty braces zero the struct `u`, and with it all eight
// bytes.
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  uint64_t QuadPart;
};

// The signed form, for distances. The sign sits in HighPart, hence its LONG: -1 is LowPart
// 0xFFFFFFFF with HighPart -1. Setting LowPart alone to a negative number would give a large
// positive distance.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  int64_t QuadPart;
};

// What Stat tells about an element. The name, when given, is memory of the
// task allocator that the caller frees there.
struct STATSTG {
  // A char text in spite of its wide-looking prefix. It belongs to the task allocator, so neither
  // delete nor the C library's free may take it.
  char* pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

// Names of elements to leave out of a copy: a null-terminated list.
using SNB = char**;
