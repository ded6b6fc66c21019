#pragma once

#include "GameProbe.h"
#include "standin/GameMethods.h"
#include "standin/PluginLoader.h"

#include <cstdint>
#include <optional>
#include <string>

// The real plug-in loaded into this process's game, once: loading patches the
// game's fixed addresses, so every scenario that needs a fresh game is a test
// program of its own.
struct PluginSession
{
    std::string problem; // empty when the game and the plug-in came up
    OpenedPlugin plugin;
    std::uint32_t moduleBegin = 0;
    std::uint32_t moduleEnd = 0;
    int spiedImports = 0;
    bool queryResult = false;
    bool loadResult = false; // false also when the loader never called SKSEPlugin_Load
    PluginInfo description{};
    // The first physics call after the load, before any state code passed.
    std::optional<PhysicsOutcome> firstGlide;

    bool InModule(std::uint32_t address) const
    {
        return address >= moduleBegin && address < moduleEnd;
    }
};

// The interface the loader hands over in the game, and in the game's editor.
inline constexpr HostInterface gameHost{0x01090000, 0x09040000, 0, 0};
inline constexpr HostInterface editorHost{0x01090000, 0, 0x01080000, 1};

// Installs the game in the chosen build, makes the game folder folderName
// beside the test program with the real DLL and, unless null, a settings
// file with settingsText, enters it and loads the plug-in as the loader does,
// with the memory spy in place before the load: SKSEPlugin_Query with host,
// then SKSEPlugin_Load unless the query answered false.
PluginSession StartPluginSession(GameBuild build, const char* folderName, const char* settingsText,
                                 const HostInterface& host = gameHost);

// Where a detoured method's jump leads, or 0 if it does not start with one.
std::uint32_t JumpTarget(std::uint32_t address);
