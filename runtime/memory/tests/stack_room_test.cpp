// Stack room for deep walks: a recursion far deeper than the thread's stack
// goes on on stacks from the heap, gives its result, and an exception thrown
// at its foot reaches the caller's handler.
#include "runtime/memory/stack_room.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace {

// Counts down to zero, one frame of a few hundred bytes a level; throws at
// the foot when asked.
int depthOf(int levels, bool throwAtFoot) {
  return shWithStackRoom([=] {
    volatile char frame[256] = {};
    if (levels == 0) {
      if (throwAtFoot) throw std::runtime_error("foot");
      return 0;
    }
    return depthOf(levels - 1, throwAtFoot) + 1 + frame[0];
  });
}

struct Walk {
  int levels;
  int result = -1;
  bool caught = false;
};

// Runs both walks on a thread of 128 KB of stack, less than the reserve.
void* walkOnSmallStack(void* argument) {
  auto* run = static_cast<Walk*>(argument);
  run->result = depthOf(run->levels, false);
  try {
    depthOf(run->levels, true);
  } catch (const std::runtime_error&) {
    run->caught = true;
  }
  return nullptr;
}

TEST(StackRoomTest, ADeepRecursionFitsASmallStackAndCarriesItsException) {
  Walk run{200000};
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{128} << 10), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, walkOnSmallStack, &run), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(run.result, run.levels);
  EXPECT_TRUE(run.caught);
}

}  // namespace
