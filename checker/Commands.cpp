/*
 * Runs one parsed command against the streams it is given and turns the outcome into the program's
 * exit status. RunCommand chooses the path; check and preview both settle on a source through
 * FindSource, read it through ReadReport and print from the CheckReport that comes back. They part
 * where no file is found: check explains the search and fails, while preview goes on with the
 * defaults. Reasons for a failed read or a refused picture go to err, and the explanations meant
 * for the player go to out.
 */
#include "checker/Commands.h"

#include "checker/CheckReport.h"
#include "checker/FilePath.h"
#include "checker/GlidePicture.h"
#include "checker/GlideVerdict.h"
#include "checker/Preview.h"
#include "checker/ReportPrinter.h"
#include "checker/SettingsSearch.h"
#include "checker/Usage.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#ifndef VANTREL_NAME
#error "VANTREL_NAME and VANTREL_VERSION come from the top-level CMakeLists.txt"
#endif

namespace
{

// The settings file a command reads: the one named, or else the one the
// plug-in will read, when it is there.
SettingsLookup FindSource(const Arguments& arguments, const StartingFolders& start)
{
    // A named file counts as found without a look at the disk, so a wrong name comes to light in
    // ReadReport, as a file that cannot be opened.
    return arguments.file ? SettingsLookup{PathFromUtf8(*arguments.file), true, {}, {}}
                          : LookUpSettings(start);
}

// The folder that matters, the game's when known, first.
void PrintFoldersLookedIn(const SettingsLookup& lookup, std::ostream& out)
{
    // Needs at least one folder in foldersLookedIn. The callers come here only when found is
    // false, which it never is for a named file.
    const std::filesystem::path name = lookup.file.filename();
    const std::filesystem::path& first = lookup.foldersLookedIn.front();
    // A folder of the file's name is no file, whatever it holds.
    if (IsFolder(first / name))
    {
        out << Utf8Of(name) << " in " << Utf8Of(first) << " is a folder, not a settings file\n";
    }
    else
    {
        out << "There is no " << Utf8Of(name) << " in " << Utf8Of(first) << "\n";
    }
    // With a single folder, front and back are the same one, which the line above has already
    // named.
    if (lookup.foldersLookedIn.size() > 1)
    {
        const std::filesystem::path& last = lookup.foldersLookedIn.back();
        out << "nor in " << Utf8Of(last)
            << (IsFolder(last / name) ? ", where it is a folder too" : "") << "\n";
    }
}

void PrintMisplacedFiles(const std::vector<MisplacedFile>& files, std::ostream& out)
{
    if (files.empty())
    {
        return;
    }
    out << "\nFiles that may be meant for it, where the plug-in does not read them:\n";
    for (const MisplacedFile& file : files)
    {
        out << "  " << Utf8Of(file.file) << "\n";
        // A fix can hold several lines; splitting it indents each of them under its file, not just
        // the first.
        std::istringstream steps(file.fix);
        for (std::string step; std::getline(steps, step);)
        {
            out << "    " << step << "\n";
        }
    }
}

// A player looking for the file wants to know where it was looked for, that
// the defaults apply without it, and where a file that was probably meant
// for it is.
void ExplainMissingFile(const StartingFolders& start, const SettingsLookup& lookup,
                        std::ostream& out)
{
    PrintFoldersLookedIn(lookup, out);
    out << "Without it the plug-in uses its defaults.\n";
    // Empty input sets nothing, so the effective values of its report are the defaults.
    PrintEffectiveValues(out, CheckSettingsBytes({}));

    PrintMisplacedFiles(FindMisplacedFiles(start, lookup), out);
    if (!lookup.gameFolder)
    {
        out << "\nThis is not inside a game folder (one with Data and TESV.exe in it). Put\n"
               "vantrel-cfg in the game's folder and double-click it, or drop the file onto it.\n";
    }
    out << "\nWith Mod Organizer 2 the file is in a mod, and only programs that MO2 starts see it\n"
           "in Data: in MO2 open \"Modify Executables\" (the gears button), add vantrel-cfg.exe\n"
           "there, then start it from MO2's list of programs, as you start the game.\n";
}

// Returns nothing when the file could not be read, with the reason already printed, so callers
// only have to return their status.
std::optional<CheckReport> ReadReport(const std::string& file, std::ostream& out, std::ostream& err)
{
    std::string error;
    std::optional<CheckReport> report = CheckSettingsFile(file, error);
    if (!report)
    {
        err << "vantrel-cfg: " << error << "\n";
        std::error_code ec;
        // Near names help only when the file is surely absent. When exists sets ec, the question
        // itself failed, for instance for lack of access, and the name may be right.
        if (!std::filesystem::exists(PathFromUtf8(file), ec) && !ec)
        {
            PrintMisplacedFiles(FindNearNames(PathFromUtf8(file)), out);
        }
    }
    return report;
}

// The status is the report's own, 0 or 1, once the file has been read; exitCannotRun stands for no
// report at all.
int RunCheck(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
             std::ostream& err, const TerminalStyle& style)
{
    const SettingsLookup source = FindSource(arguments, start);
    if (!source.found)
    {
        ExplainMissingFile(start, source, out);
        return exitCannotRun;
    }
    const std::string file = Utf8Of(source.file);
    const std::optional<CheckReport> report = ReadReport(file, out, err);
    if (!report)
    {
        return exitCannotRun;
    }
    PrintCheckReport(out, *report, file, style);
    return report->ExitStatus();
}

// First asks the file system, which sees through links and different spellings. That fails when a
// file does not exist yet, as a new picture does not, so the absolute paths are then compared as
// text: "glide.svg" and "./sub/../glide.svg" come out the same.
bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second)
{
    std::error_code ec;
    if (std::filesystem::equivalent(first, second, ec))
    {
        return true;
    }
    const std::filesystem::path firstAbsolute = std::filesystem::absolute(first, ec);
    const std::filesystem::path secondAbsolute = std::filesystem::absolute(second, ec);
    return !ec && firstAbsolute.lexically_normal() == secondAbsolute.lexically_normal();
}

// The tool promises never to write the player's files, so the picture only
// ever goes to a file named as one, and never over the settings it reads.
// Empty when the picture may be written; else why not.
std::string PictureRefusal(const std::string& picture, const std::string& settingsFile)
{
    // The ending alone would not protect the settings, since a settings file may itself be named
    // "my.svg".
    if (IsSameFile(PathFromUtf8(picture), PathFromUtf8(settingsFile)))
    {
        return "will not write the picture to '" + picture +
               "': that is the settings file being read; name a picture such as glide.svg";
    }
    // Lower case first, so that "Glide.SVG" passes too.
    if (!LowerCase(picture).ends_with(".svg"))
    {
        return "will not write the picture to '" + picture +
               "': the picture goes to a file whose name ends in .svg, such as glide.svg";
    }
    return {};
}

// Opening the stream empties a file that is already there, so PictureRefusal must have agreed to
// the path before this is called.
int WritePicture(const Arguments& arguments, const CheckReport& report, std::ostream& out,
                 std::ostream& err)
{
    const GlideSettings settings = report.EffectiveSettings();
    std::ofstream picture(PathFromUtf8(arguments.svgPath), std::ios::out | std::ios::binary);
    picture << GlidePictureSvg(GlideFlight(settings), GlideFlight(GlideSettings{}),
                               GlideBreakReason(JudgeGlide(settings)), FindingsSummary(report));
    // Closing writes out what is still buffered, so the one test after it covers a failed open, a
    // failed write and a disk that fills up at the end.
    picture.close();
    if (!picture)
    {
        err << "vantrel-cfg: cannot write '" << arguments.svgPath << "'\n";
        return exitCannotRun;
    }
    out << "\nWrote " << arguments.svgPath
        << ": a whole glide with these settings; open it in a web browser.\n";
    return 0;
}

int RunPreview(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style)
{
    const SettingsLookup source = FindSource(arguments, start);
    const std::string file = Utf8Of(source.file);
    // Settled before anything is read or printed, so that a refused picture leaves no preview
    // behind it.
    const std::string refusal =
        arguments.svgPath.empty() ? "" : PictureRefusal(arguments.svgPath, file);
    if (!refusal.empty())
    {
        err << "vantrel-cfg: " << refusal << "\n";
        return exitCannotRun;
    }
    if (!source.found)
    {
        // No file is a valid set-up: the plug-in then uses the defaults.
        PrintFoldersLookedIn(source, out);
        out << "so this previews the defaults, which the plug-in then uses.\n\n";
    }
    // A file that was found but cannot be read ends the command; falling back to the defaults
    // would preview a glide the player did not ask about.
    const std::optional<CheckReport> report =
        source.found ? ReadReport(file, out, err) : CheckSettingsBytes({});
    if (!report)
    {
        return exitCannotRun;
    }
    const GlideSettings settings = report->EffectiveSettings();
    PrintPreview(out, PreviewGlide(settings, arguments.velocity, arguments.movement),
                 source.found ? file : "the defaults", style);
    if (report->HasProblems())
    {
        // With a space in it, "My Mods/a.ini" would reach the program as two arguments when the
        // command is pasted, so such a path is shown in quotes.
        const bool quote = file.find_first_of(" \t") != std::string::npos;
        out << "\nSome settings in this file are not applied as written, or break the glide.\n"
            << "To see which, run: vantrel-cfg check " << (quote ? "\"" + file + "\"" : file)
            << "\n";
    }
    // Problems in the settings do not change the status here, unlike in RunCheck; only a picture
    // that cannot be written does.
    return arguments.svgPath.empty() ? 0 : WritePicture(arguments, *report, out, err);
}

} // namespace

int RunCommand(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style)
{
    switch (arguments.command)
    {
    case Command::Help:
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
    // Every case above returns, so only a value the switch does not name gets here.
    return exitCannotRun;
}
