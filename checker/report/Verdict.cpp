#include "checker/report/Verdict.h"

#include "checker/text/TextHelpers.h"

#include <algorithm>
#include <map>

namespace
{

// The run's own findings say what the tool was given, not how the install
// stands.
bool Fails(const Finding& finding)
{
    return finding.topic != Topic::Run && finding.severity == Severity::Fails;
}

// The first line of an install that fails says whether only the file the
// plug-in reads is another: then the glide itself works.
std::string InstallFailsLine(const std::vector<Finding>& findings)
{
    const bool onlyAnotherFileRead =
        std::all_of(findings.begin(), findings.end(),
                    [](const Finding& finding)
                    { return !Fails(finding) || finding.kind == FindingKind::AnotherFileRead; });
    return onlyAnotherFileRead ? "The plug-in reads another settings file: see below."
                               : "The glide will not work as installed: see below.";
}

} // namespace

bool InstallFails(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), Fails);
}

std::string FindingsSummary(const SettingsFileCheck& file)
{
    // A line counts once, under the worst of its findings.
    std::map<std::size_t, Severity> worst;
    for (const Finding& finding : file.findings)
    {
        Severity& severity = worst.try_emplace(finding.lineNumber, finding.severity).first->second;
        severity = std::max(severity, finding.severity);
    }
    if (worst.contains(0) && worst.at(0) == Severity::Ignored)
    {
        return "Nothing in this file is applied";
    }
    // Beyond a file that cannot be read, the whole file's finding is that the
    // values break the glide together: it is no line of the file.
    std::string summary = worst.contains(0) ? "Together the settings break the glide" : "";
    for (const Severity severity : {Severity::Breaks, Severity::Ignored, Severity::Changed})
    {
        const auto n = static_cast<std::size_t>(std::count_if(
            worst.begin(), worst.end(),
            [severity](const auto& line) { return line.first != 0 && line.second == severity; }));
        if (n == 0)
        {
            continue;
        }
        summary += summary.empty() ? "" : ", ";
        summary += std::to_string(n) + (n == 1 ? " line " : " lines ");
        summary += severity == Severity::Breaks ? (n == 1 ? "breaks the glide" : "break the glide")
                                                : std::string(LookOf(severity).label);
    }
    return summary;
}

FileVerdict FileVerdictOf(const SettingsFileCheck& file)
{
    const std::string summary = FindingsSummary(file);
    if (!summary.empty())
    {
        return {summary + ": see below.", false};
    }
    if (IsBlank(file.bytes))
    {
        return {"The file is empty: the plug-in uses its defaults.", false};
    }
    const bool anyApplied =
        std::any_of(file.effective.begin(), file.effective.end(),
                    [](const EffectiveSetting& setting) { return setting.line != 0; });
    return {anyApplied ? "every setting in the file is applied as written."
                       : "the file sets nothing, so the plug-in uses its defaults.",
            true};
}

Verdict VerdictOf(const Report& report)
{
    const bool installFails = InstallFails(report.findings);
    if (!report.file)
    {
        if (!report.install)
        {
            return {{}, false, exitCannotRun};
        }
        if (installFails)
        {
            return {InstallFailsLine(report.findings), false, report.fileNamed ? exitCannotRun : 1};
        }
        if (report.fileNamed || report.fileExists)
        {
            return {report.fileExists ? "The file cannot be read: see below."
                                      : "There is no Vantrel.cfg: the plug-in uses its defaults.",
                    false, exitCannotRun};
        }
        // No settings file is a right install: the plug-in uses its
        // defaults, unless the player's settings are in a file it never reads.
        const bool settingsElsewhere = std::any_of(
            report.findings.begin(), report.findings.end(),
            [](const Finding& finding) { return finding.kind == FindingKind::LookAlikeFile; });
        return settingsElsewhere
                   ? Verdict{"Your settings are not applied: the plug-in reads no Vantrel.cfg; see "
                             "below.",
                             false, 1}
                   : Verdict{"OK: there is no Vantrel.cfg, so the plug-in uses its defaults.", true,
                             0};
    }
    const bool fileProblems = report.file->HasProblems();
    const FileVerdict file = FileVerdictOf(*report.file);
    return {installFails ? InstallFailsLine(report.findings)
                         : (file.ok ? "OK: " : "") + file.sentence,
            !installFails && !fileProblems, installFails || fileProblems ? 1 : 0};
}
