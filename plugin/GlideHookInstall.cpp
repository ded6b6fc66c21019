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
    // Always physics, then state, so every start-up patches the game the same
    // way. Each trampoline is stored before the next detour begins: once a
    // method is patched, its hook may be reached.
    physicsTrampoline =
        detour(CodeAt(HookTargets::physicsMethodAddress), reinterpret_cast<void*>(&PhysicsHook));
    stateTrampoline =
        detour(CodeAt(HookTargets::stateMethodAddress), reinterpret_cast<void*>(&StateHook));
}
