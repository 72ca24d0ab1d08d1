/*
 * Replaces the global operator new and delete of the test program. Each form of new ends in
 * Allocate, which asks Fails whether to count or refuse the request and puts a Tag before the
 * address; each form of delete ends in Free, which reads that Tag back. A test calls Arm, runs its
 * code, calls Disarm and then reads the counts. The counters are plain globals without locking, so
 * an armed run belongs on one thread.
 */
#include "plugin/testing/AllocationFaults.h"

#include <cstdlib>
#include <new>

namespace {

// Constant initial values make these ready before any static constructor allocates.
bool armed = false;
size_t failAt = 0;
size_t counted = 0;
bool failed = false;
int pauses = 0;
// Arm leaves this alone: a counted block may outlive its run, and its later release must still
// find itself in the count.
size_t held = 0;

// What every block carries just before the address handed out: where the
// system's block starts, and whether the allocation was counted.
struct Tag {
  void* block;
  bool counted;
};
constexpr size_t kTagRoom = 16;
static_assert(sizeof(Tag) <= kTagRoom);

Tag* TagOf(void* address) { return reinterpret_cast<Tag*>(static_cast<char*>(address) - kTagRoom); }

// Counts the allocation about to be made; true for the one planned to fail.
bool Fails(bool& counts) {
  // Reported to the caller as well, since the Tag must remember it after the armed state has
  // changed.
  counts = armed && pauses == 0;
  if (!counts) return false;
  ++counted;
  // Equality fails one allocation, not all later ones: after Arm(3) the third is refused and the
  // fourth goes through. Here counted is at least 1, so a plan of 0 matches nothing.
  if (counted != failAt) return false;
  failed = true;
  return true;
}

// A block of size bytes at the alignment, or null when the planned failure
// or the system says no.
void* Allocate(size_t size, size_t alignment) noexcept {
  bool counts = false;
  if (Fails(counts)) return nullptr;
  // The room in front holds the Tag and keeps the address aligned. For 10 bytes at alignment 64
  // the block is 74 bytes, the address is block + 64 and the Tag sits at block + 48.
  const size_t room = alignment > kTagRoom ? alignment : kTagRoom;
  void* block = nullptr;
  if (posix_memalign(&block, room, room + size) != 0) return nullptr;
  void* address = static_cast<char*>(block) + room;
  *TagOf(address) = Tag{block, counts};
  if (counts) ++held;
  return address;
}

void* Throwing(void* address) {
  if (address == nullptr) throw std::bad_alloc();
  return address;
}

void Free(void* address) noexcept {
  if (address == nullptr) return;
  // Copied out first, because the Tag lies inside the block about to be freed.
  const Tag tag = *TagOf(address);
  // The Tag decides, not the armed state: a counted block freed after Disarm or during a Pause
  // still lowers the count.
  if (tag.counted) --held;
  std::free(tag.block);
}

constexpr size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

size_t Bytes(std::align_val_t alignment) { return static_cast<size_t>(alignment); }

}  // namespace

void AllocationFaults::Arm(size_t nth) {
  armed = true;
  failAt = nth;
  counted = 0;
  failed = false;
}

void AllocationFaults::Disarm() { armed = false; }

size_t AllocationFaults::Counted() { return counted; }

bool AllocationFaults::Failed() { return failed; }

size_t AllocationFaults::Held() { return held; }

// A depth rather than a flag, so the end of an inner Pause does not resume counting inside an
// outer one.
AllocationFaults::Pause::Pause() { ++pauses; }

AllocationFaults::Pause::~Pause() { --pauses; }

void* operator new(size_t size) { return Throwing(Allocate(size, kPlain)); }

void* operator new[](size_t size) { return Throwing(Allocate(size, kPlain)); }

void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }

void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }

void* operator new(size_t size, std::align_val_t alignment) {
  return Throwing(Allocate(size, Bytes(alignment)));
}

void* operator new[](size_t size, std::align_val_t alignment) {
  return Throwing(Allocate(size, Bytes(alignment)));
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, Bytes(alignment));
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, Bytes(alignment));
}

// Size and alignment are ignored in all these forms: the Tag already tells where the system's
// block starts.
void operator delete(void* address) noexcept { Free(address); }
void operator delete[](void* address) noexcept { Free(address); }
void operator delete(void* address, size_t) noexcept { Free(address); }
void operator delete[](void* address, size_t) noexcept { Free(address); }
void operator delete(void* address, const std::nothrow_t&) noexcept { Free(address); }
void operator delete[](void* address, const std::nothrow_t&) noexcept { Free(address); }
void operator delete(void* address, std::align_val_t) noexcept { Free(address); }
void operator delete[](void* address, std::align_val_t) noexcept { Free(address); }
void operator delete(void* address, size_t, std::align_val_t) noexcept { Free(address); }
void operator delete[](void* address, size_t, std::align_val_t) noexcept { Free(address); }
void operator delete(void* address, std::align_val_t, const std::nothrow_t&) noexcept {
  Free(address);
}
void operator delete[](void* address, std::align_val_t, const std::nothrow_t&) noexcept {
  Free(address);
}
