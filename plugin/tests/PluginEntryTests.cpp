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

} // namespace
