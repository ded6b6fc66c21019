#pragma once

#include "standin/HostInterface.h"

#include <cstdint>

// What the stand-in host did when it was loaded, for the stand-in game and
// its tests to read: plain fixed-size records, as they cross from the host's
// DLL into the program.

inline constexpr std::size_t maxReportedPlugins = 16;
inline constexpr std::size_t reportedPathLength = 260; // MAX_PATH
inline constexpr std::size_t reportedNameLength = 64;  // longer names are cut
inline constexpr std::size_t reportedLogLength = 8192;

// What the host made of a plug-in: kept, or why it let it go again.
enum class PluginVerdict : std::uint32_t
{
    Kept,
    CannotLoad,    // LoadLibrary failed
    NoQuery,       // no SKSEPlugin_Query export
    NoLoad,        // no SKSEPlugin_Load export
    QueryDeclined, // SKSEPlugin_Query returned false
    NullName,      // the description's name is null
    LoadDeclined,  // SKSEPlugin_Load returned false
};

struct PluginRecord
{
    char path[reportedPathLength]; // the full path the host loaded, ANSI
    std::uint32_t module;          // what LoadLibraryA returned; 0 when it failed
    std::uint32_t error;           // GetLastError after a failed LoadLibraryA
    PluginVerdict verdict;
    std::uint32_t handle; // the plug-in's handle while it was being started
    bool queried;
    bool loaded; // SKSEPlugin_Load was called
    PluginInfo description;
    char name[reportedNameLength]; // a copy of the name, which may go with the module
    // Whether this thread held the loader lock when the host called each
    // entry point, and whether the call came back.
    bool queryUnderLoaderLock;
    bool loadUnderLoaderLock;
    bool queryReturned;
    bool loadReturned;
};

struct HostReport
{
    HostInterface host;                    // as handed to every plug-in
    char pluginFolder[reportedPathLength]; // where the host looked, ANSI
    std::uint32_t searchError;             // FindFirstFileA's error; 0 when it listed files
    std::uint32_t threadId;                // the thread the host ran on
    bool ranUnderLoaderLock;
    std::uint32_t pluginCount;
    PluginRecord plugins[maxReportedPlugins];
    char log[reportedLogLength]; // the host's log, one line per event
};

// The host DLL's one export: its report, filled in before LoadLibrary of the
// host returned.
using HostReportExport = const HostReport* (*)();
inline constexpr const char* hostReportExport = "StandinHostReport";

// An export of the program the host runs in, called (when the program has it)
// with each plug-in's module just after it is mapped and before its Query:
// the tests' way of watching a plug-in from its first call on. The real host
// has no such call; it changes nothing the plug-in sees.
using PluginMappedExport = void (*)(void* module);
inline constexpr const char* pluginMappedExport = "StandinPluginMapped";
