#pragma once

#include "checker/install/InstallPlace.h"

#include <filesystem>
#include <string>
#include <vector>

// What SKSE and the plug-in see in the game's Data\SKSE\Plugins. Under Mod
// Organizer 2 a program MO2 starts sees the real folder's files and every
// active mod's merged, from the lowest priority up with Overwrite last: of
// each name, the file of the highest that holds one. The plug-in's own mod
// counts as active, as once it is ticked. Elsewhere the folder as it is.

struct MergedFile
{
    std::filesystem::path file;
    // Where it comes from under MO2: a mod's name, or Overwrite; empty for
    // the game's own Data.
    std::string source;
};

// Sorted by name in upper case, the order in which NTFS lists a folder.
std::vector<MergedFile> MergedPluginFiles(const InstallPlace& place);

// The files of every mod that holds one named name in its SKSE\Plugins, and
// the game's own, that the winner in MergedPluginFiles hides, highest first.
std::vector<MergedFile> HiddenPluginFiles(const InstallPlace& place, const std::string& name);
