#include "checker/install/SkseLog.h"

#include "checker/text/TextHelpers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{

constexpr std::string_view pluginStart = "plugin ";

// A log of more plug-ins than any game holds is not SKSE's: its lines are
// dropped past the cap, so that it cannot take all memory.
template <class Entry> void Keep(std::vector<Entry>& entries, Entry entry, SkseLog& log)
{
    if (entries.size() < maxLoggedPlugins)
    {
        entries.push_back(std::move(entry));
    }
    else
    {
        log.cut = true;
    }
}

std::optional<std::uint32_t> Hex8(std::string_view text)
{
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), IsHexDigit))
    {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    for (const char c : text)
    {
        const int digit = IsDecimalDigit(c) ? c - '0' : LowerAscii(c) - 'a' + 10;
        number = number << 4 | static_cast<std::uint32_t>(digit);
    }
    return number;
}

// After `prefix`, the rest of line, when line starts with it.
std::optional<std::string_view> After(std::string_view line, std::string_view prefix)
{
    return line.starts_with(prefix) ? std::optional(line.substr(prefix.size())) : std::nullopt;
}

// "SKSE runtime: initialize (version = 1.7.3 09200000 ...".
bool ReadRuntimeLine(std::string_view line, SkseLog& log)
{
    const std::optional<std::string_view> rest =
        After(line, "SKSE runtime: initialize (version = ");
    if (!rest)
    {
        return false;
    }
    const std::size_t space = rest->find(' ');
    log.release = std::string(rest->substr(0, space));
    if (space != std::string_view::npos)
    {
        const std::string_view number = rest->substr(space + 1);
        log.runtime = std::string(number.substr(0, number.find_first_of(" ,)")));
    }
    return true;
}

bool ReadFolderLine(std::string_view line, SkseLog& log)
{
    if (const std::optional<std::string_view> root = After(line, "runtime root = "))
    {
        log.runtimeRoot = std::string(*root);
        return true;
    }
    if (const std::optional<std::string_view> folder = After(line, "plugin directory = "))
    {
        log.pluginDirectory = std::string(*folder);
        return true;
    }
    if (const std::optional<std::string_view> path = After(line, "checking plugin "))
    {
        Keep(log.checkedPaths, std::string(*path), log);
        return true;
    }
    if (line == "exception occurred while loading plugins")
    {
        log.pluginsBeforeException = log.pluginsBeforeException.value_or(log.plugins.size());
        return true;
    }
    return false;
}

constexpr std::array<std::pair<std::string_view, PluginOutcome>, 6> knownStatuses = {{
    {"loaded correctly", PluginOutcome::Loaded},
    {"reported as incompatible during query", PluginOutcome::DeclinedInQuery},
    {"reported as incompatible during load", PluginOutcome::DeclinedInLoad},
    {"disabled, fatal error occurred while loading plugin", PluginOutcome::FailedInLoad},
    {"disabled, no name specified", PluginOutcome::NoName},
    {"disabled, fatal error occurred while checking plugin compatibility",
     PluginOutcome::FailedInCheck},
}};

// " 00000003) ": the description's version and its end.
bool IsVersionEnd(std::string_view text, std::size_t at)
{
    return text.size() >= at + 11 && text[at] == ' ' && Hex8(text.substr(at + 1, 8)) &&
           text.substr(at + 9, 2) == ") ";
}

// "(<info version> <name> <version>) <status>", the rest of a line after its
// path: the name may be empty or hold anything, so a known status is matched
// from the end first; any other status starts after the first version end.
std::optional<LoggedPlugin> ReadDescription(std::string_view text)
{
    constexpr std::size_t nameStart = 10; // "(00000001 "
    if (text.size() < nameStart + 11 || text[0] != '(' || text[9] != ' ')
    {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> infoVersion = Hex8(text.substr(1, 8));
    if (!infoVersion)
    {
        return std::nullopt;
    }
    std::optional<std::size_t> versionEnd;
    for (const auto& [status, outcome] : knownStatuses)
    {
        if (text.size() >= nameStart + 11 + status.size() && text.ends_with(status) &&
            IsVersionEnd(text, text.size() - status.size() - 11))
        {
            versionEnd = text.size() - status.size() - 11;
            break;
        }
    }
    for (std::size_t at = nameStart; !versionEnd && at + 11 <= text.size(); ++at)
    {
        if (IsVersionEnd(text, at))
        {
            versionEnd = at;
        }
    }
    if (!versionEnd)
    {
        return std::nullopt;
    }
    LoggedPlugin plugin;
    plugin.name = std::string(text.substr(nameStart, *versionEnd - nameStart));
    plugin.infoVersion = infoVersion;
    plugin.version = Hex8(text.substr(*versionEnd + 1, 8));
    plugin.status = std::string(text.substr(*versionEnd + 11));
    plugin.outcome = PluginOutcome::KnownBad;
    for (const auto& [status, outcome] : knownStatuses)
    {
        if (plugin.status == status)
        {
            plugin.outcome = outcome;
        }
    }
    return plugin;
}

// Where the path of "plugin <path> (<description>) <status>" ends when it
// is not the one the host was checking: at the first bracket that opens a
// description. A description needs a version end after its opening, found
// once from the right, so that each opening costs a look at its first ten
// bytes and a long line is read in linear time.
std::optional<std::size_t> PathEndIn(std::string_view body)
{
    std::optional<std::size_t> lastVersionEnd;
    for (std::size_t at = body.size(); !lastVersionEnd && at >= 11; --at)
    {
        if (IsVersionEnd(body, at - 11))
        {
            lastVersionEnd = at - 11;
        }
    }
    for (std::size_t open = body.find(" (");
         lastVersionEnd && open != std::string_view::npos && open + 11 <= *lastVersionEnd;
         open = body.find(" (", open + 1))
    {
        if (body[open + 10] == ' ' && Hex8(body.substr(open + 2, 8)))
        {
            return open;
        }
    }
    return std::nullopt;
}

// The path may hold brackets and spaces of its own ("Program Files (x86)"):
// the one the host was checking is taken whole when the line starts with it,
// as the host's own lines do.
bool ReadDescribedLine(std::string_view line, SkseLog& log)
{
    const std::optional<std::string_view> body = After(line, pluginStart);
    if (!body)
    {
        return false;
    }
    std::optional<std::size_t> pathEnd;
    std::optional<LoggedPlugin> plugin;
    if (!log.checkedPaths.empty() && body->starts_with(log.checkedPaths.back()))
    {
        pathEnd = log.checkedPaths.back().size();
        plugin = body->substr(*pathEnd).starts_with(" (")
                     ? ReadDescription(body->substr(*pathEnd + 1))
                     : std::nullopt;
    }
    if (!plugin)
    {
        pathEnd = PathEndIn(*body);
        plugin = pathEnd ? ReadDescription(body->substr(*pathEnd + 1)) : std::nullopt;
    }
    if (!plugin)
    {
        return false;
    }
    plugin->path = std::string(body->substr(0, *pathEnd));
    Keep(log.plugins, std::move(*plugin), log);
    return true;
}

bool ReadUndescribedLine(std::string_view line, SkseLog& log)
{
    constexpr std::string_view notAPlugin = " does not appear to be an SKSE plugin";
    if (line.starts_with(pluginStart) && line.ends_with(notAPlugin) &&
        line.size() > pluginStart.size() + notAPlugin.size())
    {
        LoggedPlugin plugin;
        plugin.path = std::string(
            line.substr(pluginStart.size(), line.size() - pluginStart.size() - notAPlugin.size()));
        plugin.outcome = PluginOutcome::NotAPlugin;
        Keep(log.plugins, std::move(plugin), log);
        return true;
    }
    std::optional<std::string_view> path = After(line, "couldn't load plugin ");
    if (!path)
    {
        return false;
    }
    LoggedPlugin plugin;
    plugin.outcome = PluginOutcome::WindowsRefused;
    constexpr std::string_view errorStart = " (Error ";
    const std::size_t open = path->rfind(errorStart);
    if (open != std::string_view::npos && path->ends_with(")"))
    {
        plugin.error = std::string(
            path->substr(open + errorStart.size(), path->size() - 1 - open - errorStart.size()));
        *path = path->substr(0, open);
    }
    plugin.path = std::string(*path);
    Keep(log.plugins, std::move(plugin), log);
    return true;
}

} // namespace

SkseLog ReadSkseLog(std::string_view text)
{
    SkseLog log;
    ForEachTrimmedLine(text,
                       [&](std::string_view line)
                       {
                           (void)(ReadRuntimeLine(line, log) || ReadFolderLine(line, log) ||
                                  ReadDescribedLine(line, log) || ReadUndescribedLine(line, log));
                       });
    return log;
}

std::string_view LoggedFileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
