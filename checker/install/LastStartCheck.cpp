/*
 * Turns SKSE's logs in the player's Documents into findings about the last start of the game,
 * appended in the order they are to be read. CheckLastStart takes the newest host log and, if the
 * loader wrote a later one, lets ReadLoaderLog speak first; then it dates the host log, makes sure
 * it is of this game, and has LineMeaning word each line about the plug-in. It returns early where
 * what follows would mislead: no Documents folder, no host log, another copy of the game, or a log
 * that breaks off at a fault.
 */
#include "checker/install/InstallSteps.h"
#include "checker/install/LoggedPath.h"
#include "checker/install/ServedBuild.h"
#include "checker/install/SkseLoaderLog.h"
#include "checker/install/SkseLog.h"
#include "checker/install/SkseLogFiles.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/system/SystemFolders.h"
#include "checker/text/TextHelpers.h"

#include <algorithm>
#include <ctime>

namespace fs = std::filesystem;

namespace
{

// Local time, as the player's clock showed it. localtime gives null for a time it cannot
// represent, and strftime gives 0 when the text does not fit; a four-digit year needs 16
// characters and the terminator, well within the 32.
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

Finding StartFinding(Severity severity, std::string headline, std::vector<fs::path> paths = {},
                     std::vector<FixLine> fix = {})
{
    return InstallFinding(Topic::LastStart, FindingKind::LastStart, severity, std::move(headline),
                          std::move(paths), std::move(fix));
}

// A file name from a log, in the player's letters.
std::string LoggedName(std::string_view path)
{
    return LoggedTextAsUtf8(LoggedFileName(path));
}

// A line of the log is about the plug-in by the name the plug-in gave, or
// by its file: Vantrel.dll or the name of a copy there.
// A folder from a log, which ends it with a backslash, as a path.
fs::path LoggedFolder(std::string_view folder)
{
    // A path ending in a separator has an empty file name and would be shown with the separator:
    // "D:\Game\" becomes "D:\Game". The loop takes off a run of them, and an empty text passes
    // through unharmed.
    while (folder.ends_with('\\') || folder.ends_with('/'))
    {
        folder.remove_suffix(1);
    }
    return PathFromUtf8(LoggedTextAsUtf8(folder));
}

// One match of the three is enough, with ASCII case folded on both sides: a renamed copy is known
// by the name it gave SKSE, one that gave none by its file. CheckLastStart passes an empty
// givenName for the path at which a log broke off, so there the file name has to decide.
bool IsAboutThePlugin(std::string_view path, std::string_view givenName,
                      const std::vector<PluginCopy>& copies)
{
    const std::string file = LowerAscii(LoggedName(path));
    return LowerAscii(std::string(givenName)) == LowerAscii(pluginName) ||
           file == LowerAscii(pluginFileName) ||
           std::any_of(copies.begin(), copies.end(),
                       [&](const PluginCopy& copy)
                       { return LowerAscii(NameOf(copy.file)) == file; });
}

// What one of the log's lines about the plug-in means, in a player's words,
// and whether the glide worked with it. loadedCopy is the file of a copy
// that loaded at that start, if one did; otherCopy that of another copy of
// the plug-in where SKSE loads plug-ins now, if there is one.
Finding LineMeaning(const LoggedPlugin& line, const std::string& loadedCopy,
                    const std::string& otherCopy)
{
    const std::string file = LoggedName(line.path);
    switch (line.outcome)
    {
    case PluginOutcome::Loaded:
        return StartFinding(Severity::Ok, file + " loaded, and the glide was on");
    case PluginOutcome::DeclinedInQuery:
        // SKSE writes this when Query declines, and when it faults: a copy
        // declines only when another has loaded.
        if (!loadedCopy.empty())
        {
            return StartFinding(Severity::Note,
                                file + " stood aside: " + loadedCopy + " was loaded first");
        }
        {
            // The braces keep finding in a scope of its own: without them the case labels below
            // would jump past its initialisation, which C++ forbids. With no loaded copy in the
            // log, the cause is open, so both causes go into detail, and the fix depends on
            // whether another copy is there now.
            Finding finding = StartFinding(
                Severity::Fails, file + " stood aside as SKSE first asked it", {},
                otherCopy.empty() ? std::vector<FixLine>{ReplaceDll()}
                                  : std::vector<FixLine>{"another copy, " + otherCopy +
                                                         ", is there: keep one of them"});
            finding.detail = "SKSE says so when another copy of Vantrel was loaded first, and "
                             "when it failed there";
            return finding;
        }
    case PluginOutcome::DeclinedInLoad:
        // Vantrel's Load always answers yes: the file SKSE started is not it.
        return StartFinding(Severity::Fails,
                            file + " stood aside as SKSE started it, which Vantrel never does", {},
                            {"it is damaged or another plug-in:", ReplaceDll()});
    case PluginOutcome::FailedInLoad:
        return StartFinding(Severity::Fails,
                            file + " failed as SKSE started it, and SKSE switched it off", {},
                            {ReplaceDll()});
    case PluginOutcome::FailedInCheck:
        return StartFinding(Severity::Fails,
                            file + " failed as SKSE checked it, and SKSE switched it off", {},
                            {ReplaceDll()});
    case PluginOutcome::NoName:
        return StartFinding(Severity::Fails, file + " gave SKSE no name, so SKSE switched it off",
                            {}, {"it is not Vantrel as released:", ReplaceDll()});
    case PluginOutcome::KnownBad:
        return StartFinding(Severity::Fails,
                            "SKSE switched " + file + " off: " + LoggedTextAsUtf8(line.status), {},
                            {ReplaceDll()});
    case PluginOutcome::NotAPlugin:
        return StartFinding(Severity::Fails,
                            file + " is not a whole plug-in: SKSE could not use it", {},
                            {"it may be damaged:", ReplaceDll()});
    case PluginOutcome::WindowsRefused:
        // The error is added only when the log gave one: "126" shows as " (error 126)", an empty
        // one as nothing.
        return StartFinding(Severity::Fails,
                            "Windows could not load " + file +
                                (line.error.empty() ? "" : " (error " + line.error + ")"),
                            {}, {"it may be damaged, or blocked by an antivirus:", ReplaceDll()});
    }
    // Each case above returns, so only an outcome without a case gets here; its file is still
    // named, as a note and not as a failure.
    return StartFinding(Severity::Note, file);
}

// What SKSE's loader said at a run after the host's last log: why it
// started nothing. Its lines are the game's and SKSE's, not the plug-in's,
// so no change to the plug-in makes them old.
void ReadLoaderLog(const SkseLogFile& log, const InstallPlace& place,
                   std::vector<Finding>& findings)
{
    const SkseLoaderLog loader =
        ReadSkseLoaderLog(ReadFileBytes(log.file, maxProgramFileBytes).bytes);
    // A loader log with none of these four signs adds nothing, not even the heading with its date.
    if (loader.missingFiles.empty() && !loader.injectionFailed && !loader.gameTooOld &&
        !loader.gameTooNew)
    {
        return;
    }
    // Only a clear difference ends the reading here. A log that names no folder, or one that
    // differs just where the code page could not spell a letter, still counts as this game's.
    if (!loader.gameFolder.empty() &&
        CompareLoggedPath(loader.gameFolder, Utf8Of(place.gameFolder)) ==
            LoggedPathMatch::Different)
    {
        findings.push_back(StartFinding(Severity::Note,
                                        "SKSE's loader last ran for another copy of the game, in",
                                        {LoggedFolder(loader.gameFolder)}));
        return;
    }
    // This row ends in a colon and the rows below finish its sentence ("it could not find", "it
    // refused a game build"), so it has to be pushed before them.
    findings.push_back(StartFinding(Severity::Fails,
                                    "SKSE's loader started no game at its last run, " +
                                        DateText(log.written) + ":",
                                    {log.file}));
    for (const std::string& missing : loader.missingFiles)
    {
        const std::string shown = LoggedTextAsUtf8(missing);
        // A "?" in the path means the loader worked with a name that its code page could not
        // spell, so installing SKSE again into the same folder would not help; the advice is then
        // to move the game. Without one, the file is taken to be missing and SKSE is to be
        // installed again.
        findings.push_back(
            shown.find('?') != std::string::npos
                ? StartFinding(Severity::Fails, "it could not find", {PathFromUtf8(shown)},
                               {"\"?\" stands for a letter Windows' code page cannot spell:",
                                "move the game to a folder whose name has only plain letters"})
                : StartFinding(Severity::Fails, "it could not find", {PathFromUtf8(shown)},
                               {"install SKSE " + std::string(ServedBuild::skseRelease) +
                                " again, all of its files, beside TESV.exe"}));
    }
    if (loader.injectionFailed)
    {
        findings.push_back(StartFinding(Severity::Fails, "it could not start SKSE in the game", {},
                                        {"start it again as the user who installed the game;",
                                         "an antivirus may be blocking it"}));
    }
    if (loader.gameTooOld || loader.gameTooNew)
    {
        findings.push_back(StartFinding(
            Severity::Fails,
            std::string("it refused a game build ") + (loader.gameTooOld ? "older" : "newer") +
                " than " + std::string(ServedBuild::gameBuildText),
            {},
            {"SKSE " + std::string(ServedBuild::skseRelease) + " starts only TESV.exe " +
             std::string(ServedBuild::gameBuildText)}));
    }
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
    const fs::path folder = SkseLogFolder(*question.documents);
    const std::optional<SkseLogFile> hostLog = NewestSkseLog(folder);
    // Read before the test for a host log below: when the loader never got SKSE into the game,
    // there may be no host log at all, and the loader's reason is then the useful finding.
    if (const std::optional<SkseLogFile> loaderLog = LoaderLogNewerThan(folder, hostLog))
    {
        ReadLoaderLog(*loaderLog, question.place, findings);
    }
    if (!hostLog)
    {
        findings.push_back(StartFinding(
            Severity::Note, "no SKSE log: the game has not been started through SKSE since",
            {(folder / "skse.log").make_preferred()}));
        return;
    }
    // A failure is of the plug-in as it was then only when its DLL has
    // changed since; new settings change nothing in how it loads.
    std::int64_t dllChanged = 0;
    for (const PluginCopy& copy : facts.copies)
    {
        // The latest change among the copies counts. One whose time is unknown counts as 0 and
        // cannot make the log look old: with copies changed at 100 and 300 and a log written at
        // 200, dllChanged is 300 and dllNewer is true.
        dllChanged = std::max(dllChanged, copy.changed.value_or(0));
    }
    const bool dllNewer = hostLog->written < dllChanged;
    const bool settingsNewer =
        question.checkedFile && hostLog->written < LastChangeOf(*question.checkedFile).value_or(0);
    // Heads the findings from the host log, so it comes before them. When both the DLL and the
    // settings are newer, the DLL is the one named, since it alone can make the failures below out
    // of date.
    findings.push_back(StartFinding(
        Severity::Note,
        "SKSE's log of " + DateText(hostLog->written) +
            (dllNewer        ? ", older than your Vantrel files:"
             : settingsNewer ? ", older than your settings:"
                             : ":"),
        {hostLog->file},
        dllNewer || settingsNewer
            ? std::vector<FixLine>{"start the game through skse_loader.exe to see them take effect"}
            : std::vector<FixLine>{}));
    const SkseLog log = ReadSkseLog(ReadFileBytes(hostLog->file, maxProgramFileBytes).bytes);
    // Findings about how the plug-in loaded go through add, which lowers a failure to a note when
    // the DLL is newer than the log: the text stays, but it no longer counts as a failure of the
    // present file. The loader's findings were pushed directly and keep their severity.
    const auto add = [&](Finding finding)
    {
        if (dllNewer && finding.severity == Severity::Fails)
        {
            finding.severity = Severity::Note;
        }
        findings.push_back(std::move(finding));
    };
    const InstallPlace& place = question.place;
    // Checked before any plug-in line is read, because those lines would be about the DLLs of the
    // other game folder and not about facts.copies.
    if (!log.runtimeRoot.empty() &&
        CompareLoggedPath(log.runtimeRoot, Utf8Of(place.gameFolder)) == LoggedPathMatch::Different)
    {
        findings.push_back(
            StartFinding(Severity::Note, "it is of a start of another copy of the game, in",
                         {LoggedFolder(log.runtimeRoot)},
                         {"start this game through its skse_loader.exe to see it here"}));
        return;
    }
    if (!log.release.empty() && log.release != ServedBuild::skseRelease)
    {
        const bool serves = std::find(ServedBuild::skseReleasesServing.begin(),
                                      ServedBuild::skseReleasesServing.end(),
                                      log.release) != ServedBuild::skseReleasesServing.end();
        // A note in either case: serves only adds words, and the reading of the log goes on.
        findings.push_back(StartFinding(
            Severity::Note, "SKSE " + log.release + " ran" +
                                (serves ? ", which serves this game" : "") +
                                "; Vantrel is made for " + std::string(ServedBuild::skseRelease)));
    }
    std::vector<LoggedPlugin> lines;
    for (const LoggedPlugin& line : log.plugins)
    {
        if (IsAboutThePlugin(line.path, line.name, facts.copies))
        {
            lines.push_back(line);
        }
    }
    // The loaded copy must be known before any line is worded, since it may stand after the one
    // that declined. If A.dll loaded and Vantrel.dll declined in Query, loadedCopy is "A.dll" and
    // the second line becomes a note; with no loaded line, loadedCopy is empty and the same line
    // becomes a failure.
    const auto loaded = std::find_if(lines.begin(), lines.end(),
                                     [](const LoggedPlugin& line)
                                     { return line.outcome == PluginOutcome::Loaded; });
    const std::string loadedCopy = loaded == lines.end() ? "" : LoggedName(loaded->path);
    for (const LoggedPlugin& line : lines)
    {
        std::string otherCopy;
        for (const PluginCopy& copy : facts.copies)
        {
            // Only a file whose bytes showed it to be the plug-in may be named as the other copy,
            // and not the one this line is about. When several qualify, the last in SKSE's order
            // is kept.
            if (copy.kind == PluginFileKind::ThePlugin &&
                LowerAscii(NameOf(copy.file)) != LowerAscii(LoggedName(line.path)))
            {
                otherCopy = NameOf(copy.file);
            }
        }
        add(LineMeaning(line, line.outcome == PluginOutcome::Loaded ? "" : loadedCopy, otherCopy));
    }
    if (log.pluginsBeforeException)
    {
        // The host stops at a fault in a plug-in's Query or Load that it
        // cannot catch, and loads no plug-in after it.
        const std::string at = log.checkedPaths.empty() ? "" : LoggedName(log.checkedPaths.back());
        // The test for empty comes first because back() on an empty vector is undefined.
        const bool atThePlugin = !log.checkedPaths.empty() &&
                                 IsAboutThePlugin(log.checkedPaths.back(), "", facts.copies);
        if (atThePlugin)
        {
            add(StartFinding(Severity::Fails,
                             at + " failed as SKSE started it, and SKSE loaded no more plug-ins",
                             {}, {ReplaceDll()}));
        }
        else if (lines.empty())
        {
            // Told only when the log has no line about the plug-in: if it has, LineMeaning has
            // already said how the plug-in fared, and a fault in another one after it changes
            // nothing in that.
            add(StartFinding(Severity::Fails,
                             "SKSE stopped at a fault in " + (at.empty() ? "a plug-in" : at) +
                                 ", before it reached Vantrel.dll",
                             {}, {"that plug-in is damaged or out of date: update or remove it"}));
        }
        // Leaves before the check below, which would say that Vantrel.dll was not found when SKSE
        // had merely stopped before reaching it.
        return;
    }
    if (lines.empty())
    {
        // Under MO2 the host looks in the game's Data, where only a game
        // that MO2 starts sees the mod.
        add(place.modFolder
                ? StartFinding(Severity::Fails,
                               "SKSE did not find Vantrel.dll in the game's Data\\SKSE\\Plugins",
                               {},
                               {"start the game from MO2, through skse_loader.exe:",
                                "only then does the game's Data show the mod's files"})
                : StartFinding(Severity::Fails,
                               "SKSE did not find Vantrel.dll: it loads plug-ins only from",
                               {place.pluginsFolder}));
    }
}
