#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Paths travel through the tool as UTF-8 text, as the player typed them; on
// Windows they become wide-character paths only where a file is opened, so
// that a folder named "Skyrim Spécial" or "Скайрим" opens and prints.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8Of(const std::filesystem::path& path);

// Files beside path whose names a player may have meant for it: the same
// name in other letter case, with a further extension (Windows hides
// ".txt"), or the same stem with another extension ("Vantrel.ini"). Names
// as UTF-8, sorted.
std::vector<std::string> NearMisses(std::string_view path);
