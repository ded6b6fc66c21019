#include "plugin/PluginEntry.h"

#include "detour/Detour.h"
#include "plugin/GlideHookInstall.h"
#include "plugin/PluginIdentity.h"
#include "settings/GlideSettings.h"

namespace
{
// Set by the first SKSEPlugin_Load. Constant-initialised: the DLL runs no
// constructors. The host calls the entry points from one thread.
constinit bool loaded = false;
} // namespace

// In the editor the game's fixed addresses hold the editor's own code, which
// the hooks must never patch: declining there makes the host unload the DLL
// without calling SKSEPlugin_Load.
bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept
{
    description->descriptionVersion = pluginDescriptionVersion;
    description->name = pluginName;
    description->version = pluginVersion;
    return host == nullptr || host->isEditor == 0;
}

// A failed detour leaves its method alone and its trampoline null; the host
// is told nothing either way. A second call changes nothing: the settings
// stay as read and the methods keep their one detour each.
bool SKSEPlugin_Load(const SKSEInterface*) noexcept
{
    if (loaded)
    {
        return true;
    }
    loaded = true;
    LoadGlideSettings();
    InstallGlideHooks(InstallDetour);
    return true;
}
