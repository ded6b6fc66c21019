#pragma once

#include "settings/GlideSettings.h"

// Reads the file at path over settings as the plug-in reads its own once it
// has it open; false when it cannot be opened, in which case settings are
// untouched. For the tests and fuzzers, which name their files: the plug-in
// finds its own (LoadGlideSettings). The file is opened as the plug-in opens
// its own, for reading only and shared with every other reader and writer;
// it is never written, created or locked. Under Windows path is in the ANSI
// code page. Never throws.
bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept;
