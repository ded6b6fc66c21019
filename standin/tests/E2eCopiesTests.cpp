// Three copies of the real DLL in the plug-in folder, under other names, as a
// second install by hand or an old copy kept beside the new one leaves them.
// The host loads each in the order it finds them; whichever comes first
// patches the game, the others describe themselves and decline, and the
// glide is applied once.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/tests/GameFolder.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/ImportSpy.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
// Both names end in .dll so that the host's *.dll search finds them, and neither is Vantrel.dll:
// with the plug-in itself that makes the three records SetUp expects.
const char* const copyNames[] = {"Vantrel - Copy.dll", "Vantrel (old).dll"};

// The static local starts the session at the first call and every test here shares it. The host
// scans its folder once, inside its DllMain, so the copies have to be in place before it is
// loaded.
const PluginSession& Session()
{
    static const PluginSession session =
        StartPluginSession(GameBuild::Standard, "Forward_Speed 2\n", gameHostDll,
                           []
                           {
                               const std::filesystem::path plugins =
                                   TestProgramFolder() / "Data/SKSE/Plugins";
                               for (const char* name : copyNames)
                               {
                                   // With no copy options copy_file throws if the target exists,
                                   // so a leftover copy stops the session instead of being tested
                                   // in place of the fresh DLL.
                                   std::filesystem::copy_file(VANTREL_PLUGIN_DLL, plugins / name);
                               }
                           });
    return session;
}

// The pointers lead into the host's own report, not to copies, and keep the order in which the
// host found the plug-ins.
std::vector<const PluginRecord*> Records(PluginVerdict verdict)
{
    std::vector<const PluginRecord*> records;
    const HostReport& report = *Session().report;
    // Stop at pluginCount: unused records are all zero, and zero is PluginVerdict::Kept, so with
    // three plug-ins the other 13 of the 16 slots would pass for kept ones.
    for (std::uint32_t i = 0; i < report.pluginCount; ++i)
    {
        if (report.plugins[i].verdict == verdict)
        {
            records.push_back(&report.plugins[i]);
        }
    }
    return records;
}

// Returns a copy of the bytes, so that a snapshot stays as it was if the code is patched later.
std::vector<std::uint8_t> FirstBytes(std::uint32_t address)
{
    const auto* code = reinterpret_cast<const std::uint8_t*>(GameImage::At(address));
    return {code, code + 32};
}

class Copies : public ::testing::Test
{
  protected:
    // A fatal failure here skips the test body. The problem is checked first because the report
    // can be null when there is one.
    void SetUp() override
    {
        ASSERT_EQ(Session().problem, "");
        ASSERT_EQ(Session().report->pluginCount, 3u) << Session().report->log;
    }
};

TEST_F(Copies, TheFirstFoundIsKeptAndTheOthersDeclineInQueryDescribed)
{
    const std::vector<const PluginRecord*> kept = Records(PluginVerdict::Kept);
    const std::vector<const PluginRecord*> declined = Records(PluginVerdict::QueryDeclined);
    ASSERT_EQ(kept.size(), 1u) << Session().report->log;
    ASSERT_EQ(declined.size(), 2u) << Session().report->log;
    EXPECT_EQ(kept[0], &Session().report->plugins[0]) << "the first copy found is the one kept";
    for (const PluginRecord* copy : declined)
    {
        SCOPED_TRACE(copy->path);
        EXPECT_FALSE(copy->loaded) << "the host never starts a plug-in that declined";
        EXPECT_EQ(copy->description.infoVersion, 3u);
        EXPECT_EQ(copy->description.version, 3u);
        // Reads the host's copy of the name: description.name pointed into the module, which has
        // been unloaded since.
        EXPECT_STREQ(copy->name, "Vantrel");
        EXPECT_EQ(GetModuleHandleA(copy->path), nullptr) << "the host let go of it";
    }
}

TEST_F(Copies, EachMethodIsDetouredOnceIntoTheKeptCopy)
{
    const PluginRecord& kept = *Records(PluginVerdict::Kept).at(0);
    const auto* base = reinterpret_cast<const std::uint8_t*>(kept.module);
    // A module handle is the address the image is mapped at, and e_lfanew is the offset of its NT
    // headers from there. SizeOfImage then bounds the range a detour into this copy must land in,
    // end excluded.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    for (const std::uint32_t method :
         {HookTargets::physicsMethodAddress, HookTargets::stateMethodAddress})
    {
        const std::uint32_t target = JumpTarget(method);
        EXPECT_GE(target, kept.module);
        EXPECT_LT(target, kept.module + nt->OptionalHeader.SizeOfImage);
    }
}

// Velocity (3, -2, -9), movement (1, 0.5), Forward_Speed 2 from the file:
// applied twice the movement would be (4, 2) and the fall -9 / 1.5 / 1.5.
TEST_F(Copies, TheGlideIsAppliedOnce)
{
    ASSERT_TRUE(Session().firstGlide.has_value());
    const PhysicsOutcome& outcome = *Session().firstGlide;
    EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, plainDescent}));
    // One pass gives 1 * 2 and 0.5 * 2, and a fall of -9 / 1.5 = -6; a second would leave -4.
    EXPECT_EQ(outcome.movementSeen, (GameVector2{2.0f, 1.0f}));
    EXPECT_EQ(outcome.ownRuns, 1u);
    EXPECT_EQ(outcome.returned, outcome.ownResult);
}

// A copy whose Load is called without its Query, or after it declined, still
// patches nothing; the copy that holds the game keeps answering the host.
TEST_F(Copies, AnotherCopyStartedAnywayChangesNothing)
{
    const PluginRecord& declined = *Records(PluginVerdict::QueryDeclined).at(0);
    // The host has freed this copy, so it is mapped afresh and keeps nothing from its earlier
    // Query: the Load below really comes first.
    const HMODULE copy = LoadLibraryA(declined.path);
    ASSERT_NE(copy, nullptr);
    const auto load = reinterpret_cast<PluginLoad>(
        reinterpret_cast<void*>(GetProcAddress(copy, "SKSEPlugin_Load")));
    const auto query = reinterpret_cast<PluginQuery>(
        reinterpret_cast<void*>(GetProcAddress(copy, "SKSEPlugin_Query")));
    ASSERT_NE(load, nullptr);
    ASSERT_NE(query, nullptr);
    const std::vector<std::uint8_t> physicsBefore = FirstBytes(HookTargets::physicsMethodAddress);
    const std::vector<std::uint8_t> stateBefore = FirstBytes(HookTargets::stateMethodAddress);

    // Load answers true even here, so its answer does not show whether it patched; the byte
    // comparisons below do.
    EXPECT_TRUE(load(&Session().report->host));
    PluginInfo description{};
    EXPECT_FALSE(query(&Session().report->host, &description));
    // The name has to be read before FreeLibrary, as it may lie in the copy's own memory.
    EXPECT_STREQ(description.name, "Vantrel");

    EXPECT_EQ(FirstBytes(HookTargets::physicsMethodAddress), physicsBefore);
    EXPECT_EQ(FirstBytes(HookTargets::stateMethodAddress), stateBefore);
    const PhysicsOutcome outcome =
        CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
    EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, plainDescent}));
    EXPECT_EQ(outcome.movementSeen, (GameVector2{2.0f, 1.0f}));
    EXPECT_TRUE(FreeLibrary(copy));

    const PluginRecord& kept = *Records(PluginVerdict::Kept).at(0);
    const auto keptQuery = reinterpret_cast<PluginQuery>(reinterpret_cast<void*>(
        GetProcAddress(reinterpret_cast<HMODULE>(kept.module), "SKSEPlugin_Query")));
    // Both methods are already patched by now, yet the copy that patched them must still accept,
    // unlike the one above.
    EXPECT_TRUE(keptQuery(&Session().report->host, &description));
}
} // namespace
