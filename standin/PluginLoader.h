#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The stand-in's side of the loader's contract with a plug-in: the module at
// a fixed path, two exports by name, a description record to fill in.

// The loader's interface as the stand-in hands it to plug-ins: the four
// leading 32-bit fields of the host's record (its function pointers, which
// follow, are left out). isEditor is non-zero when the host runs in the
// game's editor instead of the game.
struct HostInterface
{
    std::uint32_t hostVersion;
    std::uint32_t runtimeVersion;
    std::uint32_t editorVersion = 0;
    std::uint32_t isEditor = 0;
};
static_assert(offsetof(HostInterface, isEditor) == 12);

// The description record a plug-in fills in for the loader, laid out as the
// host lays it out (named apart from the plug-in's own view of it).
struct PluginInfo
{
    std::uint32_t descriptionVersion;
    const char* name;
    std::uint32_t version;
};

static_assert(sizeof(void*) == 4, "the loader's records are laid out for 32-bit x86");
static_assert(offsetof(PluginInfo, descriptionVersion) == 0);
static_assert(offsetof(PluginInfo, name) == 4);
static_assert(offsetof(PluginInfo, version) == 8);

using PluginQuery = bool (*)(const HostInterface*, PluginInfo*);
using PluginLoad = bool (*)(const HostInterface*);

inline constexpr const char* pluginPath = "Data/SKSE/Plugins/Vantrel.dll";

struct OpenedPlugin
{
    void* module = nullptr; // the module handle; the plug-in stays loaded for good
    PluginQuery query = nullptr;
    PluginLoad load = nullptr;
};

// The absolute Windows form of a path relative to the current directory, or
// the path itself when it has none.
std::string FullPath(const std::string& path);

// Each returns an empty string on success, otherwise a message naming the
// plug-in's path and what went wrong.

// Loads the module at path, relative to the current directory, and resolves
// both exports.
std::string OpenPlugin(const char* path, OpenedPlugin& plugin);

std::string QueryPlugin(const OpenedPlugin& plugin, const char* path, const HostInterface& host,
                        PluginInfo& description);

std::string StartPlugin(const OpenedPlugin& plugin, const char* path, const HostInterface& host);

// The loader's whole sequence: open, query, load.
std::string LoadPluginLikeHost(const char* path, const HostInterface& host, OpenedPlugin& plugin,
                               PluginInfo& description);
