#include "settings/PluginSettings.h"

// LoadGlideSettings is the system's: settings/SettingsFileWindows.cpp or
// settings/SettingsFileStdio.cpp.
constinit GlideSettings glideSettings;
