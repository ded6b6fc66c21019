// The real plug-in handed the interface of the game's editor, where the game's
// fixed addresses hold the editor's own code: it describes itself, declines,
// and the loader never starts it, so neither method is touched.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/ImportSpy.h"
#include "standin/tests/PluginSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
const PluginSession& Session()
{
    static const PluginSession session =
        StartPluginSession(GameBuild::Standard, "game-e2e-editor", nullptr, editorHost);
    return session;
}

class EditorHost : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(Session().problem, ""); }
};

TEST_F(EditorHost, QueryDescribesThePlugInAndDeclines)
{
    const PluginSession& session = Session();
    EXPECT_FALSE(session.queryResult);
    EXPECT_EQ(session.description.descriptionVersion, 3u);
    EXPECT_EQ(session.description.version, 3u);
    ASSERT_NE(session.description.name, nullptr);
    EXPECT_STREQ(session.description.name, "Vantrel");

    PluginInfo description{};
    EXPECT_EQ(QueryPlugin(session.plugin, pluginPath, editorHost, description),
              std::string("SKSEPlugin_Query of ") + pluginPath + " returned false");
}

TEST_F(EditorHost, BothMethodsStayByteForByte)
{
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
        EXPECT_EQ(FirstCallTouching(method.address, 5), -1)
            << "a memory service was called on the method";
    }

    // The game's own physics method runs alone: nothing glides.
    ASSERT_TRUE(Session().firstGlide.has_value());
    const PhysicsOutcome& outcome = *Session().firstGlide;
    EXPECT_EQ(outcome.velocitySeen, (GameVector3{3.0f, -2.0f, -9.0f}));
    EXPECT_EQ(outcome.movementSeen, (GameVector2{1.0f, 0.5f}));
    EXPECT_EQ(outcome.ownRuns, 1u);
}
} // namespace
