#pragma once

#include "checker/install/InstallCheck.h"
#include "checker/install/PluginFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the install check's steps share: the facts gathered once, and the
// words they all use. Each step adds the findings of its topic.

// A DLL where SKSE loads plug-ins that is the plug-in by its name or by what
// its version resource says, whatever it was renamed to; what its bytes say
// it really is.
struct PluginCopy
{
    std::filesystem::path file;
    std::string source; // under Mod Organizer 2, the mod it comes from
    PluginFileFacts facts;
    PluginFileKind kind = PluginFileKind::NotThePlugin;
    std::optional<std::int64_t> changed;
};

struct InstallFacts
{
    const InstallQuestion& question;
    std::vector<PluginCopy> copies;            // where SKSE loads them, in its order
    std::vector<std::filesystem::path> strays; // Vantrel.dll where SKSE never looks
};

using InstallStep = void (*)(const InstallFacts& facts, std::vector<Finding>& findings);

void CheckGame(const InstallFacts& facts, std::vector<Finding>& findings);
void CheckSkse(const InstallFacts& facts, std::vector<Finding>& findings);
void CheckPluginCopies(const InstallFacts& facts, std::vector<Finding>& findings);
void CheckStrayPlugins(const InstallFacts& facts, std::vector<Finding>& findings);
void CheckFileRead(const InstallFacts& facts, std::vector<Finding>& findings);
void CheckLastStart(const InstallFacts& facts, std::vector<Finding>& findings);
void CheckModOrganizer(const InstallFacts& facts, std::vector<Finding>& findings);

Finding InstallFinding(Topic topic, FindingKind kind, Severity severity, std::string headline,
                       std::vector<std::filesystem::path> paths = {},
                       std::vector<FixLine> fix = {});

bool SameName(const std::filesystem::path& file, const std::string& name);
std::string NameOf(const std::filesystem::path& file);

// The version resource of a program file, read from its bytes.
std::optional<VersionResource> VersionOf(const std::filesystem::path& file);

// The steps that put the plug-in's DLL back as the release ships it. Never
// the whole archive again: its Vantrel.cfg would replace the player's.
std::string ReplaceDll();
std::string PutDll();
