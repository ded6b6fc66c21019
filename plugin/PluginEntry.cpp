#include "plugin/PluginEntry.h"

#include "detour/Detour.h"
#include "plugin/GlideHookInstall.h"
#include "plugin/PluginIdentity.h"
#include "settings/GlideSettings.h"

bool SKSEPlugin_Query(const SKSEInterface*, PluginDescription* description) noexcept
{
    description->descriptionVersion = pluginDescriptionVersion;
    description->name = pluginName;
    description->version = pluginVersion;
    return true;
}

// A failed detour leaves its method alone and its trampoline null; the host
// is told nothing either way.
bool SKSEPlugin_Load(const SKSEInterface*) noexcept
{
    LoadGlideSettings();
    InstallGlideHooks(InstallDetour);
    return true;
}
