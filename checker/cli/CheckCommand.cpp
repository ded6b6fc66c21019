/*
 * Gathers the outcome of a check into one Report and prints nothing. With an install around, the
 * install is checked first and a missing settings file still gives a report; without one,
 * FindSource names the file, and finding none ends in advice on where to put it. Both routes meet
 * at ReadSettings, whose findings are added after those of the install. The early returns each
 * hand back a report that can be shown as it stands.
 */
#include "checker/cli/CheckCommand.h"

#include "checker/cli/SettingsSource.h"
#include "checker/install/InstallCheck.h"
#include "checker/install/MisplacedFiles.h"
#include "checker/system/FilePath.h"

#include <system_error>

namespace fs = std::filesystem;

namespace
{

Finding RunFinding(FindingKind kind, std::string headline)
{
    return Finding{.topic = Topic::Run,
                   .kind = kind,
                   .severity = Severity::Note,
                   .headline = std::move(headline)};
}

// Outside any game nothing says what the plug-in will read: where the file
// was looked for, where a file that was probably meant for it is, and where
// to run the checker instead.
std::vector<Finding> MissingFileFindings(const StartingFolders& start, const fs::path& file)
{
    std::vector<Finding> findings = {NoSettingsFileFinding(
        file,
        "This is not inside a game folder (one with Data and TESV.exe in it). Put\n"
        "vantrel-cfg in the game's folder and double-click it, or drop the file on it.",
        "This is not inside a game folder (one with Data and TESV.exe in it), so there\n"
        "is no Vantrel.cfg here to check. Put vantrel-cfg in the game's folder and\n"
        "double-click it there, or drop Vantrel.cfg on it.")};
    // Findings keep the order in which they help: what is missing, then files that may have been
    // meant, then the advice on Mod Organizer.
    for (Finding& misplaced : FindMisplacedFiles(start.current, start.program))
    {
        findings.push_back(std::move(misplaced));
    }
    findings.push_back(RunFinding(
        FindingKind::StartFromModOrganizer,
        "With Mod Organizer 2 the file is in a mod, and only programs that MO2 starts\n"
        "see it in Data: in MO2 open \"Modify Executables\" (the gears button), add\n"
        "vantrel-cfg.exe there, then start it from MO2's list of programs, as you start\n"
        "the game."));
    return findings;
}

} // namespace

Report CheckReportFor(const Arguments& arguments, const StartingFolders& start)
{
    Report report;
    report.fileNamed = arguments.file.has_value();
    const std::optional<InstallPlace> place = PlaceFor(arguments, start);
    fs::path file;
    if (place)
    {
        std::error_code ec;
        // The error_code form reports a failure through ec instead of throwing. The full path
        // serves the checks, while shownFile keeps the path as the player gave it.
        file = arguments.file ? fs::absolute(PathFromUtf8(*arguments.file), ec)
                              : SettingsFileOf(*place);
        report.shownFile = arguments.file ? PathFromUtf8(*arguments.file) : file;
    }
    else
    {
        const SettingsSource source = FindSource(arguments, start);
        if (!source.found)
        {
            report.findings = MissingFileFindings(start, source.file);
            return report;
        }
        file = source.file;
        report.shownFile = file;
    }
    report.fileExists = IsFile(file);
    if (report.fileExists)
    {
        // Asked before CheckInstall, so a file that cannot be settings ends the check with this
        // one finding and no word on the install.
        if (std::optional<Finding> notSettings = NotSettingsFileFinding(file))
        {
            report.findings.push_back(std::move(*notSettings));
            return report;
        }
    }
    if (place)
    {
        // The mod's folder stands for the install where there is one, else the game's; the second
        // value says which it is.
        report.install = {place->modFolder.value_or(place->gameFolder),
                          place->modFolder.has_value()};
        // A named file is passed on even when it is missing. Only the plug-in's own file, when
        // absent, becomes nullopt.
        report.findings = CheckInstall(
            {*place, report.fileExists || report.fileNamed ? std::optional(file) : std::nullopt,
             start.documents, start.program});
        if (!report.fileExists)
        {
            // A missing file is a read error only if the player named it; without a name,
            // readError stays empty and the findings speak alone.
            if (report.fileNamed)
            {
                report.readError = "cannot open '" + *arguments.file + "'";
            }
            return report;
        }
    }
    SettingsRead read = ReadSettings(file);
    if (read.notSettingsFile)
    {
        // Builds a fresh Report, so the install and its findings gathered above are dropped and
        // this finding stands alone.
        return Report{.findings = {std::move(*read.notSettingsFile)},
                      .shownFile = report.shownFile,
                      .fileNamed = report.fileNamed,
                      .fileExists = true};
    }
    report.file = std::move(read.file);
    report.readError = std::move(read.error);
    for (Finding& nearName : read.nearNames)
    {
        report.findings.push_back(std::move(nearName));
    }
    // Said only when the file was read; after a read error there is no result for this remark to
    // qualify.
    if (!place && report.file)
    {
        report.findings.push_back(RunFinding(
            FindingKind::InstallNotChecked,
            "The install was not checked: no game folder holds this file or vantrel-cfg."));
    }
    return report;
}
