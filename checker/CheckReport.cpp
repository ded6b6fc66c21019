/*
 * Replays a settings file through the plug-in's line reader and gathers what went wrong along with
 * the values that result. CheckSettingsFile opens the file and hands the stream to CheckSettings,
 * which collects findings per line, then those that need the whole file, and sorts them at the
 * end. A read error is only flagged in the report by CheckSettings; CheckSettingsFile turns it
 * into a failure.
 */
#include "checker/CheckReport.h"

#include "checker/FileFindings.h"
#include "checker/FilePath.h"
#include "checker/LineFindings.h"
#include "checker/LineText.h"
#include "settings/SettingsReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

GlideSettings CheckReport::EffectiveSettings() const
{
    GlideSettings settings;
    for (std::size_t key = 0; key < effective.size(); ++key)
    {
        // The index into effective is the numeric value of the SettingKey, so the keys have to
        // count up from 0 in step with the array.
        SettingOf(settings, static_cast<SettingKey>(key)) = effective[key].value;
    }
    return settings;
}

bool CheckReport::HasProblems() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.severity != Severity::Note; });
}

CheckReport CheckSettings(std::istream& in)
{
    CheckReport report;
    GlideSettings settings;
    // Both arrays are indexed by key and outlive the loop, because which line wins is known only
    // after the last one.
    std::array<std::vector<std::size_t>, settingKeyNames.size()> appliedLines;
    std::array<std::string, settingKeyNames.size()> lastNumber;

    report.complete = ForEachSettingsLine(
        in,
        [&](std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)
        {
            report.lines.emplace_back(line);
            FindLineProblems(LineContextFor(lineNumber, line), report.findings);
            ApplySettingsLine(scanned, settings);
            if (scanned.verdict == LineVerdict::Applied)
            {
                const auto key = static_cast<std::size_t>(scanned.key);
                appliedLines[key].push_back(lineNumber);
                lastNumber[key] = scanned.number;
            }
        });

    for (std::size_t key = 0; key < report.effective.size(); ++key)
    {
        const std::vector<std::size_t>& lines = appliedLines[key];
        report.effective[key] = {SettingOf(settings, static_cast<SettingKey>(key)),
                                 lines.empty() ? 0 : lines.back()};
        // The last line that names a key wins; every earlier one is overridden.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        {
            report.findings.push_back(OverriddenFinding(
                lines[i], lines.back(), static_cast<SettingKey>(key), lastNumber[key]));
        }
    }

    const bool anyApplied = std::any_of(appliedLines.begin(), appliedLines.end(),
                                        [](const auto& lines) { return !lines.empty(); });
    if (std::optional<Finding> unreadable = UnreadableAsText(report.lines, anyApplied))
    {
        // Replaces the findings gathered so far: line by line complaints about a file that is not
        // text would only bury the reason.
        report.findings = {std::move(*unreadable)};
        return report;
    }
    if (std::optional<Finding> tail = NulTail(report.lines))
    {
        report.findings.push_back(std::move(*tail));
    }
    // Runs after lines and effective are filled, since it judges the report as a whole.
    const std::vector<Finding> values = ValueFindings(report);
    report.findings.insert(report.findings.end(), values.begin(), values.end());

    // Stable, so findings on the same line keep the order in which they were added.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b)
                     { return a.lineNumber < b.lineNumber; });
    return report;
}

std::optional<CheckReport> CheckSettingsFile(const std::string& path, std::string& error)
{
    const std::filesystem::path file = PathFromUtf8(path);
    std::error_code ec;
    // Tested first because some platforms open a folder like a file and fail only on reading. With
    // ec it does not throw, and a missing path goes on to the open below.
    if (std::filesystem::is_directory(file, ec))
    {
        error = "'" + path + "' is a folder, not a settings file";
        return std::nullopt;
    }
    // Opened exactly as the plug-in opens it (for reading only, in binary
    // mode), so that both see the same bytes.
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (!in.is_open())
    {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    CheckReport report = CheckSettings(in);
    // Half a file could give other values than the whole one, so the partial report is thrown
    // away.
    if (!report.complete)
    {
        error = "cannot read '" + path + "': the read failed after line " +
                std::to_string(report.lines.size());
        return std::nullopt;
    }
    return report;
}
