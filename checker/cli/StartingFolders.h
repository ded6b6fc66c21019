#pragma once

#include <filesystem>
#include <optional>

// The folders a run starts from: the current one, and the one the program
// itself is in, if known. Paths are absolute and use the platform's
// separator, so they can be shown to the player as they are and found in
// Explorer.
struct StartingFolders
{
    std::filesystem::path current;
    std::optional<std::filesystem::path> program;
    // The Windows user's Documents folder, where SKSE writes its log.
    std::optional<std::filesystem::path> documents;
    // The user's local application data folder, which holds Mod Organizer
    // 2's global instances.
    std::optional<std::filesystem::path> localAppData;
};
