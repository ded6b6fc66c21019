#pragma once

#include <cstddef>
#include <cstdint>

// The interface record the host hands to both entry points, 28 bytes. The
// host fills runtimeVersion with the game build it runs in, or isEditor with
// a non-zero value (and runtimeVersion with 0) inside the game's editor. The
// plug-in reads only those two fields and never calls the functions.
struct SKSEInterface
{
    std::uint32_t skseVersion;
    std::uint32_t runtimeVersion;
    std::uint32_t editorVersion;
    std::uint32_t isEditor;
    void* (*QueryInterface)(std::uint32_t id);
    std::uint32_t (*GetPluginHandle)();
    std::uint32_t (*GetReleaseIndex)();
};

static_assert(offsetof(SKSEInterface, runtimeVersion) == 4);
static_assert(offsetof(SKSEInterface, isEditor) == 12);
static_assert(offsetof(SKSEInterface, QueryInterface) == 16);
static_assert(offsetof(SKSEInterface, GetReleaseIndex) == 24);
static_assert(sizeof(SKSEInterface) == 28);

// The record the host hands to SKSEPlugin_Query for the plug-in to describe
// itself. The layout is the host's, byte for byte.
struct PluginDescription
{
    std::uint32_t descriptionVersion; // the format of this record
    const char* name;                 // NUL-terminated, must outlive the process
    std::uint32_t version;            // the plug-in's own version
};

static_assert(offsetof(PluginDescription, descriptionVersion) == 0);
static_assert(offsetof(PluginDescription, name) == 4);
static_assert(offsetof(PluginDescription, version) == 8);
static_assert(sizeof(PluginDescription) == 12);

// The format number the plug-in writes into the record: 3, whatever the
// plug-in's version. It is the plug-in's own, not the host's: the host's
// constant for the format is 1, and the host logs this field but never checks
// it.
inline constexpr std::uint32_t pluginDescriptionVersion = 3;
