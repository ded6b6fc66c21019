#include "detour/Detour.h"

#include "detour/BranchEncoding.h"
#include "detour/CodeBytes.h"
#include "detour/CodeWriter.h"
#include "detour/Relocator.h"

#include <array>
#include <cstdint>
#include <new>

namespace
{

// jmp rel32 to replacement, and nothing more: the bytes after it stay the
// target's own, so that a library which saved the first five bytes before
// this detour and writes them back later leaves whole instructions behind.
std::array<std::uint8_t, detourPatchSize> BuildPatch(const std::uint8_t* target,
                                                     const void* replacement)
{
    std::array<std::uint8_t, detourPatchSize> patch{};
    patch[0] = jmpRel32Opcode;
    WriteRel32(patch.data() + 1, AddressOf(replacement) - (AddressOf(target) + detourPatchSize));
    return patch;
}

// Hooks stay in place until the process ends, so their trampolines must
// outlive everything: the pool is built in static storage on first use and
// never destroyed. Plain zero-initialised variables rather than a local
// static: no guard, no constructor at load, no destructor at exit. Detours
// are installed on one thread, so the first use needs no lock.
alignas(TrampolinePool) unsigned char processPoolStorage[sizeof(TrampolinePool)];
TrampolinePool* processPool = nullptr;

TrampolinePool& ProcessPool()
{
    if (processPool == nullptr)
    {
        processPool = new (processPoolStorage) TrampolinePool(SystemMemoryBackend());
    }
    return *processPool;
}

// True when code already begins with this very detour's jump: detouring it
// again would make the trampoline run that jump, straight back into the
// replacement, which then calls its own trampoline forever.
bool JumpsTo(const std::uint8_t* code, const void* replacement)
{
    return code[0] == jmpRel32Opcode &&
           ReadRel32(code + 1) + (AddressOf(code) + detourPatchSize) == AddressOf(replacement);
}

} // namespace

void* InstallDetour(void* target, void* replacement) noexcept
{
    return InstallDetour(target, replacement, ProcessPool());
}

void* InstallDetour(void* target, void* replacement, TrampolinePool& pool) noexcept
{
    if (target == nullptr || replacement == nullptr)
    {
        return nullptr;
    }
    auto* code = static_cast<std::uint8_t*>(target);
    // The planner may read this far (an instruction starting at the patch's
    // last byte, at its longest), whatever the bytes turn out to be; the
    // trampoline and the patch read no further.
    if (!pool.Backend().IsReadable(code, maxPatchedLength) || JumpsTo(code, replacement))
    {
        return nullptr;
    }
    const RelocationPlan plan = PlanRelocation(code);
    // Only the page the target starts on must allow executing: code that runs
    // on into a page it cannot execute is broken before any patch, and the
    // patch puts each page's protection back as it was.
    if (plan.status != RelocationStatus::Relocated || !pool.Backend().IsExecutable(code, 1))
    {
        return nullptr;
    }

    std::uint8_t* slot = pool.Acquire();
    if (slot == nullptr)
    {
        return nullptr;
    }
    const TrampolineCode trampoline = EmitTrampoline(plan, code, AddressOf(slot));
    const auto patch = BuildPatch(code, replacement);
    if (!pool.Write(slot, trampoline.bytes.data(), trampoline.length) ||
        !WriteCode(pool.Backend(), code, patch.data(), patch.size()))
    {
        pool.Release(slot);
        return nullptr;
    }
    return slot;
}
