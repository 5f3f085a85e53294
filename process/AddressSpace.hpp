// How much address space the process may still take, for sizing the
// reservations that the process makes up front (the big stack, the heap's
// padding) so that they leave the heap most of what a limit allows.
#pragma once

#include <cstddef>

namespace AddressSpace {

// With an address-space or data limit set, the largest block that could be
// mapped at the first call (to a page), before the reservations are
// made; with neither, SIZE_MAX: nothing bounds the process but each single
// mapping, which the caller tries.
std::size_t room();

// The share of the room that one reservation may take: an eighth, so that the
// heap keeps most of it.
inline std::size_t share() { return room() / 8; }

}  // namespace AddressSpace
