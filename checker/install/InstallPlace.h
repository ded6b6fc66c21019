#pragma once

#include "checker/install/ModOrganizer.h"

#include <filesystem>
#include <optional>
#include <vector>

// Where the plug-in is installed, as seen from a folder a run starts in or a
// file it is given: a game's folder, or a mod of Mod Organizer 2.

struct InstallPlace
{
    // The folder holding TESV.exe (or SkyrimSE.exe); empty only under MO2
    // when its instance names no game.
    std::filesystem::path gameFolder;
    // Where the host loads the plug-in from and the plug-in reads its
    // settings: the game's Data\SKSE\Plugins, or the mod's SKSE\Plugins.
    std::filesystem::path pluginsFolder;
    std::optional<std::filesystem::path> modFolder;
    std::optional<ModOrganizerInstance> instance;
};

// The game folder or mod folder that holds from, nearest first: a folder
// with Data and TESV.exe or SkyrimSE.exe; a mod whose top holds
// SKSE\Plugins\Vantrel.dll outside any game; a portable MO2 instance's
// folder, whose mods are then looked through. Then the global instances in
// localAppData (%LOCALAPPDATA%), in order of name: the first whose mods
// folder holds from, as a mod of its own with the plug-in or else through
// its mods; or whose own or base folder holds from. Nothing when from is in
// none.
std::optional<InstallPlace>
FindInstallPlace(const std::filesystem::path& from,
                 const std::optional<std::filesystem::path>& localAppData);

// A folder of a game: Data, and TESV.exe or SkyrimSE.exe beside it.
bool IsGameFolder(const std::filesystem::path& folder);

// The folders in folder other than SKSE and Data, sorted: Explorer's
// "Extract All" unpacks the archive into one of its own, so that its SKSE
// folder lands one level too deep.
std::vector<std::filesystem::path> UnpackedFoldersIn(const std::filesystem::path& folder);
