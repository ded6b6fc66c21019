#pragma once

#include <string>
#include <string_view>

// SKSE and its loader work in the system's ANSI code page: the paths their
// logs hold are bytes of that code page, not UTF-8, and a letter the code
// page lacks was written as '?' (no file name holds one).

// The log's bytes in UTF-8, each byte as the ANSI code page reads it; a byte
// the code page gives no character shows as U+FFFD.
std::string LoggedTextAsUtf8(std::string_view loggedBytes);

enum class LoggedPathMatch
{
    Different,
    Same,
    // Alike wherever the log spells a letter; where it has '?' (or a byte
    // the code page reads as nothing) the real path has a letter outside
    // ASCII, which the log cannot show.
    SameWhereSpelt,
};

// Whether a path from a log names the real path, given in UTF-8, as Windows
// compares names: letter case aside, either separator, a run of separators
// as one (the host's own "Plugins\\Vantrel.dll") and a separator at the end
// as none.
LoggedPathMatch CompareLoggedPath(std::string_view loggedBytes, std::string_view realUtf8);
