#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the checker learns of a Windows program file (an exe or a DLL) from
// its bytes alone: it never loads or runs one, so a DLL's own code cannot
// run and a file of the wrong kind cannot fail to load.

// The "MZ" that every Windows program file starts with.
bool IsProgramFile(std::string_view bytes);

struct VersionResource
{
    // FILEVERSION, the four numbers that Explorer's Properties > Details
    // shows as "File version": 1.9.32.0 for the game build served.
    std::optional<std::array<std::uint16_t, 4>> fileVersion;
    // From the string table, in UTF-8; empty when absent.
    std::string productName;
    std::string originalFilename;
};

// The version resource of a program file's bytes; nothing when there is no
// readable one.
std::optional<VersionResource> ReadVersionResource(std::string_view bytes);

// "1.9.32.0".
std::string VersionText(const std::array<std::uint16_t, 4>& version);
