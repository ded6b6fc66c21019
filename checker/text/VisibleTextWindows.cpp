#include "checker/text/VisibleText.h"

#include <windows.h>

// The code page Notepad's "ANSI" saves in on this machine. A byte that
// begins a two-byte character of an East Asian code page gives nothing on
// its own.
char32_t AnsiCharacter(unsigned char byte)
{
    const char narrow = static_cast<char>(byte);
    wchar_t wide = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &narrow, 1, &wide, 1) != 1)
    {
        return 0;
    }
    return wide;
}
