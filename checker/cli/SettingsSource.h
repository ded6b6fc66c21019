#pragma once

#include "checker/cli/Arguments.h"
#include "checker/cli/StartingFolders.h"
#include "checker/install/InstallPlace.h"
#include "checker/report/Finding.h"
#include "checker/settingsfile/SettingsFileCheck.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Which install and which settings file a command is about, and the reading
// of that file, for the check and the preview alike.

// The install a run is about: the one holding the file named, else the one
// holding the program (double-clicked inside the game), else the current
// folder's.
std::optional<InstallPlace> PlaceFor(const Arguments& arguments, const StartingFolders& start);

struct SettingsSource
{
    // The file to read: the one named or found, or else where it was looked for.
    std::filesystem::path file;
    bool found = false;
};

// The file named, or else the one the plug-in will read: in the install
// around, or Data/SKSE/Plugins/Vantrel.cfg below the current folder, where
// the plug-in looks when it cannot tell where its DLL is.
SettingsSource FindSource(const Arguments& arguments, const StartingFolders& start);

// Where the file was looked for and not found, with detail after it; when
// even its folder is not there, noFolder alone.
Finding NoSettingsFileFinding(const std::filesystem::path& file, std::string detail,
                              std::string noFolder);

// A program file, a Skyrim plug-in file or an archive given in place of a
// settings file: it is none in any encoding, which is said before anything
// reads it as text.
std::optional<Finding> NotSettingsFileFinding(const std::filesystem::path& file);

struct SettingsRead
{
    std::optional<SettingsFileCheck> file;
    std::string error;                      // why it could not be read
    std::vector<Finding> nearNames;         // files of nearly its name, when it is not there
    std::optional<Finding> notSettingsFile; // read, and no text at all
};

// The file read and checked as the plug-in reads it.
SettingsRead ReadSettings(const std::filesystem::path& file);
