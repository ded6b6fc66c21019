#pragma once

#include "plugin/PluginDescription.h"

// The two functions the host finds by name. Plain C calls with the caller
// cleaning the stack, one-byte boolean results, nothing thrown: the host is
// not C++-aware.
extern "C"
{
    // Fills in the description: name, record format and plug-in version.
    // True when host is null or says it runs in the one game build the
    // plug-in serves; false in any other build, in the game's editor, and
    // in a copy of the plug-in started after another copy patched the game.
    bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept;

    // Reads the settings file, then detours the game's physics method and its
    // state method to the glide hooks and keeps the DLL mapped for good; the
    // first call in the first copy only, every later call and every other
    // copy change nothing. Does not read host. Always true.
    bool SKSEPlugin_Load(const SKSEInterface* host) noexcept;
}

static_assert(sizeof(bool) == 1, "the host reads a one-byte boolean");
