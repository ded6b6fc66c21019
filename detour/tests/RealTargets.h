#pragma once

// Functions the compiler wrote, in a translation unit of their own so that
// calls to them stay calls, for detours of real compiled prologues.

__attribute__((noinline)) int SumOfSquares(int count);
__attribute__((noinline)) float Blend(float from, float to, float weight);
__attribute__((noinline)) unsigned Checksum(const unsigned char* data, unsigned size);
