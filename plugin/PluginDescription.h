#pragma once

#include <cstddef>
#include <cstdint>

// The host's interface record. The plug-in never reads it: only its address
// passes through the entry points, so an opaque type is all it needs.
struct SKSEInterface;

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
