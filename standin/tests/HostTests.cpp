// The stand-in host with small fixture plug-ins beside this program: it finds
// them through the program's own folder, whatever the current folder, starts
// each as the real host does, and lets go of every one that declines.
#include "standin/PluginLoader.h"
#include "standin/tests/GameFolder.h"
#include "standin/tests/fixtures/FixtureView.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
using ::testing::HasSubstr;

struct HostCase
{
    const char* file;    // the plug-in's file name in the plug-in folder
    const char* fixture; // the fixture DLL copied there, or null for a text file
    PluginVerdict verdict;
    // These two flags tell whether the host called the export, not whether the plug-in agreed:
    // load_false.dll has both set and still ends as LoadDeclined.
    bool queried;
    bool loaded;
    const char* logged; // the host's log line for it
};

const HostCase hostCases[] = {
    {"good.dll", VANTREL_FIXTURE_GOOD, PluginVerdict::Kept, true, true, "loaded correctly"},
    {"no_query.dll", VANTREL_FIXTURE_NO_QUERY, PluginVerdict::NoQuery, false, false,
     "does not export SKSEPlugin_Query, unloaded"},
    {"no_load.dll", VANTREL_FIXTURE_NO_LOAD, PluginVerdict::NoLoad, false, false,
     "does not export SKSEPlugin_Load, unloaded"},
    {"query_false.dll", VANTREL_FIXTURE_QUERY_FALSE, PluginVerdict::QueryDeclined, true, false,
     "declined in SKSEPlugin_Query, unloaded"},
    {"null_name.dll", VANTREL_FIXTURE_NULL_NAME, PluginVerdict::NullName, true, false,
     "gave no name, unloaded"},
    {"load_false.dll", VANTREL_FIXTURE_LOAD_FALSE, PluginVerdict::LoadDeclined, true, true,
     "declined in SKSEPlugin_Load, unloaded"},
    {"not_a_dll.dll", nullptr, PluginVerdict::CannotLoad, false, false, "could not be loaded"},
};

// The host runs once per process, when its DLL is first loaded.
const HostRun& HostOnce()
{
    // The lambda runs at the first use, whichever test that is. The folder must be filled before
    // StartHost, because the host searches it while its DLL is being loaded.
    static const HostRun run = []
    {
        // Emptying the folder first keeps plug-ins of an earlier run out of the host's count, and
        // lets copy_file succeed, which fails if the target exists.
        const std::filesystem::path plugins = ResetPluginFolder(TestProgramFolder());
        for (const HostCase& c : hostCases)
        {
            if (c.fixture != nullptr)
            {
                std::filesystem::copy_file(c.fixture, plugins / c.file);
            }
            else
            {
                // The name ends in .dll, so the host finds the file, but Windows can't load its
                // text as a module.
                WriteTextFile(plugins / c.file, "not a module\n");
            }
        }
        WriteTextFile(plugins / "readme.txt", "not *.dll, never loaded\n");
        return StartHost(VANTREL_HOST_GAME_DLL);
    }();
    return run;
}

// Finds the host's record by file name, or returns null. The report is dereferenced unchecked, so
// callers must first have asserted that HostOnce has no problem.
const PluginRecord* RecordFor(const char* file)
{
    const HostReport& report = *HostOnce().report;
    for (std::uint32_t i = 0; i < report.pluginCount; ++i)
    {
        const std::string path = report.plugins[i].path;
        // The backslash makes the whole file name count: without it, a search for load.dll would
        // also match no_load.dll.
        if (path.ends_with(std::string("\\") + file))
        {
            return &report.plugins[i];
        }
    }
    return nullptr;
}

class Host : public ::testing::TestWithParam<HostCase>
{
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the body may rely on the
    // report.
    void SetUp() override { ASSERT_EQ(HostOnce().problem, ""); }
};

TEST_P(Host, StartsEachPlugInAndLetsGoOfEveryOneThatDeclines)
{
    const HostCase& c = GetParam();
    const PluginRecord* plugin = RecordFor(c.file);
    ASSERT_NE(plugin, nullptr) << "not found; the host's log:\n" << HostOnce().report->log;
    EXPECT_EQ(plugin->verdict, c.verdict);
    EXPECT_EQ(plugin->queried, c.queried);
    EXPECT_EQ(plugin->loaded, c.loaded);
    // The text spans two log lines, so the outcome must follow directly after the line that names
    // the plug-in. For a plug-in that was never queried, only the indent of the second line is
    // checked.
    EXPECT_THAT(HostOnce().report->log, HasSubstr(std::string("checking plug-in ") + plugin->path +
                                                  "\n  " + (c.queried ? "query: " : "")));
    EXPECT_THAT(HostOnce().report->log, HasSubstr(c.logged));
    // Only a plug-in that was started stays mapped.
    const HMODULE mapped = GetModuleHandleA(plugin->path);
    // GetModuleHandleA adds no reference to the module, so asking for it doesn't keep a declined
    // plug-in mapped.
    if (c.verdict == PluginVerdict::Kept)
    {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapped), plugin->module);
    }
    else
    {
        EXPECT_EQ(mapped, nullptr) << "still mapped after " << c.logged;
    }
    if (c.queried)
    {
        EXPECT_TRUE(plugin->queryUnderLoaderLock);
        // This means that the call came back, not that it said yes: it holds for query_false.dll
        // too.
        EXPECT_TRUE(plugin->queryReturned);
        EXPECT_EQ(plugin->description.infoVersion, 1u) << "logged, never checked";
        EXPECT_EQ(plugin->description.version, 7u);
    }
    if (c.loaded)
    {
        EXPECT_TRUE(plugin->loadUnderLoaderLock);
        EXPECT_TRUE(plugin->loadReturned);
    }
}

// GoogleTest allows no dots in the name of a parameter case, so the name is cut at the first one:
// no_query.dll becomes no_query.
INSTANTIATE_TEST_SUITE_P(Fixtures, Host, ::testing::ValuesIn(hostCases),
                         [](const auto& info)
                         {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(HostSearch, LooksOnlyBesideTheProgramAndRunsOnThisThreadUnderTheLoaderLock)
{
    ASSERT_EQ(HostOnce().problem, "");
    const HostReport& report = *HostOnce().report;
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    // Cuts the path before its last backslash, so the folder has none at its end and the expected
    // path below adds it.
    const std::string programFolder(program, std::string(program, length).rfind('\\'));
    EXPECT_EQ(std::string(report.pluginFolder), programFolder + "\\Data\\SKSE\\Plugins\\");
    // Seven plug-ins are expected. A larger count would mean that readme.txt or something from
    // another folder was taken in.
    EXPECT_EQ(report.pluginCount, std::size(hostCases)) << report.log;

    // The current folder is another one, with a plug-in of its own that the
    // host must not see.
    const std::filesystem::path current = std::filesystem::current_path();
    // The test depends on how it is started: the current folder must differ from the program's
    // folder and hold the Vantrel.cfg checked below, or the search would prove nothing.
    EXPECT_NE(current, TestProgramFolder());
    EXPECT_TRUE(std::filesystem::exists(current / "Data/SKSE/Plugins/Vantrel.cfg"));

    // The host starts inside the first HostOnce call, so the thread that loaded its DLL must be
    // the one running the tests.
    EXPECT_EQ(report.threadId, GetCurrentThreadId());
    EXPECT_TRUE(report.ranUnderLoaderLock);
}

TEST(HostInterfaceRecord, IsTheRealHostsInTheGameWithCallableFunctions)
{
    ASSERT_EQ(HostOnce().problem, "");
    const HostReport& report = *HostOnce().report;
    // This test needs the plug-in that was kept: its module is still mapped, so its export can be
    // called and the view it returns can be read.
    const PluginRecord* good = RecordFor("good.dll");
    ASSERT_NE(good, nullptr);
    const auto seen = reinterpret_cast<FixtureSeenExport>(reinterpret_cast<void*>(GetProcAddress(
        reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(good->module)), "FixtureSeen")));
    ASSERT_NE(seen, nullptr);
    const FixtureView& view = *seen();

    EXPECT_EQ(view.host.skseVersion, 0x01070030u);
    EXPECT_EQ(view.host.runtimeVersion, gameBuild1_9_32);
    EXPECT_EQ(view.host.editorVersion, 0u);
    EXPECT_EQ(view.host.isEditor, 0u);
    // Comparing raw bytes includes the function pointers, which the field checks above leave out.
    EXPECT_EQ(std::memcmp(&view.host, &report.host, sizeof(HostInterface)), 0)
        << "the plug-in got the host's record, all 28 bytes";
    for (std::uint32_t id = 0; id < fixtureInterfaceIds; ++id)
    {
        EXPECT_EQ(view.interfaces[id], nullptr) << "QueryInterface(" << id << ")";
    }
    EXPECT_EQ(view.handleInQuery, good->handle);
    EXPECT_EQ(view.handleInLoad, good->handle);
    EXPECT_NE(view.handleInQuery, noPluginHandle);
    // The handle is available only while a plug-in is being started, which is why the fixture
    // noted it during its own Query and Load.
    EXPECT_EQ(report.host.GetPluginHandle(), noPluginHandle) << "no plug-in is being started now";
    EXPECT_EQ(view.releaseIndex, report.host.GetReleaseIndex());
    EXPECT_EQ(view.loadCalls, 1u);

    // Each plug-in has a handle of its own.
    for (std::uint32_t i = 0; i < report.pluginCount; ++i)
    {
        // Handles count up from 1 in the order of the report, and declined plug-ins use one up
        // too, so the seven records hold 1 to 7.
        EXPECT_EQ(report.plugins[i].handle, i + 1);
    }
}
} // namespace
