#include "AddressSpace.hpp"

#include <cstdint>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace AddressSpace {
namespace {

// The current limit of this kind, or SIZE_MAX when there is none.
std::size_t limitOf(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return limit.rlim_cur;
}

// Mapped writable and private, as a stack or heap is, the block counts
// against both limits and against the system's commit limit.
bool canMap(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  munmap(p, size);
  return true;
}

std::size_t measure() {
  std::size_t limit = limitOf(RLIMIT_AS);
  std::size_t data = limitOf(RLIMIT_DATA);
  if (data < limit) limit = data;
  if (limit == SIZE_MAX) return SIZE_MAX;
  // What is mapped already counts against the limit: halve the interval
  // between a size that maps and one that does not, down to a page. Coarser,
  // a limit a page larger could measure a room many pages larger, and the
  // reservations sized from it would grow by more than the limit did.
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t fits = 0;
  std::size_t fails = limit + 1;
  while (fails - fits > page) {
    std::size_t middle = fits + (fails - fits) / 2 / page * page;
    if (middle == fits) middle += page;
    if (canMap(middle)) {
      fits = middle;
    } else {
      fails = middle;
    }
  }
  return fits;
}

}  // namespace

std::size_t room() {
  // The reservations that ask are made one after the other at start-up, each
  // from the same room: measured once.
  static const std::size_t measured = measure();
  return measured;
}

}  // namespace AddressSpace
