#include "checker/install/LoggedPath.h"
#include "checker/install/SkseLoaderLog.h"
#include "checker/install/SkseLog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Reads each input as SKSE's log and as its loader's, and holds what the
// readers promise: the caps, a plug-in's line that reads back as the fields
// read from it, and a path that compares equal to its own decoding.

namespace
{

[[noreturn]] void Fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "SKSE log reader fault: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

std::string Hex8(std::uint32_t number)
{
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(number));
    return text;
}

bool IsDescribed(PluginOutcome outcome)
{
    return outcome != PluginOutcome::NotAPlugin && outcome != PluginOutcome::WindowsRefused;
}

// The host's two lines for a plug-in, written again from what was read.
void CheckReadsBack(const LoggedPlugin& plugin)
{
    if (!plugin.infoVersion || !plugin.version)
    {
        Fail("a described line without its versions", plugin.path);
    }
    const std::string text = "checking plugin " + plugin.path + "\nplugin " + plugin.path + " (" +
                             Hex8(*plugin.infoVersion) + " " + plugin.name + " " +
                             Hex8(*plugin.version) + ") " + plugin.status + "\n";
    const SkseLog again = ReadSkseLog(text);
    if (again.plugins.size() != 1)
    {
        Fail("a plug-in's line does not read back", text);
    }
    const LoggedPlugin& read = again.plugins[0];
    if (read.path != plugin.path || read.name != plugin.name || read.status != plugin.status ||
        read.outcome != plugin.outcome || read.infoVersion != plugin.infoVersion ||
        read.version != plugin.version)
    {
        Fail("a plug-in's line reads back otherwise", text);
    }
}

void CheckSkseLog(std::string_view text)
{
    const SkseLog log = ReadSkseLog(text);
    if (log.plugins.size() > maxLoggedPlugins || log.checkedPaths.size() > maxLoggedPlugins)
    {
        Fail("more plug-ins kept than the cap", {});
    }
    if (log.pluginsBeforeException && *log.pluginsBeforeException > log.plugins.size())
    {
        Fail("more plug-ins before the exception than in the log", {});
    }
    for (const LoggedPlugin& plugin : log.plugins)
    {
        if (IsDescribed(plugin.outcome))
        {
            CheckReadsBack(plugin);
        }
    }
}

void CheckLoaderLog(std::string_view text)
{
    const SkseLoaderLog log = ReadSkseLoaderLog(text);
    if (log.missingFiles.size() > maxLoaderLogLines)
    {
        Fail("more missing files kept than the cap", {});
    }
    if (!log.gameFolder.empty() &&
        (log.missingFiles.empty() || log.gameFolder.find_first_of("\\/") == std::string::npos))
    {
        Fail("a game folder from no missing file's path", log.gameFolder);
    }
}

// Without '?' and NUL, which the log writes for what it cannot spell, a
// path's bytes name the path they decode to.
void CheckPathComparison(std::string_view bytes)
{
    const std::string decoded = LoggedTextAsUtf8(bytes);
    const LoggedPathMatch match = CompareLoggedPath(bytes, decoded);
    const bool unknowable = bytes.find_first_of(std::string_view("?\0", 2)) != std::string::npos;
    if (!unknowable && match == LoggedPathMatch::Different)
    {
        Fail("a path differs from its own decoding", bytes);
    }
    const std::size_t half = bytes.size() / 2;
    (void)CompareLoggedPath(bytes.substr(0, half), bytes.substr(half));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSkseLog(text);
    CheckLoaderLog(text);
    CheckPathComparison(text.substr(0, 4096));
    return 0;
}
