#pragma once

#include <cstddef>

// The full path of the loaded module (DLL or program) whose image holds
// address, written to into (capacity characters) with its NUL. Returns its
// length, or 0 when it cannot be had: no module holds address, or the path
// does not fit (Windows cuts it short without saying so on every version).
std::size_t ModulePathOf(const void* address, wchar_t* into, std::size_t capacity) noexcept;
