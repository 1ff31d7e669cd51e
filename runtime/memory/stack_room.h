// Room on the machine stack for walks whose depth follows their input: a
// walk that recurses calls shWithStackRoom at each level, and once the
// stack in use runs low the rest of the walk goes on on a stack of its own
// taken from the heap, so that how deep a walk goes is bounded by memory,
// not by the stack the thread was started with.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

// The bytes a stack must still have below the caller for one more level of
// a walk, the calls that level makes outside the walk included.
constexpr std::size_t SH_STACK_RESERVE = std::size_t{256} << 10;

// The bytes of each stack taken from the heap.
constexpr std::size_t SH_STACK_SEGMENT = std::size_t{8} << 20;

// True when fewer than SH_STACK_RESERVE bytes are left below the caller on
// the stack in use (the thread's own or one taken from the heap).
bool shStackRoomLow();

// Runs `work(argument)` on a new stack of SH_STACK_SEGMENT bytes taken from
// the heap, on the same thread, and frees the stack when it returns. An
// exception `work` throws is carried back and thrown again on the caller's
// stack.
void shRunOnNewStack(void (*work)(void*), void* argument);

// Returns what `work()` returns, run where it is (the common case) or, when
// the stack in use runs low, on a new stack from the heap.
template <typename Work>
std::invoke_result_t<Work&> shWithStackRoom(Work&& work) {
  using Result = std::invoke_result_t<Work&>;
  if (!shStackRoomLow()) return work();
  if constexpr (std::is_void_v<Result>) {
    shRunOnNewStack([](void* each) { (*static_cast<std::remove_reference_t<Work>*>(each))(); }, &work);
  } else {
    struct Call {
      std::remove_reference_t<Work>& work;
      std::optional<Result> result;
    } call{work, std::nullopt};
    shRunOnNewStack([](void* each) {
      auto* c = static_cast<Call*>(each);
      c->result.emplace(c->work());
    }, &call);
    return std::move(*call.result);
  }
}
