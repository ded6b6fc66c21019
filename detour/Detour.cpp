#include "detour/Detour.h"

#include "detour/BranchEncoding.h"
#include "detour/CodeWriter.h"
#include "detour/Relocator.h"

#include <array>
#include <cstdint>
#include <new>

namespace
{

std::uint32_t AddressOf(const void* pointer)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// jmp rel32 to replacement, then int3 over what is left of the overwritten
// instructions, so that nothing half-overwritten can ever run.
std::array<std::uint8_t, maxPatchedLength> BuildPatch(const std::uint8_t* target,
                                                      const void* replacement)
{
    std::array<std::uint8_t, maxPatchedLength> patch{};
    patch.fill(0xCC);
    patch[0] = jmpRel32Opcode;
    WriteRel32(patch.data() + 1, AddressOf(replacement) - (AddressOf(target) + detourPatchSize));
    return patch;
}

TrampolinePool& ProcessPool()
{
    // Hooks stay in place until the process ends, so their trampolines must
    // outlive every static destructor: the pool is built in static storage
    // and never destroyed.
    alignas(TrampolinePool) static unsigned char storage[sizeof(TrampolinePool)];
    static TrampolinePool* const pool = new (storage) TrampolinePool(SystemMemoryBackend());
    return *pool;
}

} // namespace

void* InstallDetour(void* target, void* replacement) noexcept
{
    return InstallDetour(target, replacement, ProcessPool());
}

void* InstallDetour(void* target, void* replacement, TrampolinePool& pool) noexcept
{
    if (target == nullptr || replacement == nullptr)
        return nullptr;
    auto* code = static_cast<std::uint8_t*>(target);
    // The planner may read this far (an instruction starting at the patch's
    // last byte, at its longest), whatever the bytes turn out to be; the
    // trampoline and the patch read no further.
    if (!pool.Backend().IsReadable(code, maxPatchedLength))
        return nullptr;
    const RelocationPlan plan = PlanRelocation(code);
    if (plan.status != RelocationStatus::Relocated)
        return nullptr;

    std::uint8_t* slot = pool.Acquire();
    if (slot == nullptr)
        return nullptr;
    const TrampolineCode trampoline = EmitTrampoline(plan, code, AddressOf(slot));
    const auto patch = BuildPatch(code, replacement);
    if (!pool.Write(slot, trampoline.bytes.data(), trampoline.length) ||
        !WriteCode(pool.Backend(), code, patch.data(), plan.patchedLength))
    {
        pool.Release(slot);
        return nullptr;
    }
    return slot;
}
