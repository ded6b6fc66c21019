#pragma once

#include "checker/install/InstallPlace.h"
#include "checker/report/Finding.h"

#include <filesystem>
#include <optional>
#include <vector>

// The places players put the plug-in's files by mistake, in one table that
// says which kind of file is looked for where, and the search through them.
// A settings file found is a finding of kind MisplacedFile about the run,
// naming the file, with the steps that bring it where the plug-in reads it.

// The Vantrel.dll files in the places players misplace it around a game's
// folder or a mod, where SKSE never looks.
std::vector<std::filesystem::path> FindStrayPlugins(const InstallPlace& place);

// Outside any install: the settings file misplaced around folder, taken as a
// game's folder that should hold Data/SKSE/Plugins/Vantrel.cfg, and in the
// program's own folder; in each, Vantrel.cfg under another letter case or
// with another text or settings extension, never the plug-in's .dll.
std::vector<Finding> FindMisplacedFiles(const std::filesystem::path& folder,
                                        const std::optional<std::filesystem::path>& program);

// Beside a file named on the command line that is not there: files of the
// same stem with a text or settings extension, such as "my.cfg.txt".
std::vector<Finding> FindNearNames(const std::filesystem::path& file);

// Files beside or around an install that look meant as its settings file:
// in the plug-in's folder under another name, in the places players
// misplace it (for a mod of Mod Organizer 2 those inside the mod, never a
// Data folder of its own to move into), and in the program's own folder.
std::vector<Finding> FindLookAlikes(const InstallPlace& place,
                                    const std::optional<std::filesystem::path>& program);
