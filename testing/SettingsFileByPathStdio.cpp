/*
 * Opens path for reading in binary mode; null returns false before fopen.
 */
#include "testing/SettingsFileByPath.h"

#include "settings/SettingsFileStdio.h"

bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept
{
    return path != nullptr && ReadOpenedSettingsFile(std::fopen(path, "rb"), settings);
}
