#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What SKSE's loader wrote to skse_loader.log when it could not start the
// game with SKSE. Paths are the log's own bytes, in the system's ANSI code
// page (LoggedPath.h decodes and compares them).

struct SkseLoaderLog
{
    // "Couldn't find <path>.": TESV.exe when the game folder's name has
    // letters the code page lacks, a DLL of SKSE's that is not in its place.
    std::vector<std::string> missingFiles;
    // The game's folder, ending in a backslash, from the first missing file
    // named with its folder; empty when none is.
    std::string gameFolder;
    bool injectionFailed = false; // "Couldn't inject DLL."
    bool gameTooOld = false;      // "Please update to the latest version of Skyrim."
    bool gameTooNew = false;      // "You are using a newer version of Skyrim than ..."
};

// Lines kept of a log that is not the loader's, at most.
inline constexpr std::size_t maxLoaderLogLines = 64;

SkseLoaderLog ReadSkseLoaderLog(std::string_view text);
