#pragma once

#include "settings/GlideSettings.h"

// The plug-in's way into its settings: one set of speeds and the one call
// that reads them. The tools read settings files through
// settings/SettingsReader.h instead.

// The plug-in's one set of speeds: written once by LoadGlideSettings at
// start-up, before any hook exists, and only read afterwards.
extern GlideSettings glideSettings;

// Reads the plug-in's own settings file over glideSettings. Under Windows
// that is the file beside the module (the DLL, or the program) that holds
// this code, wherever the current directory is, or glideSettingsPath from the
// current directory when the module's path cannot be had (see
// settings/SettingsPath.h). The C library's builds are the tests', which hold
// no plug-in module: there it is glideSettingsPath from the current
// directory. The file is opened for reading only and shared with every other
// reader and writer; it is never written, created or locked. Silent: a
// missing or unreadable file leaves the defaults. Never throws.
void LoadGlideSettings() noexcept;
