#pragma once

#include "plugin/PluginDescription.h"

// The two functions the host finds by name. Plain C calls with the caller
// cleaning the stack, one-byte boolean results, nothing thrown: the host is
// not C++-aware. Neither reads the host interface and both always answer true.
extern "C"
{
    // Fills in the description: name, record format and plug-in version.
    bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept;

    // Reads the settings file, then detours the game's physics method and its
    // state method to the glide hooks.
    bool SKSEPlugin_Load(const SKSEInterface* host) noexcept;
}

static_assert(sizeof(bool) == 1, "the host reads a one-byte boolean");
