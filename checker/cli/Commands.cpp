/*
 * Carries out a parsed command, writing to the two streams and returning the exit status. A check
 * first asks PlaceFor for an install: with one, CheckInstalledFile judges install and file
 * together, and without one RunCheck judges the file alone. A preview takes its file from
 * FindSource, prints one step of the glide and may go on to write a picture of a whole flight.
 * Both read settings through ReadReport, which explains a failed read itself, so that an empty
 * result leaves its callers to choose the status.
 */
#include "checker/cli/Commands.h"

#include "checker/cli/Usage.h"
#include "checker/glide/GlidePicture.h"
#include "checker/glide/GlideVerdict.h"
#include "checker/glide/Preview.h"
#include "checker/install/InstallCheck.h"
#include "checker/install/InstallPrinter.h"
#include "checker/install/ProgramFile.h"
#include "checker/install/SettingsSearch.h"
#include "checker/report/ReportPrinter.h"
#include "checker/report/ScreenLines.h"
#include "checker/settingsfile/SettingsFileCheck.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#ifndef VANTREL_NAME
#error "VANTREL_NAME and VANTREL_VERSION come from the top-level CMakeLists.txt"
#endif

namespace
{

// The install a run is about: the one holding the file named, else the one
// holding the program (double-clicked inside the game), else the current
// folder's.
std::optional<InstallPlace> PlaceFor(const Arguments& arguments, const StartingFolders& start)
{
    std::error_code ec;
    if (arguments.file)
    {
        const std::filesystem::path file =
            std::filesystem::absolute(PathFromUtf8(*arguments.file), ec);
        // The path has to be absolute, since a bare "Vantrel.cfg" has an empty parent folder to
        // search from. If that fails, or no install holds the file, the search goes on to the
        // program's folder, so the install found need not be the one around the named file.
        if (std::optional<InstallPlace> place =
                ec ? std::nullopt : FindInstallPlace(file.parent_path(), start.localAppData))
        {
            return place;
        }
    }
    if (start.program)
    {
        if (std::optional<InstallPlace> place =
                FindInstallPlace(*start.program, start.localAppData))
        {
            return place;
        }
    }
    return FindInstallPlace(start.current, start.localAppData);
}

// The settings file a command reads: the one named, or else the one the
// plug-in will read: in the install around, or below the current folder.
SettingsLookup FindSource(const Arguments& arguments, const StartingFolders& start)
{
    if (arguments.file)
    {
        // A named file counts as found without a look at the disk; if it is missing, that comes
        // out when it is read.
        return {PathFromUtf8(*arguments.file), true};
    }
    if (const std::optional<InstallPlace> place = PlaceFor(arguments, start))
    {
        const std::filesystem::path file = SettingsFileOf(*place);
        // The path is returned even when no file is there, so that callers can say where it was
        // looked for.
        return {file, IsFile(file)};
    }
    return LookUpSettings(start);
}

void PrintFolderLookedIn(const SettingsLookup& lookup, std::ostream& out)
{
    // A folder of the file's name is no file, whatever it holds.
    if (IsFolder(lookup.file))
    {
        out << Utf8Of(lookup.file.filename()) << " is a folder, not a settings file, in\n  "
            << Utf8Of(lookup.file.parent_path()) << "\n";
        return;
    }
    out << "There is no " << Utf8Of(lookup.file.filename()) << " in\n  "
        << Utf8Of(lookup.file.parent_path()) << "\n";
}

void PrintMisplacedFiles(const std::vector<MisplacedFile>& files, std::ostream& out)
{
    // An empty list prints nothing, not even the heading, so callers need not test for it.
    if (files.empty())
    {
        return;
    }
    out << "\nFiles that may be meant for it, where the plug-in does not read them:\n";
    for (const MisplacedFile& file : files)
    {
        out << "  " << Utf8Of(file.file) << "\n";
        for (const std::string& step : file.fix)
        {
            out << "    " << step << "\n";
        }
    }
}

// Outside any game nothing says what the plug-in will read: where the file
// was looked for, where a file that was probably meant for it is, and where
// to run the checker instead.
void ExplainMissingFile(const StartingFolders& start, const SettingsLookup& lookup,
                        std::ostream& out)
{
    PrintFolderLookedIn(lookup, out);
    out << "This is not inside a game folder (one with Data and TESV.exe in it). Put\n"
           "vantrel-cfg in the game's folder and double-click it, or drop the file on it.\n";
    PrintMisplacedFiles(FindMisplacedFiles(start), out);
    out << "\nWith Mod Organizer 2 the file is in a mod, and only programs that MO2 starts\n"
           "see it in Data: in MO2 open \"Modify Executables\" (the gears button), add\n"
           "vantrel-cfg.exe there, then start it from MO2's list of programs, as you start\n"
           "the game.\n";
}

std::optional<CheckReport> ReadReport(const std::string& file, std::ostream& out, std::ostream& err)
{
    std::string error;
    std::optional<CheckReport> report = CheckSettingsFile(file, error);
    if (!report)
    {
        PrintError(err, error);
        std::error_code ec;
        // exists gives false both for a missing file and for a question that failed; ec tells them
        // apart. Similar names are offered only when the file is known to be missing.
        if (!std::filesystem::exists(PathFromUtf8(file), ec) && !ec)
        {
            PrintMisplacedFiles(FindNearNames(PathFromUtf8(file)), out);
        }
    }
    return report;
}

// A program file dropped onto the checker, or named to it, is no settings
// file in any encoding: said before anything reads it as text.
bool ExplainProgramFile(const std::filesystem::path& file, std::ostream& out)
{
    // The read is capped at maxProgramFileBytes. A true result means that the player has been
    // told, and the callers stop there with exitCannotRun.
    const std::string bytes = ReadFileBytes(file, maxProgramFileBytes).bytes;
    if (!IsProgramFile(bytes))
    {
        return false;
    }
    const bool plugin = DescribesThePlugin(ReadVersionResource(bytes));
    out << "This is no settings file but a program file (an .exe or a .dll):\n  " << Utf8Of(file)
        << "\n"
        << (plugin ? "It is the plug-in itself, not its settings: drop Vantrel.cfg, the file\n"
                     "beside it, onto vantrel-cfg instead.\n"
                   : "Drop Vantrel.cfg, the plug-in's settings file, onto vantrel-cfg instead.\n");
    return true;
}

void PrintFirstLine(std::ostream& out, const std::string& line, bool good,
                    const TerminalStyle& style)
{
    out << style.Paint(line, good ? Colour::Green : Colour::Red) << "\n";
}

// Only for rows that InstallFails has found to fail; for others the second sentence would be
// untrue.
std::string InstallFailsLine(const std::vector<InstallRow>& rows)
{
    return OnlyAnotherFileRead(rows) ? "The plug-in reads another settings file: see below."
                                     : "The glide will not work as installed: see below.";
}

// The install first, then the file. The first line says the outcome of
// both: what breaks the install, else the file's verdict.
int CheckInstalledFile(const Arguments& arguments, const StartingFolders& start,
                       const InstallPlace& place, std::ostream& out, std::ostream& err,
                       const TerminalStyle& style)
{
    std::error_code ec;
    const std::filesystem::path file =
        arguments.file ? std::filesystem::absolute(PathFromUtf8(*arguments.file), ec)
                       : SettingsFileOf(place);
    const bool present = IsFile(file);
    // Comes before the install check, so that a program file gets this one explanation and no
    // report around it.
    if (present && ExplainProgramFile(file, out))
    {
        return exitCannotRun;
    }
    // A named file goes to the install check even when it is missing; nullopt stands for a
    // plug-in's own file that is not there.
    const std::vector<InstallRow> rows =
        CheckInstall({place, present || arguments.file ? std::optional(file) : std::nullopt,
                      start.documents, start.program});
    const bool fails = InstallFails(rows);
    std::optional<CheckReport> report;
    if (present)
    {
        // Read before the first line is printed, because that line carries the file's verdict when
        // the install holds.
        report = ReadReport(Utf8Of(file), out, err);
    }
    else if (arguments.file)
    {
        err << "vantrel-cfg: cannot open '" << *arguments.file << "'\n";
    }
    // No report means one of three things: the file is there but unreadable, the named file is
    // missing, or the plug-in's own is. The install is still printed for each, and a failing
    // install takes the first line from them all.
    if (!report)
    {
        PrintFirstLine(out,
                       fails     ? InstallFailsLine(rows)
                       : present ? "The file cannot be read: see below."
                                 : "There is no Vantrel.cfg: the plug-in uses its defaults.",
                       false, style);
        PrintInstall(out, place, rows, style);
        // A failing install gives 1 only when no file was named. A named file that could not be
        // read gives exitCannotRun whatever the install is like, as does a missing file in an
        // install that holds.
        return fails && !arguments.file ? 1 : exitCannotRun;
    }
    PrintFirstLine(out, fails ? InstallFailsLine(rows) : CheckVerdict(*report),
                   !fails && !report->HasProblems(), style);
    PrintInstall(out, place, rows, style);
    out << "\n";
    // The player's own spelling of the path is shown back, not the absolute one used for the
    // checks.
    const std::string shown = Utf8Of(arguments.file ? PathFromUtf8(*arguments.file) : file);
    if (fails)
    {
        // Not "OK" on any line while the glide does not work.
        std::string verdict = CheckVerdict(*report);
        // The prefix "OK: " is four characters long, and the rest of the verdict stays as it is.
        verdict = verdict.starts_with("OK: ") ? verdict.substr(4) : verdict;
        const std::string lead = "As for the file:";
        // The verdict stays on the line of its lead while both fit in screenWidth columns,
        // counting the space between them; otherwise it starts a new line.
        out << lead << (Columns(lead + " " + verdict) > screenWidth ? "\n" : " ") << verdict
            << "\n";
        PrintCheckedFile(out, *report, shown, style);
        // The broken install decides the status, even when the file itself has no problems.
        return 1;
    }
    PrintCheckedFile(out, *report, shown, style);
    return report->ExitStatus();
}

int RunCheck(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
             std::ostream& err, const TerminalStyle& style)
{
    if (const std::optional<InstallPlace> place = PlaceFor(arguments, start))
    {
        return CheckInstalledFile(arguments, start, *place, out, err, style);
    }
    // PlaceFor found nothing above, and FindSource asks it the same question, so what comes back
    // is either the named file or the result of LookUpSettings.
    const SettingsLookup source = FindSource(arguments, start);
    if (!source.found)
    {
        ExplainMissingFile(start, source, out);
        return exitCannotRun;
    }
    // The IsFile test matters for a named file, which is marked found unseen. If it is missing,
    // ReadReport below says so.
    if (IsFile(source.file) && ExplainProgramFile(source.file, out))
    {
        return exitCannotRun;
    }
    const std::string file = Utf8Of(source.file);
    const std::optional<CheckReport> report = ReadReport(file, out, err);
    if (!report)
    {
        return exitCannotRun;
    }
    PrintCheckReport(out, *report, file, style);
    out << "\nThe install was not checked: no game folder holds this file or vantrel-cfg.\n";
    return report->ExitStatus();
}

// The tool promises never to write the player's files, so the picture only
// ever goes to a file named as one, and never over the settings it reads.
// Empty when the picture may be written; else why not.
std::string PictureRefusal(const std::string& picture, const std::string& settingsFile)
{
    // Needed besides the test of the ending: a settings file that is itself named with .svg would
    // pass that one and be overwritten.
    if (IsSameFile(PathFromUtf8(picture), PathFromUtf8(settingsFile)))
    {
        return "will not write the picture to \"" + picture +
               "\": that is the settings file being read; name a picture such as glide.svg";
    }
    // Lower-cased for the comparison only, so "Glide.SVG" is accepted and the name is kept as
    // written.
    if (!LowerAscii(picture).ends_with(".svg"))
    {
        return "will not write the picture to \"" + picture +
               "\": the picture goes to a file whose name ends in .svg, such as glide.svg";
    }
    return {};
}

int WritePicture(const Arguments& arguments, const CheckReport& report, std::ostream& out,
                 std::ostream& err)
{
    const GlideSettings settings = report.EffectiveSettings();
    // Opening empties a file that already exists, so PictureRefusal has to have passed the name
    // before this is called. Binary mode keeps Windows from turning "\n" into "\r\n".
    std::ofstream picture(PathFromUtf8(arguments.svgPath), std::ios::out | std::ios::binary);
    // Two flights go into the picture: one with the player's settings and one with a default
    // GlideSettings to compare it with.
    picture << GlidePictureSvg(SimulateFlight(settings), SimulateFlight(GlideSettings{}),
                               GlideBreakLines(JudgeGlide(settings)), FindingsSummary(report));
    // Buffered bytes may reach the disk only at close, so a full disk can show up as late as this.
    // Testing the stream afterwards covers a failed open, write or close at once.
    picture.close();
    if (!picture)
    {
        err << "vantrel-cfg: cannot write '" << arguments.svgPath << "'\n";
        return exitCannotRun;
    }
    out << "\n";
    PrintPathLine(out, "Wrote ", arguments.svgPath,
                  ": a whole glide with these settings; open it in a web browser.",
                  "Wrote a whole glide with these settings; open it in a web browser:");
    return 0;
}

int RunPreview(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style)
{
    const SettingsLookup source = FindSource(arguments, start);
    const std::string file = Utf8Of(source.file);
    // Settled before anything is read or printed, so a refused picture gives no half-done preview.
    // The lookup names a path even when no file is there, so that path is guarded as well.
    const std::string refusal =
        arguments.svgPath.empty() ? "" : PictureRefusal(arguments.svgPath, file);
    if (!refusal.empty())
    {
        PrintError(err, refusal);
        return exitCannotRun;
    }
    if (!source.found)
    {
        // No file is a valid set-up: the plug-in then uses the defaults.
        PrintFolderLookedIn(source, out);
        out << "so this previews the defaults, which the plug-in then uses.\n\n";
    }
    // With no file, empty bytes are judged in its place. That gives a report like any other, and
    // the steps below need no separate route for the defaults.
    const std::optional<CheckReport> report =
        source.found ? ReadReport(file, out, err) : CheckSettingsBytes({});
    if (!report)
    {
        return exitCannotRun;
    }
    const GlideSettings settings = report->EffectiveSettings();
    PrintPreview(out, PreviewGlide(settings, arguments.velocity, arguments.movement),
                 source.found ? file : "the defaults", style);
    // Problems in the settings bring only this hint; the status stays 0 unless the picture fails,
    // as judging the file is the work of check.
    if (report->HasProblems())
    {
        // A path with a blank in it is quoted so that the command shown can be typed as it stands,
        // without falling apart into several words.
        const bool quote = file.find_first_of(" \t") != std::string::npos;
        out << "\nSome settings in this file are not applied as written, or break the glide.\n"
            << "To see which, run: vantrel-cfg check " << (quote ? "\"" + file + "\"" : file)
            << "\n";
    }
    // A picture that cannot be written turns the status into exitCannotRun, although the preview
    // itself has been printed by then.
    return arguments.svgPath.empty() ? 0 : WritePicture(arguments, *report, out, err);
}

} // namespace

int RunCommand(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style)
{
    switch (arguments.command)
    {
    case Command::Help:
        // An empty helpFor equals neither command, so plain help falls through to the program's
        // own text.
        out << (arguments.helpFor == Command::Check     ? CheckHelp()
                : arguments.helpFor == Command::Preview ? PreviewHelp()
                                                        : ProgramHelp());
        return 0;
    case Command::Version:
        out << "vantrel-cfg, the settings checker of " << VANTREL_NAME << " " << VANTREL_VERSION
            << "\n";
        return 0;
    case Command::Check:
        return RunCheck(arguments, start, out, err, style);
    case Command::Preview:
        return RunPreview(arguments, start, out, err, style);
    }
    // Reached only by a value outside the enumerators. With no default label in the switch,
    // compilers can warn when a new Command lacks a case.
    return exitCannotRun;
}
