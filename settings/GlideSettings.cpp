#include "GlideSettings.h"

#include "SettingsReader.h"

GlideSettings glideSettings;

void LoadGlideSettings() noexcept
{
    // A file that cannot be opened leaves the defaults, silently.
    ReadGlideSettingsFile(glideSettingsPath, glideSettings);
}
