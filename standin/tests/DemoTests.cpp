// The demo as a user runs it: the stand-in program in a game folder with the
// real DLL, once with the shipped settings file and once with a changed one.
// Each run is its own process, because the plug-in reads its settings once
// per process; each must match the glide model with the file's speeds.
#include "standin/DemoReport.h"
#include "standin/Scenario.h"
#include "standin/tests/GameFolder.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/GlideModel.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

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

// Runs the stand-in in folder and waits for it.
DemoRun RunDemo(const std::filesystem::path& folder)
{
    DemoRun run;
    const std::filesystem::path outputPath = folder / "output.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(output, INVALID_HANDLE_VALUE);

    const std::string program =
        std::filesystem::path(VANTREL_STANDIN_EXE).make_preferred().string();
    std::string commandLine = "\"" + program + "\" --trace trace.csv --svg demo.svg";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, folder.string().c_str(), &startup, &process);
    CloseHandle(output);
    EXPECT_TRUE(started) << "cannot start " << program << ": error " << GetLastError();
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
    std::ifstream trace(folder / "trace.csv", std::ios::binary);
    EXPECT_EQ(ReadTraceCsv(trace, run.trace), "") << "in " << (folder / "trace.csv").string();
    run.svg = ReadTextFile(folder / "demo.svg");
    return run;
}

std::filesystem::path DemoFolder(const std::string& name, const std::string& settingsText)
{
    const std::filesystem::path folder = MakeGameFolder(name);
    std::filesystem::copy_file(VANTREL_PLUGIN_DLL, folder / "Data/SKSE/Plugins/Vantrel.dll");
    WriteTextFile(folder / "Data/SKSE/Plugins/Vantrel.cfg", settingsText);
    return folder;
}

std::string TableFor(const std::vector<StepTrace>& trace)
{
    std::ostringstream table;
    WritePhaseTable(table, SummarisePhases(demoScenario, trace));
    return table.str();
}

// Both runs in one test: the point is how they differ.
TEST(Demo, FollowsTheSettingsFileAsTheGlideModelPredicts)
{
    const DemoRun shipped =
        RunDemo(DemoFolder("demo-shipped-settings", ReadTextFile(VANTREL_SHIPPED_SETTINGS)));
    const DemoRun slower = RunDemo(DemoFolder("demo-falling-speed-3", "Falling_Speed 3\n"));

    const std::vector<StepTrace> shippedModel =
        RunScenario(demoScenario, ModelGame(GlideSettings{}));
    const std::vector<StepTrace> slowerModel =
        RunScenario(demoScenario, ModelGame(GlideSettings{5.1f, 3.0f, 10.0f, 1.0f}));

    for (const auto& [name, run, model] : {std::tuple{"shipped settings", &shipped, &shippedModel},
                                           std::tuple{"Falling_Speed 3", &slower, &slowerModel}})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(run->exitCode, 0u) << run->output;
        EXPECT_THAT(run->output, HasSubstr("name \"Vantrel\", version 3, description format 3"));
        EXPECT_THAT(
            run->output,
            HasSubstr("physics method 0x00D1DA60 detoured, state method 0x006533D0 detoured"));
        ExpectSameTrace(*model, run->trace);
        EXPECT_THAT(run->output, HasSubstr(TableFor(*model)));
        EXPECT_THAT(run->output, HasSubstr("demo.svg"));
        EXPECT_THAT(run->svg, HasSubstr("<polyline"));
    }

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
