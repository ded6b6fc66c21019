#include "plugin/PluginEntry.h"

#include "detour/Detour.h"
#include "plugin/GlideHookInstall.h"
#include "plugin/HookTargets.h"
#include "plugin/PluginIdentity.h"
#include "settings/GlideSettings.h"

namespace
{
// Set by the first SKSEPlugin_Load. Constant-initialised: the DLL runs no
// constructors. The host calls the entry points from one thread.
constinit bool loaded = false;
} // namespace

// The fixed addresses hold the game's two methods in one game build only. In
// another build, and in the editor, they hold other code, which the hooks
// must never patch: declining there makes the host unload the DLL without
// calling SKSEPlugin_Load. A host that passes no interface says nothing
// against loading.
bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept
{
    description->descriptionVersion = pluginDescriptionVersion;
    description->name = pluginName;
    description->version = pluginVersion;
    return host == nullptr ||
           (host->isEditor == 0 && host->runtimeVersion == HookTargets::gameRuntimeVersion);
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
