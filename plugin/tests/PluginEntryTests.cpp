#include "plugin/PluginEntry.h"

#include "plugin/HookTargets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

// The host does not promise a cleared record, and the plug-in never reads the
// host interface, so a null one must do. The host may keep the name pointer
// for the life of the process, so it must be static: the same on every answer.
TEST(PluginQuery, FillsTheDescriptionWithoutLookingAtTheHost)
{
    PluginDescription answers[2];
    for (PluginDescription& description : answers)
    {
        std::memset(&description, 0xCD, sizeof description);
        EXPECT_TRUE(SKSEPlugin_Query(nullptr, &description));
        EXPECT_EQ(description.descriptionVersion, 3u);
        EXPECT_EQ(description.version, 3u);
        ASSERT_NE(description.name, nullptr);
        EXPECT_STREQ(description.name, "Vantrel");
    }
    EXPECT_EQ(answers[0].name, answers[1].name);
}

// The interface's functions are there for plug-ins that want the host's
// services; answering the query needs none of them.
void* QueryInterfaceNotToCall(std::uint32_t)
{
    ADD_FAILURE() << "SKSEPlugin_Query called QueryInterface";
    return nullptr;
}
std::uint32_t HandleNotToCall()
{
    ADD_FAILURE() << "SKSEPlugin_Query called GetPluginHandle or GetReleaseIndex";
    return 0;
}

// The game build is the runtime version exactly, and the editor flag declines
// whatever the versions say. The description is filled in on every answer,
// a decline included.
TEST(PluginQuery, AcceptsOnlyTheGameBuildItServes)
{
    struct Case
    {
        const char* what;
        std::uint32_t skseVersion, runtimeVersion, editorVersion, isEditor;
        bool answer;
    };
    const std::uint32_t served = HookTargets::gameRuntimeVersion;
    const Case cases[] = {
        {"the game build served", 0x01070030, served, 0, 0, true},
        {"older game build 1.8.151.0", 0x01070030, 0x08970000, 0, 0, false},
        {"runtime one above the build served", 0x01070030, served + 1, 0, 0, false},
        {"no runtime version", 0x01070030, 0, 0, 0, false},
        {"editor", 0x01070030, 0, served, 1, false},
        {"editor flag beside the game's runtime", 0x01070030, served, 0, 1, false},
        {"high editor flag bit only", 0x01070030, served, 0, 0x80000000u, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SKSEInterface host{c.skseVersion,   c.runtimeVersion,         c.editorVersion,
                                 c.isEditor,      &QueryInterfaceNotToCall, &HandleNotToCall,
                                 &HandleNotToCall};
        PluginDescription description;
        std::memset(&description, 0xCD, sizeof description);
        EXPECT_EQ(SKSEPlugin_Query(&host, &description), c.answer);
        EXPECT_EQ(description.descriptionVersion, 3u);
        EXPECT_EQ(description.version, 3u);
        ASSERT_NE(description.name, nullptr);
        EXPECT_STREQ(description.name, "Vantrel");
    }
}

} // namespace
