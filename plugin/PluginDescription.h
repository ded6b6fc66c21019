#pragma once

#include <cstddef>
#include <cstdint>

// The leading fields of the host's interface record, the only ones the
// plug-in reads (function pointers follow them, which it never touches). The
// host fills isEditor with a non-zero value when it runs inside the game's
// editor rather than the game.
struct SKSEInterface
{
    std::uint32_t skseVersion;
    std::uint32_t runtimeVersion;
    std::uint32_t editorVersion;
    std::uint32_t isEditor;
};

static_assert(offsetof(SKSEInterface, isEditor) == 12);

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

// The format of the record as this plug-in fills it in: the host's number, not
// ours, so it does not follow the plug-in's version.
inline constexpr std::uint32_t pluginDescriptionVersion = 3;
