/*
 * Carries out one parsed command line and turns its outcome into an exit status. RunCommand picks
 * the handler. Check, and preview of a file, load the settings through ReadReport, which has
 * already reported a failed read when it returns nothing, so its callers just return
 * exitCannotRun. Preview also accepts the default file being absent, by checking empty text
 * instead, and can write an SVG; PictureRefusal runs before it reads or prints anything.
 */
#include "tools/vantrel-cfg/Commands.h"

#include "tools/vantrel-cfg/CheckReport.h"
#include "tools/vantrel-cfg/FilePath.h"
#include "tools/vantrel-cfg/GlidePicture.h"
#include "tools/vantrel-cfg/GlideVerdict.h"
#include "tools/vantrel-cfg/Preview.h"
#include "tools/vantrel-cfg/ReportPrinter.h"
#include "tools/vantrel-cfg/Usage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#ifndef VANTREL_NAME
#error "VANTREL_NAME and VANTREL_VERSION come from the top-level CMakeLists.txt"
#endif

namespace
{

// True only when the lookup itself worked and found nothing. A lookup that fails, for instance on
// a folder without access, sets ec and gives false, so such a file is not described as absent.
bool IsMissing(const std::string& path)
{
    std::error_code ec;
    return !std::filesystem::exists(PathFromUtf8(path), ec) && !ec;
}

// "PATH\TO\Vantrel.cfg" on Windows, "PATH/TO/Vantrel.cfg" elsewhere.
std::string ExamplePath()
{
    // On Windows the separator is a wchar_t, hence the cast; both possible values are ASCII, so
    // nothing is lost by narrowing.
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    return "PATH" + separator + "TO" + separator + "Vantrel.cfg";
}

// A command line that names path, quoted when it holds a space.
std::string CheckCommandFor(const std::string& path)
{
    // Without the quotes a shell would split "My Games/Vantrel.cfg" into two arguments when the
    // user pastes the command.
    const bool quote = path.find_first_of(" \t") != std::string::npos;
    return "vantrel-cfg check " + (quote ? "\"" + path + "\"" : path);
}

// The plug-in without its file uses the defaults; a player looking for the
// file wants to know that, and which files nearby were probably meant.
void ExplainMissingFile(const Arguments& arguments, std::ostream& out)
{
    // An empty stream has no lines to apply, so the values printed are the defaults, worked out by
    // the same check a real file goes through.
    std::istringstream nothing;
    out << "Without this file the plug-in uses its defaults.\n";
    PrintEffectiveValues(out, CheckSettings(nothing));

    // A bare file name has an empty parent path, meaning the current folder, so no folder is
    // reported for it.
    const std::filesystem::path folder = PathFromUtf8(arguments.file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    {
        out << "\nThere is no folder " << Utf8Of(folder) << " here either.\n";
    }
    const std::vector<std::string> misses = NearMisses(arguments.file);
    if (!misses.empty())
    {
        const std::string name = Utf8Of(PathFromUtf8(arguments.file).filename());
        out << "\nFiles beside it with nearly that name (the plug-in reads only " << name << "):\n";
        for (const std::string& miss : misses)
        {
            out << "  " << miss;
            // Holds for a name that continues the wanted one: "Vantrel.cfg.txt" against
            // "Vantrel.cfg" leaves ".txt" to show. Names that differ in another way are listed
            // without the hint.
            if (miss.size() > name.size() && miss.starts_with(name))
            {
                out << "   (Windows may hide the \"" << miss.substr(name.size())
                    << "\" at its end: rename it to " << name << ")";
            }
            out << "\n";
        }
    }
    // With no file named, the result depended on the folder the tool was started in, so the advice
    // is about that folder.
    if (!arguments.fileGiven)
    {
        out << "\nThe plug-in reads " << glideSettingsPath
            << " from the game's folder: run vantrel-cfg there (beside the game's .exe), or "
               "name the file, as in: vantrel-cfg check "
            << ExamplePath() << "\n";
    }
}

// The error line goes to err for every failure; the longer explanation goes to out, and only for a
// file that is absent.
std::optional<CheckReport> ReadReport(const Arguments& arguments, std::ostream& out,
                                      std::ostream& err)
{
    std::string error;
    std::optional<CheckReport> report = CheckSettingsFile(arguments.file, error);
    if (!report)
    {
        err << "vantrel-cfg: " << error << "\n";
        if (IsMissing(arguments.file))
        {
            ExplainMissingFile(arguments, out);
        }
    }
    return report;
}

int RunHelp(const Arguments& arguments, std::ostream& out)
{
    if (arguments.helpFor == Command::Check)
    {
        out << CheckHelp();
    }
    else if (arguments.helpFor == Command::Preview)
    {
        out << PreviewHelp();
    }
    else
    {
        out << ProgramHelp();
    }
    return 0;
}

// Once the file has been read, the status is the report's own.
int RunCheck(const Arguments& arguments, std::ostream& out, std::ostream& err,
             const TerminalStyle& style)
{
    const std::optional<CheckReport> report = ReadReport(arguments, out, err);
    if (!report)
    {
        return exitCannotRun;
    }
    PrintCheckReport(out, *report, arguments.file, style);
    return report->ExitStatus();
}

// Ignores case for ASCII letters only, whatever the locale: 'V' is 86, and 86 + 32 is 118, 'v'. So
// "glide.SVG" passes.
bool EndsInSvg(std::string_view path)
{
    constexpr std::string_view extension = ".svg";
    // For a shorter path the subtraction below would wrap around and substr would throw.
    if (path.size() < extension.size())
    {
        return false;
    }
    const std::string_view end = path.substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b)
                      { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b; });
}

// Asks the file system first, which sees through links and different spellings of one path, then
// falls back to comparing the paths as text.
bool IsSameFile(const std::string& a, const std::string& b)
{
    const std::filesystem::path first = PathFromUtf8(a);
    const std::filesystem::path second = PathFromUtf8(b);
    std::error_code ec;
    if (std::filesystem::equivalent(first, second, ec) && !ec)
    {
        return true;
    }
    // The picture often does not exist yet, and then there is no file to compare. Normalizing
    // makes "pics/../Vantrel.cfg" match "Vantrel.cfg".
    const std::filesystem::path firstAbsolute = std::filesystem::absolute(first, ec);
    const std::filesystem::path secondAbsolute = std::filesystem::absolute(second, ec);
    return !ec && firstAbsolute.lexically_normal() == secondAbsolute.lexically_normal();
}

// The tool promises never to write the player's files, so the picture only
// ever goes to a file named as one, and never over the settings it reads.
// Empty when the picture may be written; else why not.
std::string PictureRefusal(const Arguments& arguments)
{
    if (arguments.svgPath.empty())
    {
        return {};
    }
    // Tested before the extension, so a settings file that is itself named .svg is still refused.
    if (IsSameFile(arguments.svgPath, arguments.file))
    {
        return "will not write the picture to '" + arguments.svgPath +
               "': that is the settings file being read; name a picture such as glide.svg";
    }
    if (!EndsInSvg(arguments.svgPath))
    {
        return "will not write the picture to '" + arguments.svgPath +
               "': the picture goes to a file whose name ends in .svg, such as glide.svg";
    }
    return {};
}

// Draws the flight with these settings together with the one from default settings. Opening the
// stream empties an existing file of that name.
int WritePicture(const Arguments& arguments, const GlideSettings& settings, std::ostream& out,
                 std::ostream& err)
{
    std::ofstream picture(PathFromUtf8(arguments.svgPath), std::ios::out | std::ios::binary);
    picture << GlidePictureSvg(GlideFlight(settings), GlideFlight(GlideSettings{}),
                               GlideBreakReason(JudgeGlide(settings)));
    // Closing flushes the buffer, so the single test after it covers a failed open, write or
    // flush.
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

int RunPreview(const Arguments& arguments, std::ostream& out, std::ostream& err,
               const TerminalStyle& style)
{
    if (const std::string refusal = PictureRefusal(arguments); !refusal.empty())
    {
        err << "vantrel-cfg: " << refusal << "\n";
        return exitCannotRun;
    }
    std::optional<CheckReport> report;
    std::string source = arguments.file;
    // Only the unnamed default file may be absent. A file the user named must be readable, or
    // ReadReport fails below.
    if (!arguments.fileGiven && IsMissing(arguments.file))
    {
        // No file is a valid set-up: the plug-in then uses the defaults.
        std::istringstream nothing;
        report = CheckSettings(nothing);
        source = "the defaults";
        out << "There is no " << arguments.file
            << " here, so this previews the defaults, which the plug-in uses without a file.\n\n";
    }
    else
    {
        report = ReadReport(arguments, out, err);
    }
    if (!report)
    {
        return exitCannotRun;
    }
    const GlideSettings settings = report->EffectiveSettings();
    PrintPreview(out, PreviewGlide(settings, arguments.velocity, arguments.movement), source,
                 style);
    // The preview is computed from the effective values, which can differ from what the lines say,
    // so the user is sent to the check for the reasons. Problems do not change the exit status.
    if (report->HasProblems())
    {
        out << "\nSome lines of " << arguments.file
            << " are not applied as written, or break the glide: run '"
            << CheckCommandFor(arguments.file) << "' to see which.\n";
    }
    return arguments.svgPath.empty() ? 0 : WritePicture(arguments, settings, out, err);
}

} // namespace

int RunCommand(const Arguments& arguments, std::ostream& out, std::ostream& err,
               const TerminalStyle& style)
{
    switch (arguments.command)
    {
    case Command::Help:
        return RunHelp(arguments, out);
    case Command::Version:
        out << "vantrel-cfg, the settings checker of " << VANTREL_NAME << " " << VANTREL_VERSION
            << "\n";
        return 0;
    case Command::Check:
        return RunCheck(arguments, out, err, style);
    case Command::Preview:
        return RunPreview(arguments, out, err, style);
    }
    // Each case returns, so this is reached only by a value that no case names.
    return exitCannotRun;
}
