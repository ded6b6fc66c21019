/*
 * Returns nothing for every path, without looking at it.
 */
#include "checker/system/AnsiCodePage.h"

std::optional<AnsiSpelling> SpellInAnsiCodePage(const std::filesystem::path&)
{
    return std::nullopt;
}
