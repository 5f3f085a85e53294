// Transparent huge pages for the heap, where the system offers them. A program
// that makes many store entries keeps touching fresh memory, and on a virtual
// machine every small page costs a fault that takes longer than the work on it.
#pragma once

#include <cstddef>

namespace HugePages {

// One heap for all threads, grown in large steps and kept when freed. Call once,
// before the interpreter starts.
void setUp();

// Marks the heap grown since the last call for huge pages. Call after the heap
// may have grown and before the new memory is used.
void cover();

// Zeroed memory for one table, which may be large: the heap allocates a block
// that large outside itself, on small pages, so a large one is mapped here on
// huge pages. Out of memory is a fatal error. Give it back with release and the
// same size.
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes);

// Called when an allocation has failed; operator new's handler too. It gives
// memory back and returns, for the caller to try again, or reports that memory
// has run out (a fatal error) when there was nothing to give back. The first
// time, it gives up the heap's padding, a speed-up that must never be why a
// run ends: from then on the heap grows by what it needs. Every time, what the
// heap holds unused at its top goes back to the system.
void allocationFailed();

}  // namespace HugePages
