/*
 * Computes a sum of squares, a linear blend and a two-part checksum without side effects, so
 * results before and after a detour can be compared.
 */
#include "detour/tests/RealTargets.h"

int SumOfSquares(int count)
{
    int sum = 0;
    for (int i = 1; i <= count; ++i)
    {
        sum += i * i;
    }
    return sum;
}

float Blend(float from, float to, float weight)
{
    return from + (to - from) * weight;
}

unsigned Checksum(const unsigned char* data, unsigned size)
{
    unsigned a = 1;
    unsigned b = 0;
    for (unsigned i = 0; i < size; ++i)
    {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}
