#pragma once

#include "standin/HostReport.h"

#include <filesystem>
#include <string>

// The stand-in game's side of its host: the game loads the host's DLL, whose
// DllMain finds, queries and loads the plug-ins before LoadLibrary returns,
// and afterwards reads what the host did.

// The host DLL the stand-in game loads from its own folder.
inline constexpr const char* hostDllName = "vantrel-standin-host.dll";
// Where the host finds the plug-in, as seen from the game's folder.
inline constexpr const char* pluginPath = "Data/SKSE/Plugins/Vantrel.dll";
inline constexpr const char* pluginName = "Vantrel";

struct HostRun
{
    std::string problem; // empty when the host's DLL loaded and reported
    const HostReport* report = nullptr;
};

// Loads the host DLL at hostDll (which runs the host) and fetches its report.
HostRun StartHost(const std::filesystem::path& hostDll);

// The record of the plug-in the host found under name, or null.
const PluginRecord* FindPlugin(const HostReport& report, const char* name);

// The folder the running program's exe lies in.
std::filesystem::path ProgramFolder();

// The absolute Windows form of a path relative to the current directory, or
// the path itself when it has none.
std::string FullPath(const std::string& path);
