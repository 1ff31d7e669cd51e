// Sessions per task: counting starts and ends, the full table, failed
// starts that leave nothing behind, the library's exit, the allocations
// from a session's heap, and the error box that shows the layer's results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ole/ole_application.h"
#include "ole/ole_error_box.h"
#include "ole/tests/ole_fixture.h"
#include "platform/fault_points.h"
#include "platform/responder.h"

namespace {

using OleSessions = OleLayerTest;

TEST_F(OleSessions, TwoStartsAndOneEndKeepTheSessionUntilTheSecondEnd) {
  EXPECT_EQ(ztoleSessionEnd(), 0);  // no session yet
  ASSERT_EQ(ztoleSessionStart(), 0);
  OleSession* session = ztoleCurrentSession();
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(ztoleSessionStart(), 0);
  EXPECT_EQ(ztoleCurrentSession(), session);
  EXPECT_EQ(session->referenceCount, 2);
  EXPECT_EQ(oleInitializeCount(), 1);

  // The high word is the count still open and the low word the marker: 0x0001 is 1 and 0x0063 is
  // 99. The last end gives a plain 0 instead.
  EXPECT_EQ(ztoleSessionEnd(), 0x00010063);  // count 1 beside marker +99
  EXPECT_EQ(ztoleCurrentSession(), session);
  EXPECT_EQ(ztoleSessionEnd(), 0);
  EXPECT_EQ(ztoleCurrentSession(), nullptr);
  EXPECT_EQ(oleInitializeCount(), 0);  // the last end stops OLE
  EXPECT_EQ(ztoleSessionEnd(), 0);
}

TEST_F(OleSessions, TheFiftyFirstTaskIsRefusedAndTheTableStaysAsItWas) {
  for (HTASK t = 1; t <= kOleSessionSlots; ++t) {
    task() = t;
    ASSERT_EQ(ztoleSessionStart(), 0) << "task " << t;
  }
  // Asked while task 50 is still current: the search for a free slot looks at the table, not at
  // the task.
  EXPECT_EQ(ztoleFreeSessionSlot(), OLE_ERR_TOO_MANY_TASKS);
  task() = kOleSessionSlots + 1;
  // The high word 0xF05D is -4003 as a signed 16-bit number, and the low word 0xFF9D is -99.
  EXPECT_EQ(ztoleSessionStart(), static_cast<int32_t>(0xF05DFF9D));  // -4003 beside marker -99
  EXPECT_EQ(ztoleCurrentSession(), nullptr);
  EXPECT_EQ(ztoleRemoveSession(), OLE_ERR_TASK_NOT_INITIALIZED);
  for (HTASK t = 1; t <= kOleSessionSlots; ++t) {
    task() = t;
    EXPECT_NE(ztoleCurrentSession(), nullptr) << "task " << t;
  }
  // Ending one task's session frees its slot for another task.
  task() = 7;
  EXPECT_EQ(ztoleSessionEnd(), 0);
  task() = kOleSessionSlots + 1;
  // Slots count from 0. Task 7 was the seventh to start, so its end frees slot 6, and the new task
  // gets that one.
  EXPECT_EQ(ztoleFreeSessionSlot(), 6);
  EXPECT_EQ(ztoleSessionStart(), 0);
}

TEST_F(OleSessions, TheLibrarysExitEndsTheSessionsStillRunning) {
  ASSERT_EQ(ztoleSessionStart(), 0);
  ASSERT_EQ(ztoleSessionStart(), 0);
  task() = 2;
  ASSERT_EQ(ztoleSessionStart(), 0);
  // The fixture's TearDown calls the exit once more, so a second exit with no session left must do
  // no harm.
  ztoleLibExit(module_);
  EXPECT_EQ(ztoleCurrentSession(), nullptr);
  task() = 1;
  EXPECT_EQ(ztoleCurrentSession(), nullptr);
  EXPECT_EQ(oleInitializeCount(), 0);
}

TEST_F(OleSessions, NoMemoryForTheSessionIsAFailedStartThatLeavesNothing) {
  const std::size_t blocks = globalLiveBlockCount();
  faultArm(FaultPoint::GlobalAlloc, 2, -1);  // the heap's own block, then nothing
  const int32_t result = ztoleSessionStart();
  // The fault has to be off before the last line of the test, which starts a session that must get
  // its memory.
  faultReset();
  EXPECT_EQ(result, ztoleMakeResult(OLE_MARKER_SESSION_FAILED, OLE_ERR_SUBSYSTEM_INIT));
  EXPECT_EQ(ztoleCurrentSession(), nullptr);
  EXPECT_EQ(ztoleFreeSessionSlot(), 0);
  EXPECT_EQ(globalLiveBlockCount(), blocks);
  // A failed start must also take back the current heap, or later allocations would go to a heap
  // that is gone.
  EXPECT_EQ(shGetCurrentHeap(), nullptr);
  EXPECT_EQ(ztoleSessionStart(), 0);  // and the next start works
}

TEST_F(OleSessions, EveryStartStateButReadyIsAFailure) {
  // Two rows hold states outside the named ones, 7 and -1. They fall back to -6035, the code of an
  // unfinished start.
  const struct {
    int16_t state;
    int32_t code;
  } cases[] = {{OLE_APP_UNFINISHED, -6035}, {OLE_APP_READY, 0},        {OLE_APP_NO_SESSION, -4004},
               {OLE_APP_OLE_TOO_OLD, -6001}, {OLE_APP_LIBRARIES_TOO_OLD, -6002}, {OLE_APP_INIT_FAILED, -6003},
               {OLE_APP_NO_LIST, -6250},    {7, -6035},                {-1, -6035}};
  for (const auto& c : cases) EXPECT_EQ(ztoleStartStateCode(c.state), c.code) << "state " << c.state;
}

TEST_F(OleSessions, PiecesAndStringsComeFromTheSessionsHeap) {
  // Starts out non-null to show that the call clears it. Without a session the result is still 0,
  // so a caller must test the pointer and not the result.
  void* piece = reinterpret_cast<void*>(1);
  EXPECT_EQ(ztoleSessionAlloc(&piece, 16), 0);
  EXPECT_EQ(piece, nullptr);  // no session
  ShString* text = nullptr;
  EXPECT_EQ(ztoleSessionLoadString(&text, 10003), 0);
  EXPECT_EQ(text, nullptr);

  ASSERT_EQ(ztoleSessionStart(), 0);
  OleSession* session = ztoleCurrentSession();
  // Counted after the start, so that pieces the session itself holds are part of the base the free
  // is measured against.
  const uint32_t pieces = session->heap->livePieces;
  ASSERT_EQ(ztoleSessionAlloc(&piece, 16), 0);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(shPoolPieceTag(piece), session->ownerTag);
  // The memory comes zeroed. The length is given because a string built from the pointer alone
  // would end at the first NUL.
  EXPECT_EQ(std::string(static_cast<const char*>(piece), 16), std::string(16, '\0'));
  EXPECT_EQ(ztoleSessionFree(&piece), 0);
  EXPECT_EQ(piece, nullptr);
  EXPECT_EQ(session->heap->livePieces, pieces);

  ASSERT_EQ(ztoleSessionLoadString(&text, 10003), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->text, "Maximum number of tasks exceeded");
  // The loaded string is the caller's to delete.
  text->shObjectDelete(SH_DELETE_FREE);
}

// Keeps the message boxes it is shown.
class BoxRecorder : public Responder {
 public:
  // Joins caption, style and text with bars, so one comparison covers all three. The 0 in the
  // expected "ZT Remote Object|0|" is the style.
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT style) override {
    boxes.push_back(caption + "|" + std::to_string(style) + "|" + text);
    return 1;
  }
  std::vector<std::string> boxes;
};

TEST_F(OleSessions, TheErrorBoxShowsTheCodeItsMessageAndTheMarker) {
  BoxRecorder recorder;
  // Declared after the recorder, so it is destroyed first and never refers to a recorder that is
  // gone.
  ScopedResponder answering(recorder);
  // The box shows the code with its sign turned: -4003 appears as 4003 and the count 2 as -2. A
  // negative code answers 1 and a zero or positive one 0, whether or not a box appears: -6250
  // answers 1 without one. A code without a message, such as -4105, leaves the place before the
  // exclamation mark empty.
  const struct {
    int32_t result;
    int16_t answer;
    const char* shown;  // null: no box
  } cases[] = {
      {0, 0, nullptr},
      {ztoleMakeResult(OLE_MARKER_SESSION_FAILED, -4003), 1,
       "Facility Error:\n 4003 - Maximum number of tasks exceeded!\n\nUser Error:\n-99"},
      {ztoleMakeResult(-9, -4105), 1, "Facility Error:\n 4105 - !\n\nUser Error:\n-9"},
      {-4004, 1, "Facility Error:\n 4004 - Task not initialized!\n\nUser Error:\n0"},  // a plain code
      {ztoleMakeResult(OLE_MARKER_SESSION_COUNT, 2), 0, "Facility Information:\n -2 - !\n\nUser Information:\n99"},
      {ztoleMakeResult(OLE_MARKER_SESSION_FAILED, -6250), 1, nullptr},  // no message text below -6000
  };
  for (const auto& c : cases) {
    recorder.boxes.clear();
    EXPECT_EQ(ztoleErrorBox(0, c.result), c.answer) << c.result;
    if (c.shown == nullptr) {
      EXPECT_TRUE(recorder.boxes.empty()) << c.result;
    } else {
      ASSERT_EQ(recorder.boxes.size(), 1u) << c.result;
      EXPECT_EQ(recorder.boxes[0], std::string("ZT Remote Object|0|") + c.shown);
    }
  }
}

}  // namespace
