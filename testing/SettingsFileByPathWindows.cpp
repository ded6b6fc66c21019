#include "testing/SettingsFileByPath.h"

#include "settings/SettingsFileWindows.h"

// By an ANSI path: the plug-in opens its own file by its wide path, and a DLL
// that does not call CreateFileA does not import it.
bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept
{
    return path != nullptr &&
           ReadOpenedSettingsFile(CreateFileA(path, GENERIC_READ, settingsFileSharing, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                                  settings);
}
