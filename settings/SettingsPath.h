#pragma once

#include <cstddef>

// Where the plug-in's settings file lies. The host loads the plug-in's DLL
// from its plug-in folder by full path, whatever the game's current folder,
// so the file is looked for beside the DLL itself: the folder part of the
// module's path, then the file name of glideSettingsPath. That relative path,
// the same folder as seen from the game's own folder, serves when the
// module's path cannot be had. Wide characters, as Windows' own paths are, so
// a folder whose name is not plain ASCII is found too.

// The settings file as the host's plug-in folder is seen from the game's own
// folder, relative to the current directory. Its file name is the settings
// file's name wherever it is looked for.
inline constexpr const char* glideSettingsPath = "Data/SKSE/Plugins/Vantrel.cfg";

// Room for the longest path Windows hands out, 32,767 characters, and its NUL.
inline constexpr std::size_t longestModulePath = 32768;

// Writes into (capacity characters) the settings file's path beside the module
// at modulePath (length characters, no NUL needed; folders end at '\\' or
// '/'), NUL-terminated, and returns into. Falls back to glideSettingsPath when
// modulePath is null or holds no folder, or when the path beside it would not
// fit. into may be modulePath itself. Null when not even glideSettingsPath
// fits.
const wchar_t* GlideSettingsPathBeside(const wchar_t* modulePath, std::size_t length, wchar_t* into,
                                       std::size_t capacity) noexcept;
