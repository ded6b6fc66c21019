#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What SKSE's log of a start says, read from the lines its loader writes
// there: which SKSE release and game runtime it met, and what became of each
// plug-in it tried.

enum class PluginOutcome
{
    Loaded,          // "loaded correctly"
    DeclinedInQuery, // "reported as incompatible during query"
    DeclinedInLoad,  // "reported as incompatible during load"
    FailedInQuery,   // "disabled, fatal error occurred while querying plugin"
    FailedInLoad,    // "disabled, fatal error occurred while loading plugin"
    NotAPlugin,      // "does not appear to be an SKSE plugin"
    WindowsRefused,  // "couldn't load plugin", with Windows' error number or without
};

struct LoggedPlugin
{
    std::string path; // as the game saw it; under Mod Organizer 2 the virtual Data path
    PluginOutcome outcome = PluginOutcome::Loaded;
    std::string name;  // the name the plug-in gave, when the line has it
    std::string error; // Windows' error number, when the line has it
};

struct SkseLog
{
    std::string release; // "1.7.3"; empty when there is no runtime line
    std::string runtime; // "09200000", the game build as SKSE names it
    std::vector<LoggedPlugin> plugins;
};

SkseLog ReadSkseLog(std::string_view text);

// The runtime SKSE names for the game build the plug-in serves, as its log
// writes it: "09200000".
std::string ServedRuntimeText();

// The game build the plug-in serves as TESV.exe's version resource gives it,
// 1.9.32.0: SKSE's runtime number for this game holds its second, third and
// fourth parts a byte each, from the top; the first is 1.
std::array<std::uint16_t, 4> ServedGameBuild();

// The SKSE release built for that game build.
inline constexpr std::string_view expectedSkseRelease = "1.7.3";

// The file name at the end of a path from the log, which uses the game's
// separators.
std::string_view LoggedFileName(std::string_view path);
