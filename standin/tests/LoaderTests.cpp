// The loader's side with small fixture plug-ins: each error is named, with
// the plug-in's path.
#include "GameFolder.h"
#include "standin/PluginLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using ::testing::HasSubstr;

struct LoaderCase
{
    const char* name;
    const char* fixture; // the fixture DLL placed as the plug-in, or none
    const char* expectedError;
};

// The cases follow the loader's steps: each plug-in gets one step further than the one before, and
// the last passes them all.
const LoaderCase loaderCases[] = {
    {"missing", nullptr, "cannot load Data/SKSE/Plugins/Vantrel.dll"},
    {"no_load_export", VANTREL_FIXTURE_NO_LOAD,
     "Data/SKSE/Plugins/Vantrel.dll does not export SKSEPlugin_Load"},
    {"query_false", VANTREL_FIXTURE_QUERY_FALSE,
     "SKSEPlugin_Query of Data/SKSE/Plugins/Vantrel.dll returned false"},
    {"load_false", VANTREL_FIXTURE_LOAD_FALSE,
     "SKSEPlugin_Load of Data/SKSE/Plugins/Vantrel.dll returned false"},
    {"good", VANTREL_FIXTURE_GOOD, ""},
};

class Loader : public ::testing::TestWithParam<LoaderCase>
{
};

TEST_P(Loader, NamesWhatWentWrong)
{
    const LoaderCase& c = GetParam();
    // Each case has a folder of its own, emptied first, so the missing case can't find a plug-in
    // left by another.
    const std::filesystem::path folder = MakeGameFolder(std::string("loader-") + c.name);
    if (c.fixture != nullptr)
    {
        // Every fixture is placed under the same name, so the errors differ only in what went
        // wrong.
        std::filesystem::copy_file(c.fixture, folder / "Data/SKSE/Plugins/Vantrel.dll");
    }
    // The expected errors name the plug-in by a relative path, so the folder must be entered
    // before loading.
    EnterFolder(folder);

    const HostInterface host{1, 2};
    OpenedPlugin plugin;
    PluginInfo description{};
    const std::string problem = LoadPluginLikeHost(pluginPath, host, plugin, description);
    // HasSubstr would accept any problem if the expected text were empty, so success is compared
    // for equality.
    if (*c.expectedError == '\0')
    {
        EXPECT_EQ(problem, "");
        ASSERT_NE(description.name, nullptr);
        EXPECT_STREQ(description.name, "Fixture");
        EXPECT_EQ(description.descriptionVersion, 3u);
        EXPECT_EQ(description.version, 7u);
    }
    else
    {
        // A substring is enough here, which leaves the loader free to add details.
        EXPECT_THAT(problem, HasSubstr(c.expectedError));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Loader, ::testing::ValuesIn(loaderCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
