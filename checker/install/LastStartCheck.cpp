#include "checker/install/InstallSteps.h"
#include "checker/install/ServedBuild.h"
#include "checker/install/SkseLog.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/system/SystemFolders.h"
#include "checker/text/TextHelpers.h"

#include <algorithm>
#include <ctime>

namespace fs = std::filesystem;

namespace
{

std::string DateText(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    char text[32] = {};
    if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local) == 0)
    {
        return "an unknown date";
    }
    return text;
}

bool IsAboutThePlugin(const LoggedPlugin& line, const std::vector<PluginCopy>& copies)
{
    const std::string name = LowerAscii(std::string(LoggedFileName(line.path)));
    return LowerAscii(line.name) == LowerAscii(pluginName) || name == LowerAscii(pluginFileName) ||
           std::any_of(copies.begin(), copies.end(),
                       [&](const PluginCopy& copy)
                       { return LowerAscii(NameOf(copy.file)) == name; });
}

Finding StartFinding(Severity severity, std::string headline, std::vector<fs::path> paths = {},
                     std::vector<FixLine> fix = {})
{
    return InstallFinding(Topic::LastStart, FindingKind::LastStart, severity, std::move(headline),
                          std::move(paths), std::move(fix));
}

// What one of the log's lines about the plug-in means, in a player's words,
// and whether the glide worked with it.
Finding LineMeaning(const LoggedPlugin& line, bool anotherLoaded, const SkseLog& log)
{
    const std::string file(LoggedFileName(line.path));
    switch (line.outcome)
    {
    case PluginOutcome::Loaded:
        return StartFinding(Severity::Ok, file + " loaded, and the glide was on");
    case PluginOutcome::DeclinedInQuery:
        if (!log.runtime.empty() && log.runtime != ServedBuild::runtimeText)
        {
            return StartFinding(Severity::Fails, file + " stood aside: the game was not build " +
                                                     std::string(ServedBuild::gameBuildText));
        }
        return StartFinding(anotherLoaded ? Severity::Note : Severity::Fails,
                            file + " stood aside: another copy of Vantrel was loaded first");
    case PluginOutcome::DeclinedInLoad:
        // Vantrel's Load always answers yes: the file SKSE started is not it.
        return StartFinding(Severity::Fails,
                            file + " stood aside as SKSE started it, which Vantrel never does", {},
                            {"it is damaged or another plug-in:", ReplaceDll()});
    case PluginOutcome::FailedInLoad:
    case PluginOutcome::NoName:
    case PluginOutcome::FailedInCheck:
    case PluginOutcome::KnownBad:
        return StartFinding(Severity::Fails,
                            file + " failed as SKSE started it, and SKSE switched it off", {},
                            {ReplaceDll()});
    case PluginOutcome::NotAPlugin:
        return StartFinding(Severity::Fails,
                            file + " is not a whole plug-in: SKSE could not use it", {},
                            {"it may be damaged:", ReplaceDll()});
    case PluginOutcome::WindowsRefused:
        return StartFinding(Severity::Fails,
                            "Windows could not load " + file +
                                (line.error.empty() ? "" : " (error " + line.error + ")"),
                            {}, {"it may be damaged, or blocked by an antivirus:", ReplaceDll()});
    }
    return StartFinding(Severity::Note, file);
}

} // namespace

void CheckLastStart(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const InstallQuestion& question = facts.question;
    if (!question.documents)
    {
        findings.push_back(StartFinding(
            Severity::Note, "no Documents folder is known, so SKSE's log was not read"));
        return;
    }
    const fs::path logFile =
        (*question.documents / "My Games" / "Skyrim" / "SKSE" / "skse.log").make_preferred();
    const std::optional<std::int64_t> written = LastWriteOf(logFile);
    if (!IsFile(logFile) || !written)
    {
        findings.push_back(StartFinding(
            Severity::Note, "no SKSE log: the game has not been started through SKSE since",
            {logFile}));
        return;
    }
    // A log from before the plug-in or its settings were last put in place
    // says nothing about them as they are now.
    std::int64_t installed = 0;
    for (const PluginCopy& copy : facts.copies)
    {
        installed = std::max(installed, copy.changed.value_or(0));
    }
    if (question.checkedFile)
    {
        installed = std::max(installed, LastChangeOf(*question.checkedFile).value_or(0));
    }
    const bool older = *written < installed;
    const SkseLog log = ReadSkseLog(ReadFileBytes(logFile, maxProgramFileBytes).bytes);
    findings.push_back(StartFinding(
        Severity::Note,
        "SKSE's log of " + DateText(*written) + (older ? ", older than your Vantrel files:" : ":"),
        {logFile},
        older
            ? std::vector<FixLine>{"start the game through skse_loader.exe to see them take effect"}
            : std::vector<FixLine>{}));
    const auto add = [&](Finding finding)
    {
        if (older && finding.severity == Severity::Fails)
        {
            finding.severity = Severity::Note;
        }
        findings.push_back(std::move(finding));
    };
    if (!log.release.empty() && log.release != ServedBuild::skseRelease)
    {
        findings.push_back(StartFinding(Severity::Note, "SKSE " + log.release +
                                                            " ran; Vantrel is made for SKSE " +
                                                            std::string(ServedBuild::skseRelease)));
    }
    std::vector<LoggedPlugin> lines;
    for (const LoggedPlugin& line : log.plugins)
    {
        if (IsAboutThePlugin(line, facts.copies))
        {
            lines.push_back(line);
        }
    }
    if (lines.empty())
    {
        // Under MO2 the host looks in the game's Data, where only a game
        // that MO2 starts sees the mod.
        const InstallPlace& place = question.place;
        add(place.modFolder
                ? StartFinding(Severity::Fails,
                               "SKSE did not find Vantrel.dll in the game's Data\\SKSE\\Plugins",
                               {},
                               {"start the game from MO2, through skse_loader.exe:",
                                "only then does the game's Data show the mod's files"})
                : StartFinding(Severity::Fails,
                               "SKSE did not find Vantrel.dll: it loads plug-ins only from",
                               {place.pluginsFolder}));
        return;
    }
    const bool anyLoaded =
        std::any_of(lines.begin(), lines.end(),
                    [](const LoggedPlugin& line) { return line.outcome == PluginOutcome::Loaded; });
    for (const LoggedPlugin& line : lines)
    {
        add(LineMeaning(line, anyLoaded, log));
    }
}
