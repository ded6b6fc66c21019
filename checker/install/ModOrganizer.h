#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Mod Organizer 2 keeps each mod in a folder of its own, holding what the
// mod puts in Data, and shows the mods merged into the game's Data only to
// programs it starts. Its instance's ModOrganizer.ini names the game's
// folder and where the mods are; the profile's modlist.txt their order.

struct ModOrganizerInstance
{
    std::filesystem::path folder; // the one holding ModOrganizer.ini
    std::optional<std::filesystem::path> gameFolder;
    std::filesystem::path modsFolder;
    std::filesystem::path overwriteFolder;
    // The profile's mods, the one that wins first, as modlist.txt lists
    // them; only the active ones ("+").
    std::vector<std::string> activeMods;
    bool hasModList = false;
};

// A value of ModOrganizer.ini as Qt writes it: @ByteArray(...) with Qt's
// backslash escapes ("\\\\", "\\xc3\\xa9"), or plain; UTF-8 either way.
std::string IniValueText(std::string_view value);

// The instance whose ModOrganizer.ini is in folder.
ModOrganizerInstance ReadModOrganizerInstance(const std::filesystem::path& folder);
