#pragma once

#include "checker/install/InstallPlace.h"
#include "checker/install/ProgramFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The install check: before the settings file is judged, what the plug-in
// will do in this game at all. Every row says what was looked at, what it
// means to the glide and, where something is wrong, the steps that fix it.
// Only files' bytes are read: no DLL is ever loaded or run.

enum class InstallLevel
{
    Ok,    // as it must be
    Note,  // worth knowing, and the glide works
    Fails, // the glide will not work, or not with this file, until it is fixed
};

struct InstallRow
{
    std::string topic; // what was looked at: "game", "SKSE", "plug-in", ...
    InstallLevel level = InstallLevel::Ok;
    std::string headline;                     // what it means, in one line
    std::vector<std::filesystem::path> paths; // the files it is about, a line each
    std::vector<std::string> fix; // the steps, a line each; a fix never overwrites a file
    // Fails only in that the plug-in reads another settings file than the
    // one checked: the glide itself works.
    bool otherFileRead = false;
};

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

std::vector<InstallRow> CheckInstall(const InstallQuestion& question);

bool InstallFails(const std::vector<InstallRow>& rows);

// Fails, and only because the plug-in reads another settings file.
bool OnlyAnotherFileRead(const std::vector<InstallRow>& rows);

// The version resource of a program file says it is the plug-in, as its
// product or its original file name, whatever the file is called now.
bool DescribesThePlugin(const std::optional<VersionResource>& version);

// Where the plug-in's settings file is read in place.
std::filesystem::path SettingsFileOf(const InstallPlace& place);
