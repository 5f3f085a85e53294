#include "HugePages.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace HugePages {
namespace {

constexpr int kStep = 64 << 20;  // heap growth and the size kept at its top when freed

bool enabled = false;
std::uintptr_t covered = 0;  // the heap below this address is marked

std::uintptr_t pageDown(std::uintptr_t a) {
  auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return a & ~(page - 1);
}

}  // namespace

void setUp() {
  // The interpreter runs on a thread of its own, which would otherwise get an
  // arena that does not grow the heap.
  enabled = mallopt(M_ARENA_MAX, 1) == 1 && mallopt(M_TOP_PAD, kStep) == 1 &&
            mallopt(M_TRIM_THRESHOLD, 2 * kStep) == 1 && mallopt(M_MMAP_THRESHOLD, kStep) == 1;
  void* top = sbrk(0);
  if (top == reinterpret_cast<void*>(-1)) {
    enabled = false;
    return;
  }
  covered = pageDown(reinterpret_cast<std::uintptr_t>(top));
}

void cover() {
  if (!enabled) return;
  void* top = sbrk(0);
  if (top == reinterpret_cast<void*>(-1)) return;
  auto end = reinterpret_cast<std::uintptr_t>(top);
  if (end <= covered) {
    covered = pageDown(end);  // given back at the top: marked again when it grows back
    return;
  }
  // Failure only means small pages, as before.
  madvise(reinterpret_cast<void*>(covered), end - covered, MADV_HUGEPAGE);
  covered = pageDown(end);
}

}  // namespace HugePages
