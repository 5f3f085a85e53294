// Transparent huge pages for the heap, where the system offers them. A program
// that makes many store entries keeps touching fresh memory, and on a virtual
// machine every small page costs a fault that takes longer than the work on it.
#pragma once

namespace HugePages {

// One heap for all threads, grown in large steps and kept when freed. Call once,
// before the interpreter starts.
void setUp();

// Marks the heap grown since the last call for huge pages. Call after the heap
// may have grown and before the new memory is used.
void cover();

}  // namespace HugePages
