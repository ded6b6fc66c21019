#pragma once

#include "checker/report/Finding.h"
#include "checker/settingsfile/SettingsFileCheck.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Everything one run of the check has to say: the install it is about, what
// the install check and the run found, and the settings file's own check.
// Made once, then turned into a verdict and printed.
struct Report
{
    // The install a report stands under: a game's folder, or a mod of Mod
    // Organizer 2.
    struct Install
    {
        std::filesystem::path folder;
        bool modOfModOrganizer = false;
    };

    std::optional<Install> install{};
    std::vector<Finding> findings{}; // the install's, topic by topic, then the run's
    // The settings file as checked, when it was read.
    std::optional<SettingsFileCheck> file{};
    std::filesystem::path shownFile{}; // the file checked, as the player named it
    bool fileNamed = false;            // on the command line, or dropped onto the tool
    bool fileExists = false;           // there, read or not
    std::string readError{};           // why it could not be read, for the error stream
};
