#include "checker/report/ReportPrinter.h"

#include "checker/report/ScreenLines.h"
#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace
{

// A file that is not text has the same finding on every line; after this
// many of one kind the rest are only counted.
constexpr std::size_t maxShownPerKind = 5;

} // namespace

std::string CheckVerdict(const CheckReport& report)
{
    const std::string summary = FindingsSummary(report);
    if (!summary.empty())
    {
        return summary + ": see below.";
    }
    if (IsBlank(report.bytes))
    {
        return "The file is empty: the plug-in uses its defaults.";
    }
    const bool anyApplied =
        std::any_of(report.effective.begin(), report.effective.end(),
                    [](const EffectiveSetting& setting) { return setting.line != 0; });
    return anyApplied ? "OK: every setting in the file is applied as written."
                      : "OK: the file sets nothing, so the plug-in uses its defaults.";
}

namespace
{

// The line as the player sees it in an editor: without the mark at the
// start of the file, and up to a line break that only the plug-in misses;
// cut to fit the screen after label.
std::string ShownLine(const CheckReport& report, std::size_t lineNumber, std::size_t label)
{
    std::string_view line = report.Line(lineNumber);
    if (lineNumber == 1 && line.starts_with(utf8ByteOrderMark))
    {
        line.remove_prefix(utf8ByteOrderMark.size());
    }
    const std::size_t room = screenWidth - label;
    const std::size_t cr = line.find('\r');
    if (cr != std::string_view::npos && cr + 1 < line.size())
    {
        constexpr std::string_view more = " and more";
        return QuotedWithin(line.substr(0, cr), room - more.size()) + std::string(more);
    }
    return QuotedWithin(line, room);
}

void PrintFinding(std::ostream& out, const Finding& finding, const TerminalStyle& style)
{
    const SeverityLook& look = LookOf(finding.severity);
    const std::string label = std::string(look.label) + ":";
    PrintWrapped(out, "  " + label + " ", "  " + style.Paint(label, look.colour) + " ",
                 finding.headline);
    if (!finding.detail.empty())
    {
        PrintWrapped(out, "    ", "    ", finding.detail);
    }
    if (!finding.fix.empty())
    {
        PrintWrapped(out, "  fix: ", "  fix: ", finding.fix);
    }
    if (!finding.suggestedLines.empty())
    {
        std::string lines;
        for (std::size_t i = 0; i < finding.suggestedLines.size(); ++i)
        {
            lines += (i == 0 ? "" : " or ") + Quoted(finding.suggestedLines[i]);
        }
        PrintWrapped(out, "  write: ", "  " + style.Paint("write:", Colour::Green) + " ", lines,
                     "    ", false);
    }
}

// Every finding under the line it is about.
void PrintFindings(std::ostream& out, const CheckReport& report, const TerminalStyle& style)
{
    std::map<FindingKind, std::size_t> shownOfKind;
    std::set<std::size_t> unshownLines;
    std::size_t unshown = 0;
    std::size_t shownLine = static_cast<std::size_t>(-1);
    for (const Finding& finding : report.findings)
    {
        if (++shownOfKind[finding.kind] > maxShownPerKind)
        {
            ++unshown;
            unshownLines.insert(finding.lineNumber);
            continue;
        }
        if (finding.lineNumber != shownLine)
        {
            // No blank lines between them: the indent sets the lines apart,
            // and a short report fits a console window.
            shownLine = finding.lineNumber;
            const std::string label =
                shownLine == 0 ? "whole file:" : "line " + std::to_string(shownLine) + ":";
            out << style.Paint(label, Colour::Bold);
            out << (shownLine == 0 ? std::string()
                                   : " " + ShownLine(report, shownLine, label.size() + 1))
                << "\n";
        }
        PrintFinding(out, finding, style);
    }
    if (unshown > 0)
    {
        out << "\n... and " << unshown << " more findings like those above, on "
            << unshownLines.size() << (unshownLines.size() == 1 ? " more line" : " more lines")
            << ", not shown.\n";
    }
}

} // namespace

std::string FindingsSummary(const CheckReport& report)
{
    // A line counts once, under the worst of its findings.
    std::map<std::size_t, Severity> worst;
    for (const Finding& finding : report.findings)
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

void PrintEffectiveValues(std::ostream& out, const CheckReport& report)
{
    // The widest number sets the column, so that the sources line up.
    std::size_t width = 12;
    for (const EffectiveSetting& setting : report.effective)
    {
        width = std::max(width, NumberText(setting.value).size() + 2);
    }
    out << "\nSettings the plug-in will use:\n";
    for (std::size_t key = 0; key < report.effective.size(); ++key)
    {
        const EffectiveSetting& setting = report.effective[key];
        out << "  " << std::left << std::setw(16) << settingKeyNames[key]
            << std::setw(static_cast<int>(width)) << NumberText(setting.value)
            << (setting.line == 0 ? std::string("default") : "line " + std::to_string(setting.line))
            << "\n";
    }
}

void PrintCheckReport(std::ostream& out, const CheckReport& report, const std::string& path,
                      const TerminalStyle& style)
{
    out << style.Paint(CheckVerdict(report), report.HasProblems() ? Colour::Red : Colour::Green)
        << "\n";
    PrintCheckedFile(out, report, path, style);
}

void PrintCheckedFile(std::ostream& out, const CheckReport& report, const std::string& path,
                      const TerminalStyle& style)
{
    const std::string lines =
        std::to_string(report.LineCount()) + (report.LineCount() == 1 ? " line" : " lines");
    PrintPathLine(out, "Checking ", path, " (" + lines + ")",
                  "Checking this file (" + lines + "):");
    PrintFindings(out, report, style);
    PrintEffectiveValues(out, report);
}
