/*
 * Checks a settings stream line by line and gathers the findings, the text of the lines and the
 * values that result. One visit per line collects problems, applies the line and notes which lines
 * set each key. Only after the last line can overridden lines be found, since it takes the final
 * one to tell. CheckSettingsFile wraps this for a path and turns a folder, a failed open or a
 * broken read into an error text instead of a report.
 */
#include "tools/vantrel-cfg/CheckReport.h"

#include "settings/SettingsReader.h"
#include "tools/vantrel-cfg/LineFindings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace
{

constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";

// A 16-bit file read as 8-bit text is every other byte NUL: the per-line
// findings would all be the same confusion, so one finding replaces them.
std::optional<std::string> SixteenBitEncoding(const std::vector<std::string>& lines)
{
    if (lines.empty())
    {
        return std::nullopt;
    }
    // A byte order mark can only stand at the very start of the file, so the first line is enough.
    if (lines.front().starts_with(utf16LittleEndianMark))
    {
        return "UTF-16 LE";
    }
    if (lines.front().starts_with(utf16BigEndianMark))
    {
        return "UTF-16 BE";
    }
    std::size_t bytes = 0;
    std::size_t nuls = 0;
    for (const std::string& line : lines)
    {
        // The 1 stands for the line break, which is not part of the stored line.
        bytes += line.size() + 1;
        nuls += static_cast<std::size_t>(std::count(line.begin(), line.end(), '\0'));
    }
    // Plain text in UTF-16 is about half NULs, so a quarter is enough to tell. One line of 7 bytes
    // counts as 8, and 2 NULs in it reach the limit. Asking for two keeps a single stray NUL in a
    // very short file from counting.
    if (nuls >= 2 && nuls * 4 >= bytes)
    {
        return "UTF-16";
    }
    return std::nullopt;
}

} // namespace

GlideSettings CheckReport::EffectiveSettings() const
{
    GlideSettings settings;
    // The position in effective is the numeric value of the SettingKey.
    for (std::size_t key = 0; key < effective.size(); ++key)
    {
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
    // Per key, the numbers of the lines that set it, in file order.
    std::array<std::vector<std::size_t>, settingKeyNames.size()> appliedLines;
    std::array<std::string, settingKeyNames.size()> lastNumber;

    report.complete = ForEachSettingsLine(
        in,
        [&](std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)
        {
            // Every visited line is stored, so line n is at index n - 1; the lookup of overridden
            // lines depends on it.
            report.lines.emplace_back(line);
            FindLineProblems(lineNumber, line, scanned, report.findings);
            ApplySettingsLine(scanned, settings);
            if (scanned.verdict == LineVerdict::Applied)
            {
                const auto key = static_cast<std::size_t>(scanned.key);
                appliedLines[key].push_back(lineNumber);
                lastNumber[key] = scanned.number;
            }
        });

    if (const std::optional<std::string> encoding = SixteenBitEncoding(report.lines))
    {
        Finding finding;
        finding.kind = FindingKind::SixteenBitEncoding;
        finding.detail = *encoding;
        report.findings = {std::move(finding)};
    }

    // The last line that names a key wins; every earlier one is overridden.
    for (std::size_t key = 0; key < appliedLines.size(); ++key)
    {
        const std::vector<std::size_t>& lines = appliedLines[key];
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        {
            const std::string& line = report.lines[lines[i] - 1];
            // The visitor's scan was not kept, so the stored text is scanned again.
            const ScannedLine scanned = ScanSettingsLine(line);
            Finding finding =
                FindingFor(lines[i], FindingKind::Overridden, Severity::Ignored, scanned);
            finding.otherLine = lines.back();
            finding.detail = lastNumber[key];
            report.findings.push_back(std::move(finding));
        }
    }
    // Overridden lines were added at the end, key by key. The stable sort moves them to their
    // place and keeps them behind other findings on the same line.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b)
                     { return a.lineNumber < b.lineNumber; });

    for (std::size_t key = 0; key < report.effective.size(); ++key)
    {
        report.effective[key] = {SettingOf(settings, static_cast<SettingKey>(key)),
                                 appliedLines[key].empty() ? 0 : appliedLines[key].back()};
    }
    return report;
}

std::optional<CheckReport> CheckSettingsFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    // With an error code a missing path gives false instead of throwing, and the open below
    // reports it.
    if (std::filesystem::is_directory(path, ec))
    {
        error = "'" + path + "' is a folder, not a settings file";
        return std::nullopt;
    }
    // Opened exactly as the plug-in opens it (for reading only, in binary
    // mode), so that both see the same bytes.
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
    {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    CheckReport report = CheckSettings(in);
    // A partial report could show settings that unread lines would change, so it is dropped.
    if (!report.complete)
    {
        error = "cannot read '" + path + "': the read failed after line " +
                std::to_string(report.lines.size());
        return std::nullopt;
    }
    return report;
}
