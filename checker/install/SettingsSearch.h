#pragma once

#include "checker/install/InstallPlace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where a run without a file name looks for the settings file, and where it
// looks for a file a player put in the wrong place. Paths are absolute and
// use the platform's separator, so they can be shown to the player as they
// are and found in Explorer.

// The folders a run starts from: the current one, and the one the program
// itself is in, if known.
struct StartingFolders
{
    std::filesystem::path current;
    std::optional<std::filesystem::path> program;
    // The Windows user's Documents folder, where SKSE writes its log.
    std::optional<std::filesystem::path> documents;
    // The user's local application data folder, which holds MO2's global
    // instances.
    std::optional<std::filesystem::path> localAppData;
};

struct SettingsLookup
{
    // The file to check: the one found, or else where it was looked for.
    std::filesystem::path file;
    bool found = false;
};

// Outside any install (see InstallPlace.h): Data/SKSE/Plugins/Vantrel.cfg
// below the current folder, where the plug-in looks when it cannot tell
// where its DLL is.
SettingsLookup LookUpSettings(const StartingFolders& start);

// A file that may be the settings file in the wrong place or under the wrong
// name, and what the player can do about it.
struct MisplacedFile
{
    std::filesystem::path file;
    // "move it into", the folder, "and rename it to Vantrel.cfg", in UTF-8:
    // a line each, so that no line is much longer than the one path in it.
    std::vector<std::string> fix;
};

// Looks where players put the file by mistake, outside any install: the
// current folder, its Data, Data/SKSE, SKSE/Plugins and every */SKSE/Plugins
// and Data/*/SKSE/Plugins (a zip unpacked into a folder of its own), and the
// program's folder; in each, for Vantrel.cfg under another letter case or
// with another text or settings extension, never the plug-in's .dll.
std::vector<MisplacedFile> FindMisplacedFiles(const StartingFolders& start);

// Beside a file named on the command line that is not there: files of the
// same stem with a text or settings extension, such as "my.cfg.txt".
std::vector<MisplacedFile> FindNearNames(const std::filesystem::path& file);

// Files beside or around an install that look meant as its settings file:
// in the plug-in's folder under another name, and in the places players
// misplace it (for a mod of Mod Organizer 2 those inside the mod, never a
// Data folder in it), and in the program's own folder.
std::vector<MisplacedFile> FindLookAlikes(const InstallPlace& place,
                                          const std::optional<std::filesystem::path>& program);
