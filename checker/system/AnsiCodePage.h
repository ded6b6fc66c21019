#pragma once

#include <filesystem>
#include <optional>

// SKSE's loader and its host spell paths in the system's ANSI code page, the
// one Windows calls the language for non-Unicode programs: a folder whose
// name holds a letter that code page lacks is a folder they cannot find.

struct AnsiSpelling
{
    unsigned codePage = 0; // 1252 for Western Europe, 1251 for Cyrillic, ...
    bool whole = false;    // every character of the path is in it
};

// How the system's ANSI code page spells path; nothing where there is no
// such code page (outside Windows).
std::optional<AnsiSpelling> SpellInAnsiCodePage(const std::filesystem::path& path);
