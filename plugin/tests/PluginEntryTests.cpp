#include "plugin/PluginEntry.h"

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

// Only the editor flag decides: versions of any kind, and any non-zero flag.
TEST(PluginQuery, DeclinesInTheEditorAfterFillingTheDescription)
{
    struct Case
    {
        SKSEInterface host;
        bool answer;
    };
    const Case cases[] = {
        {{0x01070030, 0x09200000, 0, 0}, true},
        {{0x01070030, 0, 0x01080000, 0}, true},
        {{0x01070030, 0, 0x01080000, 1}, false},
        {{0, 0, 0, 0x80000000u}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host.isEditor);
        PluginDescription description;
        std::memset(&description, 0xCD, sizeof description);
        EXPECT_EQ(SKSEPlugin_Query(&c.host, &description), c.answer);
        EXPECT_EQ(description.descriptionVersion, 3u);
        EXPECT_EQ(description.version, 3u);
        EXPECT_STREQ(description.name, "Vantrel");
    }
}

} // namespace
