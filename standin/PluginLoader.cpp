#include "PluginLoader.h"

#include <windows.h>

#include <string>

namespace
{
std::string SystemMessage(DWORD error)
{
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
    {
        message.pop_back();
    }
    return (message.empty() ? std::string("system error") : message) + " (error " +
           std::to_string(error) + ")";
}

} // namespace

// Windows wants backslashes in a path it is to search; the loader's path is
// written with forward ones.
std::string FullPath(const std::string& path)
{
    std::string windowsPath(path);
    for (char& c : windowsPath)
    {
        if (c == '/')
        {
            c = '\\';
        }
    }
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(windowsPath.c_str(), MAX_PATH, full, nullptr);
    return length == 0 || length >= MAX_PATH ? windowsPath : std::string(full, length);
}

std::string OpenPlugin(const char* path, OpenedPlugin& plugin)
{
    const std::string fullPath = FullPath(path);
    HMODULE module = LoadLibraryA(fullPath.c_str());
    if (module == nullptr)
    {
        return std::string("cannot load ") + path + " (" + fullPath +
               "): " + SystemMessage(GetLastError());
    }
    plugin.module = module;
    plugin.query = reinterpret_cast<PluginQuery>(
        reinterpret_cast<void*>(GetProcAddress(module, "SKSEPlugin_Query")));
    plugin.load = reinterpret_cast<PluginLoad>(
        reinterpret_cast<void*>(GetProcAddress(module, "SKSEPlugin_Load")));
    if (plugin.query == nullptr)
    {
        return std::string(path) + " does not export SKSEPlugin_Query";
    }
    if (plugin.load == nullptr)
    {
        return std::string(path) + " does not export SKSEPlugin_Load";
    }
    return {};
}

std::string QueryPlugin(const OpenedPlugin& plugin, const char* path, const HostInterface& host,
                        PluginInfo& description)
{
    if (!plugin.query(&host, &description))
    {
        return std::string("SKSEPlugin_Query of ") + path + " returned false";
    }
    return {};
}

std::string StartPlugin(const OpenedPlugin& plugin, const char* path, const HostInterface& host)
{
    if (!plugin.load(&host))
    {
        return std::string("SKSEPlugin_Load of ") + path + " returned false";
    }
    return {};
}

std::string LoadPluginLikeHost(const char* path, const HostInterface& host, OpenedPlugin& plugin,
                               PluginInfo& description)
{
    std::string problem = OpenPlugin(path, plugin);
    if (problem.empty())
    {
        problem = QueryPlugin(plugin, path, host, description);
    }
    if (problem.empty())
    {
        problem = StartPlugin(plugin, path, host);
    }
    return problem;
}
