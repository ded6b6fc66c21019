#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What SKSE's log of a start says, read from the lines its plug-in manager
// writes there: which SKSE release it was, the game folder it ran in, and
// what became of each plug-in it tried. Paths and names are the log's own
// bytes, in the system's ANSI code page (LoggedPath.h decodes and compares
// them).

enum class PluginOutcome
{
    Loaded,          // "loaded correctly"
    DeclinedInQuery, // "reported as incompatible during query": Query said no, or faulted
    DeclinedInLoad,  // "reported as incompatible during load"
    FailedInLoad,    // "disabled, fatal error occurred while loading plugin"
    NoName,          // "disabled, no name specified"
    FailedInCheck,   // "disabled, fatal error occurred while checking plugin compatibility"
    KnownBad,        // any other status: a reason from SKSE's list of known-bad plug-ins
    NotAPlugin,      // "does not appear to be an SKSE plugin": no Query or Load export
    WindowsRefused,  // "couldn't load plugin", with Windows' error number
};

struct LoggedPlugin
{
    // As the host spelt it: the plug-in folder, a backslash of its own
    // (Plugins\\Vantrel.dll), the file name. Under Mod Organizer 2 the
    // virtual Data path.
    std::string path;
    PluginOutcome outcome = PluginOutcome::Loaded;
    // The description's fields, on the lines that carry one.
    std::string name;
    std::optional<std::uint32_t> infoVersion;
    std::optional<std::uint32_t> version;
    // The status as written, after the description: a known-bad reason's
    // only record.
    std::string status;
    std::string error; // Windows' error number, on "couldn't load plugin" lines
};

struct SkseLog
{
    std::string release;     // "1.7.3"; empty when there is no runtime line
    std::string runtime;     // "09200000": SKSE's own constant, not read from the game
    std::string runtimeRoot; // the game's folder, ending in a backslash
    std::string pluginDirectory;
    std::vector<std::string> checkedPaths; // each "checking plugin" line, in order
    std::vector<LoggedPlugin> plugins;
    // "exception occurred while loading plugins": the host tried no plug-in
    // after it. The count of plugins logged before it.
    std::optional<std::size_t> pluginsBeforeException;
    // More than maxLoggedPlugins lines of plug-ins: the rest were not kept.
    bool cut = false;
};

inline constexpr std::size_t maxLoggedPlugins = 4096;

SkseLog ReadSkseLog(std::string_view text);

// The file name at the end of a path from the log, which uses the game's
// separators.
std::string_view LoggedFileName(std::string_view path);
