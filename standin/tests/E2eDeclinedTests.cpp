// The real plug-in started by the host of another program than the game
// build it serves: an earlier game build, whose code lies elsewhere, and the
// editor. It describes itself and declines, the host lets go of the DLL, and
// neither method is touched. Nothing is patched, so one process runs both.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/ImportSpy.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace
{
struct DeclinedCase
{
    const char* name;
    const std::filesystem::path& hostDll;
    HostedProgram program;
};

const DeclinedCase declinedCases[] = {
    {"game_1_8_151", olderGameHostDll, game1_8_151},
    {"editor", editorHostDll, editor1_9_32},
};

class OtherProgram : public ::testing::TestWithParam<DeclinedCase>
{
};

TEST_P(OtherProgram, QueryDeclinesTheDllIsUnloadedAndBothMethodsStayByteForByte)
{
    const DeclinedCase& c = GetParam();
    const std::size_t memoryCallsBefore = MemoryServiceCalls().size();
    const PluginSession session = StartPluginSession(GameBuild::Standard, nullptr, c.hostDll);
    ASSERT_EQ(session.problem, "");
    const HostReport& report = *session.report;
    EXPECT_EQ(report.host.skseVersion, 0x01070030u);
    EXPECT_EQ(report.host.runtimeVersion, c.program.runtimeVersion);
    EXPECT_EQ(report.host.editorVersion, c.program.editorVersion);
    EXPECT_EQ(report.host.isEditor, c.program.isEditor);

    const PluginRecord& plugin = *session.plugin;
    EXPECT_EQ(plugin.verdict, PluginVerdict::QueryDeclined) << report.log;
    EXPECT_FALSE(plugin.loaded) << "the host never starts a plug-in that declined";
    EXPECT_EQ(plugin.description.infoVersion, 3u);
    EXPECT_EQ(plugin.description.version, 3u);
    EXPECT_STREQ(plugin.name, "Vantrel");
    EXPECT_EQ(GetModuleHandleA(plugin.path), nullptr) << "the DLL is still mapped";
    EXPECT_GT(session.spiedImports, 0) << "the DLL imports no memory service to watch";

    struct Method
    {
        const char* name;
        std::uint32_t address;
        const std::vector<std::uint8_t>& code;
    };
    const Method methods[] = {
        {"physics", HookTargets::physicsMethodAddress, PhysicsMethodCode()},
        {"state", HookTargets::stateMethodAddress, StateMethodCode()},
    };
    for (const Method& method : methods)
    {
        SCOPED_TRACE(method.name);
        EXPECT_EQ(
            std::memcmp(GameImage::At(method.address), method.code.data(), method.code.size()), 0);
        for (std::size_t i = memoryCallsBefore; i < MemoryServiceCalls().size(); ++i)
        {
            const MemoryServiceCall& call = MemoryServiceCalls()[i];
            EXPECT_FALSE(call.address < method.address + 5 &&
                         method.address < call.address + call.length)
                << call.service << " was called on the method";
        }
    }

    // The game's own physics method runs alone: nothing glides.
    ASSERT_TRUE(session.firstGlide.has_value());
    const PhysicsOutcome& outcome = *session.firstGlide;
    EXPECT_EQ(outcome.velocitySeen, exampleVelocity);
    EXPECT_EQ(outcome.movementSeen, exampleMovement);
    EXPECT_EQ(outcome.ownRuns, 1u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, OtherProgram, ::testing::ValuesIn(declinedCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
