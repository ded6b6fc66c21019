#pragma once

#include "settings/GlideSettings.h"

// Reads the file at path over settings; false when it cannot be opened, in
// which case settings are untouched. The file is opened for reading only and
// shared with every other reader and writer; it is never written, created or
// locked. Bytes are taken as they are, in binary: the line splitter folds a
// carriage return before a line feed, and a 0x1A byte is an ordinary byte, as
// it would not be in msvcrt's text mode. Never throws.
//
// Each build links the file source of its system: the Windows file API in the
// Windows configuration (the plug-in's own, with no C runtime), the C library's
// files elsewhere.
bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept;

// Reads the plug-in's own settings file over settings, as ReadGlideSettingsFile
// does. Under Windows that is the file beside the module (the DLL, or the
// program) that holds this code, wherever the current directory is, or
// glideSettingsPath from the current directory when the module's path cannot
// be had (see settings/SettingsPath.h). The C library's builds are the tools'
// and tests', which hold no plug-in module: there it is glideSettingsPath
// from the current directory.
bool ReadPluginSettingsFile(GlideSettings& settings) noexcept;
