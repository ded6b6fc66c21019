#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The one way the checker reads a file: as bytes, for reading only (no text
// mode, so it sees what the plug-in and SKSE see), and never more than a
// limit, so that a wrong file named to it cannot take all memory.

struct FileBytes
{
    std::string bytes;
    // The C library's error number when the file could not be opened or
    // read through; nothing when it was read.
    std::optional<int> failure;
    // False when the file holds more than the limit: bytes are its start.
    bool whole = true;
};

FileBytes ReadFileBytes(const std::filesystem::path& file, std::size_t limit);

// The most read of a program file: the game's exe is tens of megabytes, and
// its version resource lies at its end. SKSE's log and Mod Organizer 2's
// files are far smaller, so the same cap holds for them.
inline constexpr std::size_t maxProgramFileBytes = 64u << 20;
