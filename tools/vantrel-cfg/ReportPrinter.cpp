/*
 * Prints the result of checking a settings file: the findings under the lines they concern, the
 * values the plug-in ends up with, and a closing verdict. PrintFindings must run before
 * PrintVerdict, because it collects the sets of affected lines that the verdict counts. Findings
 * left out by the limit per kind still enter those sets, so the verdict covers the whole report.
 * Line number 0 has a meaning of its own: the whole file for a finding, the default for an
 * effective value.
 */
#include "tools/vantrel-cfg/ReportPrinter.h"

#include "tools/vantrel-cfg/Explain.h"
#include "tools/vantrel-cfg/NumberText.h"
#include "tools/vantrel-cfg/VisibleText.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <set>

namespace
{

// The lines that something was ignored on, and those where something was
// only changed; a line with both counts as ignored.
struct AffectedLines
{
    // Sets, so that several findings of one severity on the same line count that line once.
    std::set<std::size_t> ignored;
    std::set<std::size_t> changed;
    std::set<std::size_t> breaking; // a value from the line breaks the glide
};

// A file that is not text has the same finding on every line; after this
// many of one kind the rest are only counted.
constexpr std::size_t maxShownPerKind = 5;

Colour ColourOf(Severity severity)
{
    switch (severity)
    {
    case Severity::Ignored:
    case Severity::Breaks:
        return Colour::Red;
    case Severity::Changed:
        return Colour::Yellow;
    case Severity::Note:
        break;
    }
    return Colour::Cyan;
}

void PrintFinding(std::ostream& out, const Finding& finding, const TerminalStyle& style)
{
    const Explanation explanation = Explain(finding);
    out << "  " << style.Paint(explanation.label + ":", ColourOf(finding.severity)) << " "
        << explanation.reason << "\n";
    for (const std::string& line : explanation.lines)
    {
        out << "      " << Quoted(line) << "\n";
    }
    if (!explanation.fix.empty())
    {
        out << "  fix: " << explanation.fix << "\n";
    }
    // A note gets no "write:" line even when it carries a suggestion. The alternative below is
    // printed whatever the severity.
    if (!finding.suggestion.empty() && finding.severity != Severity::Note)
    {
        out << "  " << style.Paint("write:", Colour::Green) << " " << Quoted(finding.suggestion)
            << "\n";
    }
    if (!finding.alternative.empty())
    {
        out << "  " << style.Paint("or write:", Colour::Green) << " " << Quoted(finding.alternative)
            << "\n";
    }
}

// Notes enter none of the sets, so a report holding nothing but notes still ends with the OK
// verdict.
void Count(AffectedLines& affected, const Finding& finding)
{
    switch (finding.severity)
    {
    case Severity::Ignored:
        affected.ignored.insert(finding.lineNumber);
        break;
    case Severity::Changed:
        affected.changed.insert(finding.lineNumber);
        break;
    case Severity::Breaks:
        affected.breaking.insert(finding.lineNumber);
        break;
    case Severity::Note:
        break;
    }
}

// Every finding under the line it is about, the line shown as written.
AffectedLines PrintFindings(std::ostream& out, const CheckReport& report,
                            const TerminalStyle& style)
{
    AffectedLines affected;
    std::map<FindingKind, std::size_t> shownOfKind;
    std::set<std::size_t> unshownLines;
    std::size_t unshown = 0;
    // No line has this number. It cannot start at 0, or a finding about the whole file would get
    // no heading.
    std::size_t shownLine = static_cast<std::size_t>(-1);
    for (const Finding& finding : report.findings)
    {
        // Must come before the limit is tested, or lines whose findings are not shown would be
        // missing from the verdict.
        Count(affected, finding);
        // The count runs over the whole file, not per line: the sixth finding of a kind is the
        // first to be left out, while other kinds on the same line are still printed.
        if (++shownOfKind[finding.kind] > maxShownPerKind)
        {
            ++unshown;
            unshownLines.insert(finding.lineNumber);
            continue;
        }
        // A heading is printed whenever the line number differs from that of the last finding
        // shown, so findings on one line must stand together in the report to share a heading.
        if (finding.lineNumber != shownLine)
        {
            shownLine = finding.lineNumber;
            out << "\n";
            if (shownLine == 0)
            {
                out << style.Paint("whole file:", Colour::Bold) << "\n";
            }
            else
            {
                // Line numbers count from 1 and the vector from 0. The number must belong to a
                // line of this report, as the index is not checked.
                out << style.Paint("line " + std::to_string(shownLine) + ":", Colour::Bold) << " "
                    << Quoted(report.lines[shownLine - 1]) << "\n";
            }
        }
        PrintFinding(out, finding, style);
    }
    if (unshown > 0)
    {
        out << "\n... and " << unshown << " more findings like those above, on "
            << unshownLines.size() << (unshownLines.size() == 1 ? " more line" : " more lines")
            << ", not shown.\n";
    }
    // Done after the loop because a line's ignored finding may come after its changed one. With
    // ignored {3, 5} and changed {5, 7}, changed ends as {7}. The breaking set is left alone, so a
    // line can count there as well.
    for (const std::size_t line : affected.ignored)
    {
        affected.changed.erase(line);
    }
    return affected;
}

void PrintVerdict(std::ostream& out, const AffectedLines& affected, const TerminalStyle& style)
{
    out << "\n";
    if (affected.ignored.contains(0))
    {
        out << style.Paint("Nothing in this file is applied as written.", Colour::Red) << "\n";
        return;
    }
    if (affected.ignored.empty() && affected.changed.empty() && affected.breaking.empty())
    {
        out << style.Paint("OK: every setting in the file is applied as written.", Colour::Green)
            << "\n";
        return;
    }
    auto count = [](std::size_t n, const char* what)
    { return std::to_string(n) + (n == 1 ? " line " : " lines ") + what; };
    // Joins the counts that are not zero, with a comma only after an earlier part: "2 lines
    // ignored, 1 line breaks the glide: see above."
    std::string summary;
    if (!affected.ignored.empty())
    {
        summary = count(affected.ignored.size(), "ignored");
    }
    if (!affected.changed.empty())
    {
        summary += (summary.empty() ? "" : ", ") + count(affected.changed.size(), "changed");
    }
    if (!affected.breaking.empty())
    {
        const std::size_t n = affected.breaking.size();
        summary += (summary.empty() ? "" : ", ") + std::to_string(n) +
                   (n == 1 ? " line breaks" : " lines break") + " the glide";
    }
    out << style.Paint(summary + ": see above.", Colour::Red) << "\n";
}

} // namespace

void PrintEffectiveValues(std::ostream& out, const CheckReport& report)
{
    // The widest number sets the column, so that the sources line up.
    std::size_t width = 12;
    for (const EffectiveSetting& setting : report.effective)
    {
        // Two spaces keep the number apart from its source: "-1.1754944e-38" has 14 characters and
        // widens the column to 16.
        width = std::max(width, NumberText(setting.value).size() + 2);
    }
    out << "\nSettings the plug-in will use:\n";
    // The index serves both arrays, so report.effective must keep the order of settingKeyNames.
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
    out << "Checking " << path << " (" << report.lines.size()
        << (report.lines.size() == 1 ? " line" : " lines") << ")\n";
    const AffectedLines affected = PrintFindings(out, report, style);
    PrintEffectiveValues(out, report);
    PrintVerdict(out, affected, style);
}
