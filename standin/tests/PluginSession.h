#pragma once

#include "standin/GameMethods.h"
#include "standin/PluginLoader.h"
#include "standin/tests/GameProbe.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The real plug-in started by the stand-in host in this process's game, once:
// starting it patches the game's fixed addresses, so every scenario that
// needs a fresh game is a test program of its own.
struct PluginSession
{
    std::string problem; // empty when the game and the host came up
    const HostReport* report = nullptr;
    const PluginRecord* plugin = nullptr; // the host's record of Vantrel
    // The module and its entry points while the host keeps it, else null.
    void* module = nullptr;
    PluginQuery query = nullptr;
    PluginLoad load = nullptr;
    std::uint32_t moduleBegin = 0;
    std::uint32_t moduleEnd = 0;
    int spiedImports = 0;
    // The first physics call after the host ran, before any state code passed.
    std::optional<PhysicsOutcome> firstGlide;

    bool InModule(std::uint32_t address) const
    {
        return address >= moduleBegin && address < moduleEnd;
    }
};

// The builds of the stand-in host, each serving one program.
inline const std::filesystem::path gameHostDll = VANTREL_HOST_GAME_DLL;
inline const std::filesystem::path olderGameHostDll = VANTREL_HOST_OLDER_GAME_DLL;
inline const std::filesystem::path editorHostDll = VANTREL_HOST_EDITOR_DLL;

// Installs the game in the chosen build, fills the plug-in folder beside this
// program with the real DLL and, unless null, a settings file holding
// settingsText, then loads the host at hostDll, which starts the plug-in. The
// memory spy goes in as soon as the host has mapped the DLL, before its Query.
// beforeHost, when given, runs once the game's code is in place, just before
// the host starts.
PluginSession StartPluginSession(GameBuild build, const char* settingsText,
                                 const std::filesystem::path& hostDll = gameHostDll,
                                 const std::function<void()>& beforeHost = nullptr);

// Where a detoured method's jump leads, or 0 if it does not start with one.
std::uint32_t JumpTarget(std::uint32_t address);
