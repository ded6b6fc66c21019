#pragma once

#include "settings/GlideSettings.h"

#include <cstdio>

// Reads the opened file over settings and closes it; false for a null file,
// one that could not be opened. Opened with mode "rb": for reading only, in
// binary.
bool ReadOpenedSettingsFile(std::FILE* file, GlideSettings& settings) noexcept;
