#pragma once

#include <cstdint>
#include <vector>

// cdecl int Add(int a, int b), with a frame-pointer prologue: the plain
// target most detour tests patch. Defined once, in AddFunction.cpp: as an
// inline variable here, each test file got its own copy, at a size that
// followed the alignment the compiler chose in that file, and the Windows
// linker warned of copies that differ.
extern const std::vector<std::uint8_t> addFunction;
