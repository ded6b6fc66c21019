#pragma once

#include "checker/install/InstallPlace.h"
#include "checker/install/ProgramFile.h"
#include "checker/report/Finding.h"

#include <filesystem>
#include <optional>
#include <vector>

// The install check: before the settings file is judged, what the plug-in
// will do in this game at all. Every finding says what was looked at, what
// it means to the glide and, where something is wrong, the steps that fix
// it. Only files' bytes are read: no DLL is ever loaded or run.

struct InstallQuestion
{
    InstallPlace place;
    // The settings file being checked, when there is one.
    std::optional<std::filesystem::path> checkedFile;
    // The Windows user's Documents folder, where SKSE writes its log.
    std::optional<std::filesystem::path> documents;
    // The checker's own folder, where players leave a copy of the file too.
    std::optional<std::filesystem::path> program;
};

// The install's findings, topic by topic in the order a report shows them.
std::vector<Finding> CheckInstall(const InstallQuestion& question);

// The settings file the plug-in reads: beside its DLL, or under Mod
// Organizer 2 the one MO2 hands it; where it would be when there is none.
std::filesystem::path SettingsFileOf(const InstallPlace& place);
