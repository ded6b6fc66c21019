#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Paths travel through the tool as UTF-8 text, as the player typed them; on
// Windows they become wide-character paths only where a file is opened, so
// that a folder named "Skyrim Spécial" or "Скайрим" opens and prints.
std::filesystem::path PathFromUtf8(std::string_view text);
// With the system's own separators: backslashes on Windows.
std::string Utf8Of(const std::filesystem::path& path);

// False also where the file system cannot tell.
bool IsFile(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);

// The same file, however each path is spelt; also when neither exists yet.
bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

// What folder holds, sorted by name; nothing when it cannot be listed.
std::vector<std::filesystem::path> EntriesOf(const std::filesystem::path& folder);
