#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Mod Organizer 2 keeps each mod in a folder of its own, holding what the
// mod puts in Data, and shows the mods merged into the game's Data only to
// programs it starts. Its instance's ModOrganizer.ini names the game's
// folder and where the mods are; the profile's modlist.txt their order. An
// instance is portable, its ModOrganizer.ini beside ModOrganizer.exe, or
// global, in %LOCALAPPDATA%\ModOrganizer\<name>, with MO2 itself and the
// mods wherever the player put them.

// What ModOrganizer.ini says, with its folders resolved as MO2 resolves
// them: base_directory (%BASE_DIR%) defaults to the ini's own folder, the
// others to %BASE_DIR%\mods, \overwrite, \profiles and \downloads, and
// %BASE_DIR% may stand anywhere in them; a relative path is from the ini's
// folder. A key written with no value keeps its default.
struct ModOrganizerIni
{
    std::optional<std::filesystem::path> gameFolder;
    std::string profile; // "Default" unless selected_profile names another
    std::filesystem::path baseFolder;
    std::filesystem::path modsFolder;
    std::filesystem::path overwriteFolder;
    std::filesystem::path profilesFolder;
    std::filesystem::path downloadsFolder;
};

ModOrganizerIni ReadModOrganizerIni(std::string_view ini, const std::filesystem::path& folder);

// A line of modlist.txt: a mod's folder name, a separator ("..._separator",
// which holds no files) or a part of the game that MO2 does not manage.
struct ModListEntry
{
    std::string name;
    bool active = false;
};

// modlist.txt's entries from the highest priority down: "+name" active,
// "-name" not, "*name" not managed by MO2 and always there, so active; a
// name without a mark is taken as active too. "#" lines are comments.
std::vector<ModListEntry> ReadModList(std::string_view list);

struct ModOrganizerInstance : ModOrganizerIni
{
    std::filesystem::path folder; // the one holding ModOrganizer.ini
    // The profile's entries, highest priority first; Overwrite, which is no
    // entry, ranks above them all.
    std::vector<ModListEntry> modList;
    // The names of modList's active entries, highest priority first.
    std::vector<std::string> activeMods;
    bool hasModList = false;
};

// The instance whose ModOrganizer.ini is in folder.
ModOrganizerInstance ReadModOrganizerInstance(const std::filesystem::path& folder);

// The folders of the global instances in the local application data folder
// (%LOCALAPPDATA%): each ModOrganizer\<name> that holds a ModOrganizer.ini,
// sorted by name.
std::vector<std::filesystem::path> GlobalInstanceFolders(const std::filesystem::path& localAppData);
