// The session table, session start and end, and the allocations the layer
// makes from the current session's pool heap.
#include "ole/ole_session.h"

#include <cstring>

#include "ole/ole_application.h"
#include "ole/ole_library.h"
#include "ole/site/ole_doc_window.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/task.h"

namespace {

// A slot is free when its session pointer is null; the task handle of a free slot is not looked
// at.
OleSessionSlot gSessions[kOleSessionSlots] = {};
OleTaskQuery gTaskQuery = nullptr;

// Every lookup and change of the table by task goes through here, so a replaced query switches all
// of them together.
HTASK currentTask() { return gTaskQuery != nullptr ? gTaskQuery() : GetCurrentTask(); }

// Frees everything of a session's heap and the heap itself; the heap stops
// being the runtime's current heap.
void dropHeap(PoolHeap* heap, uint32_t tag) {
  // The tag's pieces go first, while the heap still exists. The current heap is cleared before the
  // destroy, so that the runtime is not left pointing at a destroyed heap.
  shPoolFreeTag(heap, tag);
  if (shGetCurrentHeap() == heap) shSetCurrentHeap(nullptr);
  shPoolDestroy(heap);
}

// One use less of `session`, deleting it when none is left; the count left.
int32_t lowerCount(OleSession* session) {
  // The count is copied because the session may be deleted on the next line and its field can't be
  // read after that.
  const int32_t count = --session->referenceCount;
  if (count < 1) session->shObjectDelete(SH_DELETE_FREE);
  return count;
}

// Builds the session and its application object in `heap` under `tag`:
// 0, or the code of the failure, after which nothing of the session is
// left but the heap.
int32_t buildSession(PoolHeap* heap, uint32_t tag) {
  OleSession* session = shObjectNew<OleSession>(heap, tag);
  if (session == nullptr) return OLE_ERR_SUBSYSTEM_INIT;
  // The starter's own use. With a count of 1, a single lowerCount on the failure paths below
  // deletes the session.
  session->referenceCount = 1;
  // The session enters the table before its application object is built, so a ztoleCurrentSession
  // call made during that construction finds it, with application still null.
  if (ztoleAddSession(session) != 0) {
    lowerCount(session);
    return OLE_ERR_TOO_MANY_TASKS;
  }
  session->application = shObjectNew<OleApplication>(heap, tag, session);
  const int32_t code = session->application == nullptr
                           ? OLE_ERR_SUBSYSTEM_INIT
                           : ztoleStartStateCode(session->application->startState);
  if (code == 0) return 0;
  // Deleting the session also deletes the application object through its destructor. The slot is
  // cleared afterwards, so the session can still be looked up while it is being torn down.
  lowerCount(session);
  ztoleRemoveSession();
  return code;
}

}  // namespace

OleSession::OleSession(PoolHeap* heap, uint32_t ownerTag) : ShObject(heap, ownerTag) {}

OleSession::~OleSession() {
  // A ztoleSessionEnd that arrives while the members below are being deleted sees this flag and
  // returns 0, instead of lowering the count and deleting the session a second time.
  keep = 1;
  if (docWindows != nullptr) {
    // Runs from the last entry to the first; with three entries it deletes slots 2, 1 and 0. The
    // entries go before the array that holds them, and both go before the application object.
    for (int32_t index = docWindows->count; index >= 1; --index) {
      static_cast<OleDocWindow*>(docWindows->slots[index - 1])->shObjectDelete(SH_DELETE_FREE);
    }
    docWindows->shObjectDelete(SH_DELETE_FREE);
  }
  docWindows = nullptr;
  if (application != nullptr) application->shObjectDelete(SH_DELETE_FREE);
  application = nullptr;
}

// All bits zero makes each session pointer null, which marks the slot free. Nothing is ended here,
// so sessions still in the table would be forgotten.
void ztoleClearSessionTable() { std::memset(gSessions, 0, sizeof gSessions); }

void ztoleEndAllSessions() {
  for (OleSessionSlot& slot : gSessions) {
    OleSession* session = slot.session;
    if (session == nullptr) continue;
    // The session lies in this heap, so heap and tag are copied out before the object is deleted.
    // The slots are walked directly, because ztoleSessionEnd would reach just the current task's
    // session and would stop at a count above 1.
    PoolHeap* heap = session->heap;
    const uint32_t tag = session->ownerTag;
    session->shObjectDelete(SH_DELETE_FREE);
    dropHeap(heap, tag);
    slot = OleSessionSlot{0, nullptr};
  }
}

int32_t ztoleStartStateCode(int16_t state) {
  switch (state) {
    case OLE_APP_READY:
      return 0;
    case OLE_APP_NO_SESSION:
      return OLE_ERR_TASK_NOT_INITIALIZED;
    case OLE_APP_OLE_TOO_OLD:
      return OLE_ERR_OLE_TOO_OLD;
    case OLE_APP_LIBRARIES_TOO_OLD:
      return OLE_ERR_OLE_LIBRARIES_TOO_OLD;
    case OLE_APP_INIT_FAILED:
      return OLE_ERR_OLE_INIT_FAILED;
    case OLE_APP_NO_LIST:
      return OLE_ERR_APPLICATION_LIST;
    default:  // state 0 and any state the application never sets
      return OLE_ERR_APPLICATION_UNFINISHED;
  }
}

int32_t ztoleSessionStart() {
  // A task that already has a session shares it and its heap; only the count rises, and each such
  // start needs its own ztoleSessionEnd.
  if (OleSession* session = ztoleCurrentSession()) {
    ++session->referenceCount;
    return 0;
  }
  // A session that cannot be had for want of memory is a failed start.
  PoolHeap* heap = shPoolCreateEx(0, GMEM_MOVEABLE | GMEM_SHARE);
  const uint32_t tag = shPoolNewTag(heap);
  // Made current before anything is built, so that allocations from the runtime's current heap
  // during the start land in the session's heap.
  shSetCurrentHeap(heap);
  int32_t code = 0;
  // When memory runs out, control leaves buildSession before code is assigned, so it still holds 0
  // and is set by hand. The session may already be in the table, and its slot is cleared before
  // the heap it lies in is dropped.
  if (!ztoleRunWithoutMemoryBox(heap, [&] { code = buildSession(heap, tag); })) {
    if (ztoleCurrentSession() != nullptr) ztoleRemoveSession();
    code = OLE_ERR_SUBSYSTEM_INIT;
  }
  if (code == 0) return 0;
  dropHeap(heap, tag);
  // Code -4012 with marker -99 becomes 0xF054FF9D, which ztoleErrorBox splits back into the same
  // two values.
  return ztoleMakeResult(OLE_MARKER_SESSION_FAILED, code);
}

int32_t ztoleSessionEnd() {
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr || session->keep != 0) return 0;
  // Copied while the session still exists; lowerCount may delete it, and dropHeap needs both
  // values afterwards.
  PoolHeap* heap = session->heap;
  const uint32_t tag = session->ownerTag;
  const int32_t count = lowerCount(session);
  if (count < 1) {
    dropHeap(heap, tag);
    // The slot still holds the old pointer here, but ztoleRemoveSession only compares it with null
    // and matches the task, so the freed object isn't touched.
    ztoleRemoveSession();
  }
  if (count == 0) return 0;
  // With two uses left the result is 0x00020063: count 2 in the high word, marker 99 in the low
  // word. A positive result is therefore not a failure.
  return ztoleMakeResult(count > 0 ? OLE_MARKER_SESSION_COUNT : OLE_MARKER_SESSION_FAILED, count);
}

OleSession* ztoleCurrentSession() {
  const HTASK task = currentTask();
  for (const OleSessionSlot& slot : gSessions) {
    if (slot.session != nullptr && slot.task == task) return slot.session;
  }
  return nullptr;
}

int32_t ztoleFreeSessionSlot() {
  for (int32_t index = 0; index < kOleSessionSlots; ++index) {
    if (gSessions[index].session == nullptr) return index;
  }
  return OLE_ERR_TOO_MANY_TASKS;
}

// Doesn't check whether the task already has a slot; ztoleSessionStart looks first. With two slots
// for one task, lookup and removal would both take the lower one.
int32_t ztoleAddSession(OleSession* session) {
  const int32_t index = ztoleFreeSessionSlot();
  if (index < 0) return index;
  gSessions[index] = OleSessionSlot{currentTask(), session};
  return 0;
}

// Forgets the session without deleting it; the object and its heap are the caller's business.
int32_t ztoleRemoveSession() {
  const HTASK task = currentTask();
  for (OleSessionSlot& slot : gSessions) {
    if (slot.session == nullptr || slot.task != task) continue;
    slot = OleSessionSlot{0, nullptr};
    return 0;
  }
  return OLE_ERR_TASK_NOT_INITIALIZED;
}

int32_t ztoleHostAttach(void*, int32_t, int32_t, int32_t*, int32_t*) { return 0; }

int32_t ztoleHostQuery(int32_t, int32_t, int32_t, int16_t, int32_t, int16_t) { return 1; }

int32_t ztoleLiveObjectCount() {
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr || session->application == nullptr) return 0;
  return session->application->openCount;
}

int32_t ztoleSessionAlloc(void** out, uint16_t size) {
  *out = nullptr;
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr) return 0;
  // If the pool runs out, control unwinds past the assignment and *out keeps the null set above,
  // so callers must test the pointer, not the return value.
  ztoleRunWithoutMemoryBox(session->heap, [&] { *out = shPoolAlloc(session->heap, size, session->ownerTag); });
  if (*out != nullptr) std::memset(*out, 0, size);
  return 0;
}

int32_t ztoleSessionFree(void** piece) {
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr || *piece == nullptr) return 0;
  shPoolFree(session->heap, *piece);
  *piece = nullptr;
  return 0;
}

int32_t ztoleSessionLoadString(ShString** out, UINT id) {
  *out = nullptr;
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr) return 0;
  *out = shObjectNew<ShString>(session->heap, session->ownerTag);
  if (*out != nullptr) shStringLoadRes(ztoleLibraryInstance(), id, *out);
  return 0;
}

OleTaskQuery ztoleSetTaskQuery(OleTaskQuery query) {
  const OleTaskQuery previous = gTaskQuery;
  gTaskQuery = query;
  return previous;
}
