// The stand-in for the game: puts its methods at their real addresses, loads
// the stand-in host from its own folder, which starts the plug-ins it finds
// beside the program, then drops a body through the demo scenario, calling
// the game's methods, and reports how it fell.

#include "plugin/HookTargets.h"
#include "standin/DemoReport.h"
#include "standin/GameImage.h"
#include "standin/GameMethods.h"
#include "standin/PluginLoader.h"
#include "standin/Scenario.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
constexpr const char* programName = "vantrel-standin-game";

struct Options
{
    bool withPlugin = true;
    std::string svgPath = "vantrel-demo.svg";
    // Empty means no trace is wanted: main then skips the CSV, while the plot is written on every
    // run that gets that far.
    std::string tracePath;
};

// The caller picks the stream: standard output when help was asked for, standard error after a
// mistake.
void PrintUsage(std::ostream& out)
{
    out << "usage: " << programName << " [--without-plugin] [--svg FILE] [--trace FILE]\n"
        << "  Copy the program into a game folder, beside " << hostDllName << " and\n"
        << "  " << pluginPath << "; it may be started from any folder.\n"
        << "  --without-plugin  fall without loading the plug-in\n"
        << "  --svg FILE        where to write the plot (default vantrel-demo.svg)\n"
        << "  --trace FILE      also write every step as CSV\n"
        << "  Relative files are written in the current folder.\n";
}

// Hands back 1 so that main can report and leave in one statement; a command line that was not
// understood exits with 2 instead.
int Fail(const std::string& message)
{
    std::cerr << programName << ": " << message << '\n';
    return 1;
}

// Returns false, having said why, on anything it does not understand.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--without-plugin")
        {
            options.withPlugin = false;
        }
        else if ((argument == "--svg" || argument == "--trace") && i + 1 < argc)
        {
            (argument == "--svg" ? options.svgPath : options.tracePath) = argv[++i];
        }
        else if (argument == "--help" || argument == "-h")
        {
            // Help also returns false, which stops main before anything is installed or loaded,
            // but with exit code 0.
            PrintUsage(std::cout);
            exitCode = 0;
            return false;
        }
        else
        {
            // An option that needs a value but comes last ends up here too, because the test above
            // requires a following argument. So "--svg" alone gives the first wording, and
            // "plot.svg" alone the second.
            std::cerr << programName << ": "
                      << (argument.starts_with("--") ? "missing value or unknown option: "
                                                     : "unexpected argument: ")
                      << argument << '\n';
            PrintUsage(std::cerr);
            exitCode = 2;
            return false;
        }
    }
    return true;
}

// Looks only at the method's first byte, where 0xE9 is the opcode of a near relative jump. A patch
// of another form, such as FF 25, would read as "not detoured".
const char* DetourState(std::uint32_t address)
{
    return GameImage::ObjectAt<std::uint8_t>(address) == 0xE9 ? "detoured" : "not detoured";
}

// A failed open leaves the stream in a failed state, so the writes do nothing and the result is
// false.
template <class Write> bool WriteFile(const std::string& path, Write write)
{
    std::ofstream out(path, std::ios::binary);
    write(out);
    // Closing flushes what is still buffered, so a write that fails only now, on a full disk say,
    // still shows in the result below.
    out.close();
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (int exitCode = 0; !ParseOptions(argc, argv, options, exitCode))
    {
        return exitCode;
    }

    // Has to come before the host starts, since DetourState and the plug-in's hooks work on the
    // code at these fixed addresses. An empty string means success.
    if (std::string problem = InstallGameCode(); !problem.empty())
    {
        return Fail(problem);
    }

    if (options.withPlugin)
    {
        // The path is built from the program's folder, not the current one, so the program can be
        // started from anywhere.
        const HostRun host = StartHost(ProgramFolder() / hostDllName);
        if (!host.problem.empty())
        {
            return Fail(host.problem);
        }
        // Printed before the plug-in's verdict is checked, so that a run that fails there still
        // shows the host's log.
        std::istringstream log(host.report->log);
        for (std::string line; std::getline(log, line);)
        {
            std::printf("host: %s\n", line.c_str());
        }
        const PluginRecord* plugin = FindPlugin(*host.report, pluginName);
        // A plug-in missing from the report and one with any verdict but Kept both end the run, so
        // a fall without it is never passed off as one with it.
        if (plugin == nullptr || plugin->verdict != PluginVerdict::Kept)
        {
            return Fail(std::string(pluginName) + " was not started from " +
                        host.report->pluginFolder + " (see the host's log above)");
        }
        std::printf("loaded %s: name \"%s\", version %u, description format %u\n", pluginPath,
                    plugin->name, plugin->description.version, plugin->description.infoVersion);
        std::printf("physics method 0x%08X %s, state method 0x%08X %s\n\n",
                    HookTargets::physicsMethodAddress,
                    DetourState(HookTargets::physicsMethodAddress), HookTargets::stateMethodAddress,
                    DetourState(HookTargets::stateMethodAddress));
    }
    else
    {
        std::printf("running without the plug-in\n\n");
    }

    // One trace feeds the table, the plot and the CSV, so all three describe the same fall.
    const std::vector<StepTrace> trace = RunScenario(demoScenario, FixedAddressGame());
    const std::vector<PhaseSummary> summaries = SummarisePhases(demoScenario, trace);
    WritePhaseTable(std::cout, summaries);
    // Pushes the table out before printf writes to the same standard output.
    std::cout << std::flush;

    // A failure here returns before the trace is tried, so no CSV is written either.
    if (!WriteFile(options.svgPath,
                   [&](std::ostream& out) { out << SvgPlotText(DemoPlot(demoScenario, trace)); }))
    {
        return Fail("cannot write " + options.svgPath);
    }
    std::printf("\nplot written to %s\n", FullPath(options.svgPath).c_str());
    if (!options.tracePath.empty())
    {
        if (!WriteFile(options.tracePath, [&](std::ostream& out) { WriteTraceCsv(out, trace); }))
        {
            return Fail("cannot write " + options.tracePath);
        }
        std::printf("trace written to %s\n", FullPath(options.tracePath).c_str());
    }
    return 0;
}
