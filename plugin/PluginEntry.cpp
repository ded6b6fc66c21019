#include "plugin/PluginEntry.h"

#include "detour/Detour.h"
#include "plugin/GlideHookInstall.h"
#include "plugin/HookTargets.h"
#include "plugin/PluginIdentity.h"
#include "plugin/ProcessMark.h"
#include "settings/PluginSettings.h"

// The fixed addresses hold the game's two methods in one game build only. In
// another build, and in the editor, they hold other code, which the hooks
// must never patch: declining there makes the host unload the DLL without
// calling SKSEPlugin_Load. A host that passes no interface says nothing
// against loading. A second copy of the plug-in declines too, once the first
// has patched the game, with its description filled in, so that the host's
// log names the copy it let go.
bool SKSEPlugin_Query(const SKSEInterface* host, PluginDescription* description) noexcept
{
    description->descriptionVersion = pluginDescriptionVersion;
    description->name = pluginName;
    description->version = pluginVersion;
    if (AnotherCopyHoldsTheMark())
    {
        return false;
    }
    return host == nullptr ||
           (host->isEditor == 0 && host->runtimeVersion == HookTargets::gameRuntimeVersion);
}

// A failed detour leaves its method alone and its trampoline null; the host
// is told nothing either way. Only the first call in the first copy to start
// does anything: later calls, and any call in another copy, change nothing.
// The mark and the pin come just before the first patch: a copy that does
// not patch takes no mark, and the host may unload it.
bool SKSEPlugin_Load(const SKSEInterface*) noexcept
{
    if (ThisCopyHoldsTheMark() || AnotherCopyHoldsTheMark())
    {
        return true;
    }
    LoadGlideSettings();
    if (TakeTheMark() && PinThisModule())
    {
        InstallGlideHooks(InstallDetour);
    }
    return true;
}
