#include "plugin/GlideHookInstall.h"

#include "glide/GlideHooks.h"
#include "plugin/HookTargets.h"

#include <cstdint>

namespace
{
void* CodeAt(std::uint32_t address)
{
    return reinterpret_cast<void*>(address);
}
} // namespace

void InstallGlideHooks(DetourOperation detour) noexcept
{
    // Physics first: until the state hook exists nothing can close the gate,
    // and the gate starts open, so the glide works from the first call.
    physicsTrampoline =
        detour(CodeAt(HookTargets::physicsMethodAddress), reinterpret_cast<void*>(&PhysicsHook));
    stateTrampoline =
        detour(CodeAt(HookTargets::stateMethodAddress), reinterpret_cast<void*>(&StateHook));
}
