#include "HugePages.hpp"

#include "AddressSpace.hpp"
#include "Fatal.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace HugePages {
namespace {

constexpr std::size_t kStep = std::size_t{64} << 20;  // heap growth and the size kept at its top when freed
constexpr std::size_t kHuge = std::size_t{2} << 20;  // a huge page
// Blocks from this size up are mapped here: the heap would map them itself,
// outside the memory it marks.
constexpr std::size_t kMapped = kStep;

bool enabled = false;
bool padded = true;  // until an allocation fails; the system's own default pads too
std::uintptr_t covered = 0;  // the heap below this address is marked

// cover runs for every store entry made: the page size is asked for once.
const std::uintptr_t kPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));

std::uintptr_t pageDown(std::uintptr_t a) { return a & ~(kPage - 1); }

std::size_t mappedSize(std::size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }

}  // namespace

void allocationFailed() {
  bool gaveUpPadding = padded;
  if (padded) {
    padded = false;
    mallopt(M_TOP_PAD, 0);
  }
  // The heap keeps what is freed at its top, up to the trim threshold; a block
  // mapped outside the heap can need that room. Memory came back only if the
  // top came down: what malloc_trim answers also counts pages merely advised
  // away, which give no room back.
  void* before = sbrk(0);
  malloc_trim(0);
  bool cameDown = before != reinterpret_cast<void*>(-1) && sbrk(0) < before;
  if (!gaveUpPadding && !cameDown) Fatal::fatal("out of memory");
}

void* allocate(std::size_t bytes) {
  if (bytes < kMapped) {
    void* block;
    while ((block = std::calloc(1, bytes)) == nullptr) allocationFailed();
    return block;
  }
  // One huge page more than asked, so that the block can start on a huge-page
  // boundary; the ends left over are unmapped.
  std::size_t size = mappedSize(bytes);
  const int prot = PROT_READ | PROT_WRITE, flags = MAP_PRIVATE | MAP_ANONYMOUS;
  void* area;
  while ((area = mmap(nullptr, size + kHuge, prot, flags, -1, 0)) == MAP_FAILED) allocationFailed();
  auto start = reinterpret_cast<std::uintptr_t>(area);
  std::uintptr_t aligned = (start + kHuge - 1) & ~(kHuge - 1);
  if (aligned > start) munmap(area, aligned - start);
  if (aligned + size < start + size + kHuge) {
    munmap(reinterpret_cast<void*>(aligned + size), start + size + kHuge - aligned - size);
  }
  // Failure only means small pages.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void release(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kMapped) {
    std::free(block);
  } else {
    munmap(block, mappedSize(bytes));
  }
}

void setUp() {
  // Each growth asks for the padding beyond what it needs, so under a limit
  // the padding takes only a share of the room; when a growth fails all the
  // same, allocationFailed gives the padding up.
  std::size_t step = std::min(kStep, AddressSpace::share());
  int pad = static_cast<int>(step);
  // The interpreter runs on a thread of its own, which would otherwise get an
  // arena that does not grow the heap.
  enabled = mallopt(M_ARENA_MAX, 1) == 1 && mallopt(M_TOP_PAD, pad) == 1 &&
            mallopt(M_TRIM_THRESHOLD, 2 * pad) == 1 && mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapped)) == 1;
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
