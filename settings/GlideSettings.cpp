#include "settings/GlideSettings.h"

#include "settings/SettingsFile.h"

constinit GlideSettings glideSettings;

void LoadGlideSettings() noexcept
{
    // A file that cannot be opened leaves the defaults, silently.
    ReadPluginSettingsFile(glideSettings);
}
