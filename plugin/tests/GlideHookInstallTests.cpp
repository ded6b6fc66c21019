#include "plugin/GlideHookInstall.h"

#include "glide/GlideHooks.h"
#include "plugin/HookTargets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// One call of the detour operation, with the trampolines as they stood when
// it began.
struct DetourCall
{
    std::uint32_t target;
    void* replacement;
    void* physicsTrampolineThen;
    void* stateTrampolineThen;
};

std::vector<DetourCall> detourCalls;
std::vector<void*> detourResults; // handed out in order; null when exhausted

void* RecordingDetour(void* target, void* replacement) noexcept
{
    detourCalls.push_back({static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(target)),
                           replacement, physicsTrampoline, stateTrampoline});
    const std::size_t index = detourCalls.size() - 1;
    return index < detourResults.size() ? detourResults[index] : nullptr;
}

void* Fake(std::uintptr_t address)
{
    return reinterpret_cast<void*>(address);
}

class GlideHookInstall : public ::testing::Test
{
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        detourCalls.clear();
        detourResults.clear();
        physicsTrampoline = nullptr;
        stateTrampoline = nullptr;
    }
};

// Physics first, then state, and each trampoline is in place before the next
// detour begins: a hook may be reached the moment its target is patched.
TEST_F(GlideHookInstall, PhysicsThenStateEachStoredBeforeTheNext)
{
    detourResults = {Fake(0x10000010), Fake(0x10000020)};

    InstallGlideHooks(RecordingDetour);

    ASSERT_EQ(detourCalls.size(), 2u);
    EXPECT_EQ(detourCalls[0].target, HookTargets::physicsMethodAddress);
    EXPECT_EQ(detourCalls[0].replacement, reinterpret_cast<void*>(&PhysicsHook));
    EXPECT_EQ(detourCalls[0].physicsTrampolineThen, nullptr);
    EXPECT_EQ(detourCalls[0].stateTrampolineThen, nullptr);

    EXPECT_EQ(detourCalls[1].target, HookTargets::stateMethodAddress);
    EXPECT_EQ(detourCalls[1].replacement, reinterpret_cast<void*>(&StateHook));
    EXPECT_EQ(detourCalls[1].physicsTrampolineThen, Fake(0x10000010));
    EXPECT_EQ(detourCalls[1].stateTrampolineThen, nullptr);

    EXPECT_EQ(physicsTrampoline, Fake(0x10000010));
    EXPECT_EQ(stateTrampoline, Fake(0x10000020));
}

// A refused detour leaves its trampoline null and does not stop the other.
TEST_F(GlideHookInstall, FailedDetoursLeaveNullAndInstallationGoesOn)
{
    const struct
    {
        const char* name;
        void* physicsResult;
        void* stateResult;
    } cases[] = {
        {"physics refused", nullptr, Fake(0x10000020)},
        {"state refused", Fake(0x10000010), nullptr},
        {"both refused", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        Reset();
        detourResults = {c.physicsResult, c.stateResult};

        InstallGlideHooks(RecordingDetour);

        ASSERT_EQ(detourCalls.size(), 2u) << c.name;
        EXPECT_EQ(detourCalls[1].target, HookTargets::stateMethodAddress) << c.name;
        EXPECT_EQ(physicsTrampoline, c.physicsResult) << c.name;
        EXPECT_EQ(stateTrampoline, c.stateResult) << c.name;
    }
}

} // namespace
