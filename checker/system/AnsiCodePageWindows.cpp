#include "checker/system/AnsiCodePage.h"

#include <windows.h>

std::optional<AnsiSpelling> SpellInAnsiCodePage(const std::filesystem::path& path)
{
    const UINT codePage = GetACP();
    // UTF-8 as the ANSI code page spells everything, and takes neither flag.
    if (codePage == CP_UTF8)
    {
        return AnsiSpelling{codePage, true};
    }
    // No best fit: "Skyrim Spécial" must not pass as "Skyrim Special", a
    // folder that is not there.
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, nullptr, 0,
                                         nullptr, &usedDefault);
    return AnsiSpelling{codePage, size > 0 && !usedDefault};
}
