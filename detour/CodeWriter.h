#pragma once

#include "detour/MemoryBackend.h"

#include <cstddef>
#include <cstdint>

// Overwrites up to maxPatchedLength bytes of code in place: the pages are
// made writable (and stay executable, since the code doing the writing may
// share them), written, the instruction cache flushed and each page's own
// protection put back. On any failure the code is left as it was, as far as
// the memory services allow, and the result is false.
bool WriteCode(MemoryBackend& backend, std::uint8_t* address, const std::uint8_t* bytes,
               std::size_t size);
