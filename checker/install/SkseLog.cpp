#include "checker/install/SkseLog.h"

#include "checker/text/TextHelpers.h"
#include "plugin/HookTargets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace
{

bool IsHex8(std::string_view text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), IsHexDigit);
}

// "SKSE runtime: initialize (version = 1.7.3 09200000 ...".
bool ReadRuntimeLine(std::string_view line, SkseLog& log)
{
    constexpr std::string_view start = "SKSE runtime: initialize (version = ";
    if (!line.starts_with(start))
    {
        return false;
    }
    line.remove_prefix(start.size());
    const std::size_t space = line.find(' ');
    log.release = std::string(line.substr(0, space));
    if (space != std::string_view::npos)
    {
        const std::string_view rest = line.substr(space + 1);
        log.runtime = std::string(rest.substr(0, rest.find_first_of(" ,)")));
    }
    return true;
}

// "plugin <path> (<info version> <name> <version>) <status>": the path may
// hold spaces and brackets of its own ("Program Files (x86)"), so the
// description is the last bracket that reads as one.
bool ReadDescribedLine(std::string_view line, SkseLog& log)
{
    constexpr std::array<std::pair<std::string_view, PluginOutcome>, 5> statuses = {{
        {") loaded correctly", PluginOutcome::Loaded},
        {") reported as incompatible during query", PluginOutcome::DeclinedInQuery},
        {") reported as incompatible during load", PluginOutcome::DeclinedInLoad},
        {") disabled, fatal error occurred while querying plugin", PluginOutcome::FailedInQuery},
        {") disabled, fatal error occurred while loading plugin", PluginOutcome::FailedInLoad},
    }};
    if (!line.starts_with("plugin "))
    {
        return false;
    }
    for (const auto& [status, outcome] : statuses)
    {
        if (!line.ends_with(status))
        {
            continue;
        }
        const std::string_view body = line.substr(7, line.size() - 7 - status.size());
        for (std::size_t open = body.rfind(" ("); open != std::string_view::npos;
             open = open == 0 ? std::string_view::npos : body.rfind(" (", open - 1))
        {
            const std::string_view description = body.substr(open + 2);
            const std::size_t firstSpace = description.find(' ');
            const std::size_t lastSpace = description.rfind(' ');
            if (firstSpace != std::string_view::npos && lastSpace > firstSpace &&
                IsHex8(description.substr(0, firstSpace)) &&
                IsHex8(description.substr(lastSpace + 1)))
            {
                log.plugins.push_back(
                    {std::string(body.substr(0, open)),
                     outcome,
                     std::string(description.substr(firstSpace + 1, lastSpace - firstSpace - 1)),
                     {}});
                return true;
            }
        }
    }
    return false;
}

bool ReadUndescribedLine(std::string_view line, SkseLog& log)
{
    constexpr std::string_view notAPlugin = " does not appear to be an SKSE plugin";
    if (line.starts_with("plugin ") && line.ends_with(notAPlugin))
    {
        log.plugins.push_back({std::string(line.substr(7, line.size() - 7 - notAPlugin.size())),
                               PluginOutcome::NotAPlugin,
                               {},
                               {}});
        return true;
    }
    constexpr std::string_view couldNot = "couldn't load plugin ";
    if (!line.starts_with(couldNot))
    {
        return false;
    }
    std::string_view path = line.substr(couldNot.size());
    std::string error;
    constexpr std::string_view errorStart = " (Error ";
    const std::size_t open = path.rfind(errorStart);
    if (open != std::string_view::npos && path.ends_with(")"))
    {
        error = std::string(
            path.substr(open + errorStart.size(), path.size() - 1 - open - errorStart.size()));
        path = path.substr(0, open);
    }
    log.plugins.push_back({std::string(path), PluginOutcome::WindowsRefused, {}, error});
    return true;
}

} // namespace

SkseLog ReadSkseLog(std::string_view text)
{
    SkseLog log;
    ForEachTrimmedLine(text,
                       [&](std::string_view line)
                       {
                           (void)(ReadRuntimeLine(line, log) || ReadDescribedLine(line, log) ||
                                  ReadUndescribedLine(line, log));
                       });
    return log;
}

std::string_view LoggedFileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string ServedRuntimeText()
{
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08X",
                  static_cast<unsigned>(HookTargets::gameRuntimeVersion));
    return text;
}

std::array<std::uint16_t, 4> ServedGameBuild()
{
    constexpr std::uint32_t runtime = HookTargets::gameRuntimeVersion;
    return {1, static_cast<std::uint16_t>(runtime >> 24 & 0xFF),
            static_cast<std::uint16_t>(runtime >> 16 & 0xFF),
            static_cast<std::uint16_t>(runtime >> 8 & 0xFF)};
}
