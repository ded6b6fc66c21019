/*
 * Turns a settings file into a report in two stages: the file is read into memory under a size
 * cap, then its bytes are judged. One pass over the lines records where each lies, collects its
 * problems and builds up the settings; the steps after it add overridden lines, checks on the text
 * as a whole and checks on the final values, then sort. Line spans are offsets into the report's
 * own bytes, so they still hold after the report is moved.
 */
#include "checker/settingsfile/SettingsFileCheck.h"

#include "checker/settingsfile/LineFindings.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "settings/SettingsReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <streambuf>

namespace
{

// The bytes already read, as a stream for the tools' reader, which takes them
// from where they lie.
class BytesBuffer : public std::streambuf
{
  public:
    explicit BytesBuffer(std::string& bytes)
    {
        // No copy is made and nothing refills the buffer, so reading past the last byte gives end
        // of file. The string must outlive the buffer and keep its size.
        setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
    }
};

// Where the next line starts, after a line of length bytes from start and
// its line end: a line feed, with the carriage return before it that the
// splitter drops.
std::size_t NextLineStart(std::string_view bytes, std::size_t start, std::size_t length)
{
    std::size_t end = start + length;
    // For "a\r\nb" with start 0 and length 1, end moves from 1 to 2 and the next line starts at 3.
    // A last line without a line feed gives bytes.size().
    if (end < bytes.size() && bytes[end] == '\r')
    {
        ++end;
    }
    return end < bytes.size() ? end + 1 : end;
}

} // namespace

std::string_view SettingsFileCheck::Line(std::size_t lineNumber) const
{
    // lineNumber must lie between 1 and LineCount(): nothing checks it, and 0 would wrap around.
    // The view returned is good only while this report and its bytes are.
    const LineSpan& span = lineSpans[lineNumber - 1];
    return std::string_view(bytes).substr(span.start, span.length);
}

GlideSettings SettingsFileCheck::EffectiveSettings() const
{
    return SettingsOf(effective);
}

bool SettingsFileCheck::HasProblems() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.severity != Severity::Note; });
}

SettingsFileCheck CheckSettingsBytes(std::string bytes)
{
    SettingsFileCheck report;
    report.bytes = std::move(bytes);
    // Views taken from here on point into report.bytes, so the string must not change until the
    // function is done with them.
    const std::string_view all = report.bytes;
    GlideSettings settings;
    // Both arrays are indexed by the key's enum value. Line numbers are appended in file order, so
    // back() is the last line that set the key.
    std::array<std::vector<std::size_t>, settingKeyNames.size()> appliedLines;
    std::array<std::string_view, settingKeyNames.size()> lastNumber;

    BytesBuffer buffer(report.bytes);
    std::istream in(&buffer);
    std::size_t start = 0;
    std::string_view previous;
    report.complete = ForEachSettingsLine(
        in,
        [&](std::size_t lineNumber, std::string_view splitLine, const ScannedLine& scanned)
        {
            // The same line in the report's own bytes, which outlive the
            // splitter's buffer.
            const std::string_view line = all.substr(start, splitLine.size());
            report.lineSpans.push_back({start, line.size()});
            // Advanced for every line, applied or not: one skipped step would shift the span of
            // each line after it.
            start = NextLineStart(all, start, line.size());
            const LineContext context = LineContextFor(lineNumber, line, previous);
            FindLineProblems(context, report.findings);
            previous = context.text;
            ApplySettingsLine(scanned, settings);
            if (scanned.verdict == LineVerdict::Applied)
            {
                const auto key = static_cast<std::size_t>(scanned.key);
                appliedLines[key].push_back(lineNumber);
                // The number's view points into the splitter's buffer, so its offset is carried
                // over to the lasting copy: a number 6 characters into splitLine and 3 long
                // becomes line.substr(6, 3).
                lastNumber[key] =
                    line.substr(static_cast<std::size_t>(scanned.number.data() - splitLine.data()),
                                scanned.number.size());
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
    if (std::optional<Finding> unreadable = SixteenBitText(all, anyApplied))
    {
        // This one finding replaces all those gathered line by line, and the value checks are
        // skipped.
        report.findings = {std::move(*unreadable)};
        return report;
    }
    if (IsNoText(all, anyApplied))
    {
        report.noText = true;
        report.findings.clear();
        return report;
    }
    if (std::optional<Finding> tail = NulTail(all))
    {
        report.findings.push_back(std::move(*tail));
    }
    // Needs the finished effective table, so it comes after the loop over the keys.
    std::vector<Finding> values = ValueFindings(report.effective);
    std::move(values.begin(), values.end(), std::back_inserter(report.findings));

    // Overrides and value findings were appended after the pass, out of line order. A stable sort
    // keeps findings on the same line in the order they were added.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b)
                     { return a.lineNumber < b.lineNumber; });
    return report;
}

namespace
{

// A settings file holds a few lines; a file of this size is something else
// named by mistake, and is not read whole into memory.
constexpr std::size_t maxSettingsFileBytes = 256u << 20;

} // namespace

std::optional<SettingsFileCheck> ReadSettingsFile(const std::filesystem::path& file,
                                                  std::string& error)
{
    const std::string path = Utf8Of(file);
    if (IsFolder(file))
    {
        error = "'" + path + "' is a folder, not a settings file";
        return std::nullopt;
    }
    FileBytes read = ReadFileBytes(file, maxSettingsFileBytes);
    // A read that fails before its first byte also lands here, since only the lack of bytes tells
    // the two failures apart.
    if (read.failure && read.bytes.empty())
    {
        error = "cannot open '" + path + "': " + std::strerror(*read.failure);
        return std::nullopt;
    }
    if (read.failure)
    {
        error = "cannot read '" + path + "': the read failed after line " +
                std::to_string(std::count(read.bytes.begin(), read.bytes.end(), '\n'));
        return std::nullopt;
    }
    if (!read.whole)
    {
        error = "cannot read '" + path + "': it is over " +
                std::to_string(maxSettingsFileBytes >> 20) + " MB, far more than any settings file";
        return std::nullopt;
    }
    // Moved, so that a large file is not held twice.
    SettingsFileCheck report = CheckSettingsBytes(std::move(read.bytes));
    if (!report.complete)
    {
        error = "cannot read '" + path + "': its lines do not fit in memory";
        return std::nullopt;
    }
    return report;
}
