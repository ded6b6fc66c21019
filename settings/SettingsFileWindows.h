#pragma once

#include "settings/GlideSettings.h"

#include <windows.h>

// Read access only, sharing reading and writing with everyone; never created
// when missing: how the plug-in opens its file, and how the tests open theirs
// by path.
inline constexpr DWORD settingsFileSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Reads the opened file over settings and closes it; false for
// INVALID_HANDLE_VALUE, a file that could not be opened.
bool ReadOpenedSettingsFile(HANDLE file, GlideSettings& settings) noexcept;
