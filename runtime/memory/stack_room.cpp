// Stacks from the heap for deep walks: the low end of the stack in use is
// known per thread (the thread's own from its attributes, else the stack
// last taken from the heap), and a new stack is entered and left with the
// context switch of the C library, announced to the address sanitizer so
// that it follows the walk across stacks.
#include "runtime/memory/stack_room.h"

#include <pthread.h>
#include <ucontext.h>

#include <cstdlib>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SH_STACK_ROOM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SH_STACK_ROOM_ASAN 1
#endif
#endif

#ifdef SH_STACK_ROOM_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The lowest address of the thread's own stack that a walk may reach: above
// the guard area, or null when the thread's stack cannot be told.
const char* threadStackLow() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return nullptr;
  void* address = nullptr;
  std::size_t size = 0;
  std::size_t guard = 0;
  const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
  pthread_attr_getguardsize(&attributes, &guard);
  pthread_attr_destroy(&attributes);
  return known ? static_cast<const char*>(address) + guard : nullptr;
}

struct StackInUse {
  const char* low = threadStackLow();
};

thread_local StackInUse inUse;

// What a new stack runs and how it gets back.
struct Segment {
  void (*work)(void*);
  void* argument;
  ucontext_t caller;
  ucontext_t own;
  std::exception_ptr failure;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
};

thread_local Segment* entering = nullptr;

void runSegment() {
  Segment* segment = entering;
#ifdef SH_STACK_ROOM_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &segment->callerBottom, &segment->callerSize);
#endif
  try {
    segment->work(segment->argument);
  } catch (...) {
    segment->failure = std::current_exception();
  }
#ifdef SH_STACK_ROOM_ASAN
  __sanitizer_start_switch_fiber(nullptr, segment->callerBottom, segment->callerSize);
#endif
}

}  // namespace

bool shStackRoomLow() {
  const char* low = inUse.low;
  if (low == nullptr) return false;
  const auto* here = static_cast<const char*>(__builtin_frame_address(0));
  return here < low || static_cast<std::size_t>(here - low) < SH_STACK_RESERVE;
}

void shRunOnNewStack(void (*work)(void*), void* argument) {
  char* stack = static_cast<char*>(std::malloc(SH_STACK_SEGMENT));
  if (stack == nullptr) throw std::bad_alloc();
  Segment segment{work, argument, {}, {}, nullptr};
  getcontext(&segment.own);
  segment.own.uc_stack.ss_sp = stack;
  segment.own.uc_stack.ss_size = SH_STACK_SEGMENT;
  segment.own.uc_link = &segment.caller;
  makecontext(&segment.own, runSegment, 0);

  const char* outerLow = inUse.low;
  inUse.low = stack;
  entering = &segment;
#ifdef SH_STACK_ROOM_ASAN
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, stack, SH_STACK_SEGMENT);
#endif
  swapcontext(&segment.caller, &segment.own);
#ifdef SH_STACK_ROOM_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
  inUse.low = outerLow;
  std::free(stack);
  if (segment.failure) std::rethrow_exception(segment.failure);
}
