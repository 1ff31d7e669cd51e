// The library's start and stop sequences, seen through a log of the calls
// into the subsystems (the test program wraps them), and the refused load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win_types.h"
#include "plugin/library_entry.h"
#include "runtime/images/image_libraries.h"
#include "runtime/images/library_entries.h"
#include "runtime/library_instance.h"
#include "runtime/objects/library_start.h"

namespace {
// Records the order in which starting and stopping the library reaches its subsystems. Each
// __wrap_ function adds a line to this list and then forwards to its __real_ twin, so the
// subsystems truly run while the log grows. The tests call npLibMain and WEP and compare the log
// or the hooks left installed. The library instance is shared by the process, so tests that start
// the library save it and put it back.
std::vector<std::string> calls;
}

extern "C" {
// The names are the C++ symbols with the linker's prefix, and extern "C" keeps them from being
// mangled again. The final letters encode the parameter types, t being an unsigned short, so a
// changed signature in a subsystem needs a new name here.
int __real__Z9shLibInitt(HINSTANCE);
void __real__Z9shLibTermi(int);
void __real__Z12emModuleInitt(HINSTANCE);
void __real__Z12emModuleTermt(HINSTANCE);
int __real__Z12ztoleLibInitt(HINSTANCE);
void __real__Z12ztoleLibExitt(HINSTANCE);
BOOL __real__Z9LocalInitjjj(UINT, UINT, UINT);


// The handle is noted too, so the log shows that the library's own instance was passed on.
int __wrap__Z9shLibInitt(HINSTANCE instance) {
  calls.push_back("shLibInit " + std::to_string(instance));
  return __real__Z9shLibInitt(instance);
}
void __wrap__Z9shLibTermi(int arg) {
  calls.push_back("shLibTerm");
  __real__Z9shLibTermi(arg);
}
void __wrap__Z12emModuleInitt(HINSTANCE instance) {
  calls.push_back("emModuleInit " + std::to_string(instance));
  __real__Z12emModuleInitt(instance);
}
void __wrap__Z12emModuleTermt(HINSTANCE instance) {
  calls.push_back("emModuleTerm");
  __real__Z12emModuleTermt(instance);
}
int __wrap__Z12ztoleLibInitt(HINSTANCE instance) {
  calls.push_back("ztoleLibInit " + std::to_string(instance));
  return __real__Z12ztoleLibInitt(instance);
}
void __wrap__Z12ztoleLibExitt(HINSTANCE instance) {
  calls.push_back("ztoleLibExit");
  __real__Z12ztoleLibExitt(instance);
}
BOOL __wrap__Z9LocalInitjjj(UINT segment, UINT start, UINT end) {
  // Of the three arguments only the end is noted: it carries the heap size given to npLibMain.
  calls.push_back("LocalInit " + std::to_string(end));
  return __real__Z9LocalInitjjj(segment, start, end);
}
}

namespace {

TEST(LibraryEntryTest, StartsInOrderAndStopsInTheSameOrder) {
  calls.clear();
  HINSTANCE previous = shGetLibraryInstance();
  ASSERT_EQ(npLibMain(77, 0, 4096, nullptr), TRUE);
  EXPECT_EQ(npModuleInstance(), 77);
  EXPECT_EQ(shGetLibraryInstance(), 77);
  ASSERT_EQ(WEP(0), 1);
  // The stop runs in the order of the start, not in reverse, and LocalInit has no counterpart in
  // it.
  const std::vector<std::string> expected = {
      "shLibInit 77", "emModuleInit 77", "ztoleLibInit 77", "LocalInit 4096",
      "shLibTerm",    "emModuleTerm",    "ztoleLibExit",
  };
  EXPECT_EQ(calls, expected);
  shSetLibraryInstance(previous);
}

TEST(LibraryEntryTest, StartingInstallsTheImageExitStepAndTheLibraryEntryReader) {
  // Setting a reader returns the one before. Both hooks are emptied first, so finding them set
  // afterwards proves that this start installed them.
  const ShLibraryEntryReader saved = shSetLibraryEntryReader(nullptr);
  shLibSteps().freeImageLibraries = nullptr;
  HINSTANCE previous = shGetLibraryInstance();
  ASSERT_EQ(npLibMain(79, 0, 4096, nullptr), TRUE);
  EXPECT_EQ(shLibSteps().freeImageLibraries, &shFreeImageLibraries);
  // One call does two things: it restores the saved reader and returns the one the start had put
  // in.
  EXPECT_NE(shSetLibraryEntryReader(saved), nullptr) << "pictures can come from library entries";
  WEP(0);
  shSetLibraryInstance(previous);
}

TEST(LibraryEntryTest, AZeroHeapRefusesTheLoadWithNothingStarted) {
  calls.clear();
  // The heap size is checked before any subsystem is touched, so no WEP is needed to undo
  // anything.
  EXPECT_EQ(npLibMain(78, 0, 0, nullptr), 0);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
