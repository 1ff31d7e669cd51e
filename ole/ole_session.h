// OLE sessions: one per Windows task, each with a pool heap of its own in
// which the layer allocates every object of the task, and the task's OLE
// application object, which starts OLE. Sessions live in a fixed table of
// 50 slots keyed by task handle and are counted: each start raises the
// count, each end lowers it, and the last end destroys the session.
#pragma once

#include <cstdint>

#include "platform/kernel/catch_throw.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_string.h"

class OleApplication;
class ShPtrArray;

// Markers in the low word of a session result; the code sits in the high word.
constexpr int16_t OLE_MARKER_SESSION_FAILED = -99;  // 0xFF9D: a negative code
constexpr int16_t OLE_MARKER_SESSION_COUNT = 99;    // 0x0063: a positive value

// The layer's codes of session start and stop.
constexpr int32_t OLE_ERR_TOO_MANY_TASKS = -4003;
constexpr int32_t OLE_ERR_TASK_NOT_INITIALIZED = -4004;
constexpr int32_t OLE_ERR_SUBSYSTEM_INIT = -4012;
constexpr int32_t OLE_ERR_OLE_TOO_OLD = -6001;
constexpr int32_t OLE_ERR_OLE_LIBRARIES_TOO_OLD = -6002;
constexpr int32_t OLE_ERR_OLE_INIT_FAILED = -6003;
constexpr int32_t OLE_ERR_APPLICATION_UNFINISHED = -6035;
constexpr int32_t OLE_ERR_APPLICATION_LIST = -6250;

constexpr int kOleSessionSlots = 50;

// A result of the layer for a caller outside it: `marker` in the low word,
// `code` in the high word.
constexpr int32_t ztoleMakeResult(int16_t marker, int32_t code) {
  return static_cast<int32_t>((static_cast<uint32_t>(code) << 16) | static_cast<uint16_t>(marker));
}

// One task's session, allocated from its own pool heap under its owner tag.
class OleSession : public ShObject {
 public:
  OleSession(PoolHeap* heap, uint32_t ownerTag);
  // Sets the keep flag and deletes the document-window entries and the
  // application object.
  ~OleSession() override;

  int32_t referenceCount = 0;
  OleApplication* application = nullptr;  // owned
  ShPtrArray* docWindows = nullptr;       // the document-window entries (owned), made on first use
  int16_t keep = 0;                       // set while the session is destroyed
};

struct OleSessionSlot {
  HTASK task;
  OleSession* session;  // null: the slot is free
};

// Clears the session table; called at library load.
void ztoleClearSessionTable();

// Ends every session still in the table, whatever its count: the library's
// exit, so that OLE is stopped and the session heaps freed.
void ztoleEndAllSessions();

// Starts or reuses the current task's session. 0, or marker -99 with
// -4003 (table full), -4012 (no memory for the session or its application
// object) or the code of the application's start state.
int32_t ztoleSessionStart();

// Ends one use of the current task's session. 0 when there is none, while
// it is being destroyed, or when this end destroyed it; otherwise marker
// +99 with the remaining count.
int32_t ztoleSessionEnd();

// The current task's session, or null.
OleSession* ztoleCurrentSession();

// Enters `session` into the first free slot under the current task; 0 or
// -4003 when all slots are used.
int32_t ztoleAddSession(OleSession* session);

// The index of the first free slot, or -4003.
int32_t ztoleFreeSessionSlot();

// Clears the current task's slot; 0 or -4004 when it has none.
int32_t ztoleRemoveSession();

// The session start error of an application start state (0 for state 1,
// OLE up); an unknown state is a failure too.
int32_t ztoleStartStateCode(int16_t state);

// Host hooks of new sites; they change nothing. ztoleHostAttach answers 0,
// ztoleHostQuery 1.
int32_t ztoleHostAttach(void* site, int32_t hostValue1, int32_t hostValue2, int32_t* hostValue4,
                        int32_t* hostValue3);
int32_t ztoleHostQuery(int32_t hostValue1, int32_t hostValue2, int32_t hostValue4, int16_t a, int32_t b,
                       int16_t c);

// The application object's count of open container documents and data
// objects of the current task; 0 without session or application.
int32_t ztoleLiveObjectCount();

// *out becomes a zero-filled piece of `size` bytes of the current session's
// heap under its tag, or null without session or memory. Always 0.
int32_t ztoleSessionAlloc(void** out, uint16_t size);

// Frees *piece into the current session's heap and clears it, when there is
// a session and a piece. Always 0.
int32_t ztoleSessionFree(void** piece);

// *out becomes a new string of the session's heap holding string resource
// `id` of the layer's module, or null when it cannot be made (or there is
// no session). Always 0.
int32_t ztoleSessionLoadString(ShString** out, UINT id);

// Runs `body` with out of memory in `heap` unwinding back here instead of
// asking the user; false when it did. The layer's allocations inside OLE's
// calls fail this way, as its results report them.
template <typename Body>
bool ztoleRunWithoutMemoryBox(PoolHeap* heap, Body&& body) {
  CATCHBUF outOfMemory;
  CATCHBUF* const previous = shPoolSetCatch(heap, &outOfMemory);
  const int thrown = catchPoint(outOfMemory, body);
  shPoolSetCatch(heap, previous);
  return thrown == 0;
}

// Where the layer asks for the current task; tests name several tasks with
// it. Returns the query it replaces; null restores GetCurrentTask.
using OleTaskQuery = HTASK (*)();
OleTaskQuery ztoleSetTaskQuery(OleTaskQuery query);
