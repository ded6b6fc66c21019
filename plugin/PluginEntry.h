#pragma once

#include "plugin/PluginDescription.h"

// The two functions the host finds by name. Plain C calls with the caller
// cleaning the stack, one-byte boolean results, nothing thrown: the host is
// not C++-aware.
extern "C"
{
    // Fills in the description: name, record format and plug-in version.
    // True, except for a host interface that says it runs in the game's
    // editor: there the plug-in declines. host may be null.
    bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept;

    // Reads the settings file, then detours the game's physics method and its
    // state method to the glide hooks; the first call only, later ones change
    // nothing. Does not read host. Always true.
    bool SKSEPlugin_Load(const SKSEInterface* host) noexcept;
}

static_assert(sizeof(bool) == 1, "the host reads a one-byte boolean");
