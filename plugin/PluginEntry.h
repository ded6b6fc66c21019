#pragma once

#include "plugin/PluginDescription.h"

// The two functions the host finds by name. Plain C calls with the caller
// cleaning the stack, one-byte boolean results, nothing thrown: the host is
// not C++-aware.
extern "C"
{
    // Fills in the description: name, record format and plug-in version.
    // True when host is null or says it runs in the one game build the
    // plug-in serves; false in any other build and in the game's editor.
    bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept;

    // Reads the settings file, then detours the game's physics method and its
    // state method to the glide hooks; the first call only, later ones change
    // nothing. Does not read host. Always true.
    bool SKSEPlugin_Load(const SKSEInterface* host) noexcept;
}

static_assert(sizeof(bool) == 1, "the host reads a one-byte boolean");
