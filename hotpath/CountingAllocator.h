#pragma once

#include <cstdint>

// This program's malloc family and global operator new replace the C
// library's, so that every allocation and release anywhere in the process,
// the hooks included, is counted here before being passed on.
std::uint64_t AllocatorCalls();
