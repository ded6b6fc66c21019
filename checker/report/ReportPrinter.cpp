/*
 * Turns a finished report into console text, with the reason a file could not be read going to the
 * error stream. PrintReport takes the first line from VerdictOf, then lets the printers of
 * install, file and run follow in that order. The first two share PrintFinding for labels, fixes
 * and suggested lines, while the run's findings are written plain, without label or colour.
 * Nothing is sorted here: findings appear in the order they are stored, and a heading is written
 * whenever the topic or line changes, so related findings have to stand next to each other
 * already.
 */
#include "checker/report/ReportPrinter.h"

#include "checker/report/ScreenLines.h"
#include "checker/report/Verdict.h"
#include "checker/system/FilePath.h"
#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <set>
#include <string_view>

namespace
{

// A file that is not text has the same finding on every line; after this
// many of one kind the rest are only counted.
constexpr std::size_t maxShownPerKind = 5;

// The line as the player sees it in an editor: without the mark at the
// start of the file, and up to a line break that only the plug-in misses;
// cut to fit the screen after label.
std::string ShownLine(const SettingsFileCheck& file, std::size_t lineNumber, std::size_t label)
{
    std::string_view line = file.Line(lineNumber);
    if (lineNumber == 1 && line.starts_with(utf8ByteOrderMark))
    {
        line.remove_prefix(utf8ByteOrderMark.size());
    }
    const std::size_t room = screenWidth - label;
    const std::size_t cr = line.find('\r');
    // A carriage return in the last place has nothing behind it to leave out, so only one with
    // more text after it cuts the line.
    if (cr != std::string_view::npos && cr + 1 < line.size())
    {
        constexpr std::string_view more = " and more";
        // The nine columns of the added words come off the room first, so that quote and words fit
        // together: 61 of 70 are left for the quote.
        return QuotedWithin(line.substr(0, cr), room - more.size()) + std::string(more);
    }
    return QuotedWithin(line, room);
}

void PrintFinding(std::ostream& out, const Finding& finding, const TerminalStyle& style)
{
    const SeverityLook& look = LookOf(finding.severity);
    const std::string label = std::string(look.label) + ":";
    // The label goes in twice, plain to measure by and painted to show, because escape codes take
    // up no columns on the screen.
    PrintWrapped(out, "  " + label + " ", "  " + style.Paint(label, look.colour) + " ",
                 finding.headline);
    if (!finding.detail.empty())
    {
        PrintWrapped(out, "    ", "    ", finding.detail);
    }
    // Paths bypass PrintWrapped, which would break one at its spaces.
    for (const std::filesystem::path& path : finding.paths)
    {
        out << "    " << Utf8Of(path) << "\n";
    }
    for (std::size_t i = 0; i < finding.fix.size(); ++i)
    {
        // Both prefixes are seven columns wide, so that later entries start under the first.
        const std::string_view prefix = i == 0 ? "  fix: " : "       ";
        const FixLine& line = finding.fix[i];
        if (line.path)
        {
            out << prefix << Utf8Of(*line.path) << "\n";
        }
        else
        {
            PrintWrapped(out, prefix, prefix, line.words);
        }
    }
    if (!finding.suggestedLines.empty())
    {
        std::string lines;
        for (std::size_t i = 0; i < finding.suggestedLines.size(); ++i)
        {
            lines += (i == 0 ? "" : " or ") + Quoted(finding.suggestedLines[i]);
        }
        // The last argument turns cutting off: a line meant to be copied into the file has to
        // appear in full, even where it runs past the screen.
        PrintWrapped(out, "  write: ", "  " + style.Paint("write:", Colour::Green) + " ", lines,
                     "    ", false);
    }
}

// Needs report.install to be set; PrintReport checks that before the call.
void PrintInstall(std::ostream& out, const Report& report, const TerminalStyle& style)
{
    out << (report.install->modOfModOrganizer
                ? "The install: Vantrel as a mod of Mod Organizer 2 in\n"
                : "The install: Vantrel in the game in\n")
        << "  " << Utf8Of(report.install->folder) << "\n";
    // An empty optional is unequal to any topic, so the first finding printed gets its heading. A
    // topic that came back after another one would get a second heading.
    std::optional<Topic> topic;
    for (const Finding& finding : report.findings)
    {
        // PrintRunFindings writes these at the end of the report. Skipping them before topic is
        // touched keeps them from splitting a topic in two.
        if (finding.topic == Topic::Run)
        {
            continue;
        }
        if (finding.topic != topic)
        {
            topic = finding.topic;
            out << style.Paint(std::string(HeadingOf(finding.topic)) + ":", Colour::Bold) << "\n";
        }
        PrintFinding(out, finding, style);
    }
}

// Every finding of the file under the line it is about.
void PrintFileFindings(std::ostream& out, const SettingsFileCheck& file, const TerminalStyle& style)
{
    std::map<FindingKind, std::size_t> shownOfKind;
    // A set, so that several findings left out on one line count as one line in the closing
    // sentence.
    std::set<std::size_t> unshownLines;
    std::size_t unshown = 0;
    std::size_t shownLine = static_cast<std::size_t>(-1);
    for (const Finding& finding : file.findings)
    {
        // Counts first, then compares: of seven findings of one kind on seven lines, five are
        // printed and the closing sentence tells of 2 more on 2 lines. Leaving here, ahead of the
        // heading below, keeps a line with nothing to show from being named.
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
                                   : " " + ShownLine(file, shownLine, label.size() + 1))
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

// The four values the plug-in will use and where each comes from.
void PrintEffectiveValues(std::ostream& out, const SettingsFileCheck& file)
{
    // The widest number sets the column, so that the sources line up.
    std::size_t width = 12;
    for (const EffectiveSetting& setting : file.effective)
    {
        // Two columns stay free after the longest number: one of 11 characters widens the column
        // to 13, while those up to 10 keep it at 12.
        width = std::max(width, NumberText(setting.value).size() + 2);
    }
    out << "\nSettings the plug-in will use:\n";
    for (std::size_t key = 0; key < file.effective.size(); ++key)
    {
        // The same index picks value and name, so effective and settingKeyNames must keep the same
        // order of keys.
        const EffectiveSetting& setting = file.effective[key];
        out << "  " << std::left << std::setw(16) << settingKeyNames[key]
            << std::setw(static_cast<int>(width)) << NumberText(setting.value)
            << (setting.line == 0 ? std::string("default") : "line " + std::to_string(setting.line))
            << "\n";
    }
}

void PrintFile(std::ostream& out, const SettingsFileCheck& file, const std::string& path,
               const TerminalStyle& style)
{
    const std::string lines =
        std::to_string(file.LineCount()) + (file.LineCount() == 1 ? " line" : " lines");
    // When the path does not fit beside the words, the line count moves into the sentence above
    // it, so it is shown either way.
    PrintPathLine(out, "Checking ", path, " (" + lines + ")",
                  "Checking this file (" + lines + "):");
    PrintFileFindings(out, file, style);
    PrintEffectiveValues(out, file);
}

// A finding about the run stands as a paragraph of its own; the files that
// may be meant as the settings file as one list.
void PrintRunFinding(std::ostream& out, const Finding& finding, const Finding* previous,
                     bool printedBefore)
{
    if (finding.kind == FindingKind::MisplacedFile)
    {
        // previous is the last run finding, not the last of the whole list, so neighbouring files
        // of this kind share one heading.
        if (previous == nullptr || previous->kind != FindingKind::MisplacedFile)
        {
            out << "\nFiles that may be meant for it, where the plug-in does not read them:\n";
        }
        for (const std::filesystem::path& path : finding.paths)
        {
            out << "  " << Utf8Of(path) << "\n";
        }
        for (const FixLine& line : finding.fix)
        {
            out << "    " << (line.path ? Utf8Of(*line.path) : line.words) << "\n";
        }
        // Such a file is fully told by its paths and fix lines under the shared heading; its
        // headline and detail are not printed.
        return;
    }
    // The blank line is dropped only when this paragraph is the very first output.
    out << (previous == nullptr && !printedBefore ? "" : "\n") << finding.headline << "\n";
    for (const std::filesystem::path& path : finding.paths)
    {
        out << "  " << Utf8Of(path) << "\n";
    }
    if (!finding.detail.empty())
    {
        out << finding.detail << "\n";
    }
}

} // namespace

// Accepts a report's whole list, since findings of other topics are passed over. previous points
// into that list, which must not change during the loop.
void PrintRunFindings(std::ostream& out, const std::vector<Finding>& findings, bool printedBefore)
{
    const Finding* previous = nullptr;
    for (const Finding& finding : findings)
    {
        if (finding.topic == Topic::Run)
        {
            PrintRunFinding(out, finding, previous, printedBefore);
            previous = &finding;
        }
    }
}

void PrintReport(std::ostream& out, std::ostream& err, const Report& report,
                 const TerminalStyle& style)
{
    if (!report.readError.empty())
    {
        PrintError(err, report.readError);
    }
    const Verdict verdict = VerdictOf(report);
    if (!verdict.firstLine.empty())
    {
        out << style.Paint(verdict.firstLine, verdict.good ? Colour::Green : Colour::Red) << "\n";
    }
    if (report.install)
    {
        PrintInstall(out, report, style);
    }
    if (report.file)
    {
        const std::string path = Utf8Of(report.shownFile);
        if (report.install)
        {
            out << "\n";
            // The first line then speaks of the install alone, so the file's own sentence is given
            // here. Otherwise the first line already holds it.
            if (InstallFails(report.findings))
            {
                // Not "OK" on any line while the glide does not work.
                const std::string sentence = FileVerdictOf(*report.file).sentence;
                const std::string lead = "As for the file:";
                // The lead takes 16 columns and a space, so a sentence of up to 62 columns stays
                // beside it and a longer one starts a new line.
                out << lead << (Columns(lead + " " + sentence) > screenWidth ? "\n" : " ")
                    << sentence << "\n";
            }
        }
        PrintFile(out, *report.file, path, style);
    }
    PrintRunFindings(out, report.findings,
                     !verdict.firstLine.empty() || report.install || report.file);
}
