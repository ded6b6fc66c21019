// The demo as a user runs it: the stand-in program copied into a game folder
// beside its host and the real DLL, started in that folder or in another
// one, with the shipped settings file or a changed one. Each run is its own
// process, because the plug-in reads its settings once per process; each
// must match the glide model with the speeds of the file beside the DLL.
#include "plugin/HookTargets.h"
#include "standin/DemoReport.h"
#include "standin/Scenario.h"
#include "standin/tests/GameFolder.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/GlideModel.h"
#include "standin/tests/PluginSession.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

namespace
{
using ::testing::HasSubstr;

struct DemoRun
{
    DWORD exitCode = 1;
    std::string output;
    std::vector<StepTrace> trace;
    std::string svg;
};

// A game folder named folderName beside this program, holding the stand-in
// program, its host and the real DLL with settingsText beside it.
std::filesystem::path DemoFolder(const std::filesystem::path& folderName,
                                 const std::string& settingsText)
{
    const std::filesystem::path folder = MakeGameFolder(folderName);
    const std::filesystem::path program = std::filesystem::path(VANTREL_STANDIN_EXE);
    std::filesystem::copy_file(program, folder / program.filename());
    std::filesystem::copy_file(gameHostDll, folder / hostDllName);
    std::filesystem::copy_file(VANTREL_PLUGIN_DLL, folder / "Data/SKSE/Plugins/Vantrel.dll");
    WriteTextFile(folder / "Data/SKSE/Plugins/Vantrel.cfg", settingsText);
    return folder;
}

// Runs the stand-in copied into game with startIn as its current folder, and
// waits for it. Its output, trace and plot land in startIn.
DemoRun RunDemo(const std::filesystem::path& game, const std::filesystem::path& startIn)
{
    DemoRun run;
    const std::filesystem::path outputPath = startIn / "output.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(output, INVALID_HANDLE_VALUE);

    const std::filesystem::path program =
        game / std::filesystem::path(VANTREL_STANDIN_EXE).filename();
    std::wstring commandLine = L"\"" + program.wstring() + L"\" --trace trace.csv --svg demo.svg";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, startIn.c_str(), &startup, &process);
    CloseHandle(output);
    EXPECT_TRUE(started) << "cannot start the stand-in: error " << GetLastError();
    if (!started)
    {
        return run;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // The program's standard output is in text mode: its line ends are CRLF.
    run.output = ReadTextFile(outputPath);
    std::erase(run.output, '\r');
    if (run.exitCode == 0)
    {
        std::ifstream trace(startIn / "trace.csv", std::ios::binary);
        EXPECT_EQ(ReadTraceCsv(trace, run.trace), "") << "in the trace of " << program;
        run.svg = ReadTextFile(startIn / "demo.svg");
    }
    return run;
}

// A folder to start the game in that is not the game's, with settings of
// its own that nothing may read.
std::filesystem::path StartInFolder(const std::filesystem::path& name)
{
    const std::filesystem::path folder = MakeGameFolder(name);
    WriteTextFile(folder / "Data/SKSE/Plugins/Vantrel.cfg", "Forward_Speed 9\nFalling_Speed 9\n");
    return folder;
}

// An address or a version as the demo and the host's log print it.
std::string Hex8(std::uint32_t value)
{
    std::ostringstream text;
    text << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

std::string TableFor(const std::vector<StepTrace>& trace)
{
    std::ostringstream table;
    WritePhaseTable(table, SummarisePhases(demoScenario, trace));
    return table.str();
}

struct DemoCase
{
    const char* name;
    const char8_t* folder;
    bool startedElsewhere;    // else started in the game's own folder
    const char* settingsText; // null: the shipped file
    GlideSettings settings;   // what the glide model must use
};

const DemoCase demoCases[] = {
    {"shipped_settings", u8"demo-shipped-settings", false, nullptr, GlideSettings{}},
    {"falling_speed_3_started_elsewhere", u8"demo-falling-speed-3", true, "Falling_Speed 3\n",
     GlideSettings{.Falling_Speed = 3.0f}},
    // A name outside ASCII that code page 1252 spells, as the host's ANSI
    // search needs.
    {"forward_speed_2_in_jeux_epees", u8"demo Jeux Épées", true, "Forward_Speed 2\n",
     GlideSettings{.Forward_Speed = 2.0f}},
};

DemoRun RunCase(const DemoCase& c)
{
    const std::string settings =
        c.settingsText != nullptr ? c.settingsText : ReadTextFile(VANTREL_SHIPPED_SETTINGS);
    const std::filesystem::path game = DemoFolder(c.folder, settings);
    const std::filesystem::path startIn =
        c.startedElsewhere ? StartInFolder(std::string(c.name) + "-start-in") : game;
    return RunDemo(game, startIn);
}

class DemoRuns : public ::testing::TestWithParam<DemoCase>
{
};

TEST_P(DemoRuns, LoadThePlugInAndGlideAsTheModelWithTheSettingsBesideIt)
{
    const DemoCase& c = GetParam();
    const DemoRun run = RunCase(c);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("host: host 01070030, runtime " + Hex8(HookTargets::gameRuntimeVersion)));
    EXPECT_THAT(run.output, HasSubstr("loaded correctly"));
    EXPECT_THAT(run.output, HasSubstr("name \"Vantrel\", version 3, description format 3"));
    EXPECT_THAT(run.output,
                HasSubstr("physics method 0x" + Hex8(HookTargets::physicsMethodAddress) +
                          " detoured, state method 0x" + Hex8(HookTargets::stateMethodAddress) +
                          " detoured"));
    const std::vector<StepTrace> model = RunScenario(demoScenario, ModelGame(c.settings));
    ExpectSameTrace(model, run.trace);
    EXPECT_THAT(run.output, HasSubstr(TableFor(model)));
    EXPECT_THAT(run.output, HasSubstr("demo.svg"));
    EXPECT_THAT(run.svg, HasSubstr("<polyline"));
}

INSTANTIATE_TEST_SUITE_P(Folders, DemoRuns, ::testing::ValuesIn(demoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside the ANSI code page the host's ANSI calls see the folder's name
// with question marks, which name no folder: it finds no plug-in, and the
// stand-in says so instead of running the fall without it.
TEST(DemoOutsideTheAnsiCodePage, TheHostFindsNoPlugInAndTheStandInSaysSo)
{
    const std::filesystem::path game = DemoFolder(u8"demo Игра", "Forward_Speed 2\n");
    const DemoRun run = RunDemo(game, StartInFolder("cyrillic-start-in"));
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_THAT(run.output,
                HasSubstr("\\demo ????\\Data\\SKSE\\Plugins\\*.dll) failed (error 123)"));
    EXPECT_THAT(run.output, HasSubstr("Vantrel was not started from"));
}

// Both runs in one test: the point is how they differ.
TEST(Demo, FollowsTheSettingsFileAsTheGlideModelPredicts)
{
    const DemoRun shipped = RunCase(demoCases[0]);
    const DemoRun slower = RunCase(demoCases[1]);
    ASSERT_EQ(shipped.exitCode, 0u) << shipped.output;
    ASSERT_EQ(slower.exitCode, 0u) << slower.output;

    // The same fall before the glide, and a gentler glide with the larger
    // divisor: less altitude lost in each gliding phase.
    const auto shippedPhases = SummarisePhases(demoScenario, shipped.trace);
    const auto slowerPhases = SummarisePhases(demoScenario, slower.trace);
    ASSERT_EQ(shippedPhases.size(), demoScenario.size());
    ASSERT_EQ(slowerPhases.size(), demoScenario.size());
    EXPECT_EQ(shippedPhases[0].altitudeLost, slowerPhases[0].altitudeLost);
    for (std::size_t phase : {1u, 3u, 5u})
    {
        SCOPED_TRACE(demoScenario[phase].name);
        EXPECT_LT(slowerPhases[phase].altitudeLost, shippedPhases[phase].altitudeLost);
    }
    // Phases that glide from their first step on, so that every step's
    // movement is multiplied in both runs: the forward speed is the same.
    // (The distances are differences of positions that have come apart,
    // so they agree only to rounding.)
    for (std::size_t phase : {1u, 5u})
    {
        EXPECT_NEAR(slowerPhases[phase].horizontalDistance, shippedPhases[phase].horizontalDistance,
                    1e-3);
    }
}
} // namespace
