#include "tests/physics/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* countedBulletAlloc(size_t n) {
  if (counting) ++allocations;
  return std::malloc(n);
}
void bulletFree(void* p) { std::free(p); }

}  // namespace

// The program's own allocations, replaced for the whole test program (counted only when asked).
void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sky::test {

void startCountingAllocations() {
  // Bullet's default allocator sits on malloc as well, so memory passes freely between the two.
  btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
  allocations = 0;
  counting = true;
}

int stopCountingAllocations() {
  counting = false;
  btAlignedAllocSetCustom(nullptr, nullptr);
  return allocations;
}

}  // namespace sky::test
