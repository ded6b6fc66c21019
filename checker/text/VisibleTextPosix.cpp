#include "checker/text/VisibleText.h"

#include <array>

// Outside Windows there is no ANSI code page to ask: Windows-1252, that of
// the Western European Windows, stands in for it.
char32_t AnsiCharacter(unsigned char byte)
{
    // 0x80 to 0x9F; 0 where the code page leaves a byte unused.
    constexpr std::array<char32_t, 32> windows1252 = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (byte < 0x80)
    {
        return byte;
    }
    return byte < 0xA0 ? windows1252[byte - 0x80] : byte;
}
