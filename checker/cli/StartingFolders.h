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
};
