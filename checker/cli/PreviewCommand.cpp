/*
 * Prints a preview of the glide and, on request, writes its picture, using the settings of one
 * file, or the defaults when none was named and none is found. RunPreview refuses a bad picture
 * name first, then settles the source, turns away files that hold no settings, prints the steps
 * and last hands over to WritePicture. Each failure returns exitCannotRun at once, so a picture is
 * written only after the settings were read and the preview printed.
 */
#include "checker/cli/PreviewCommand.h"

#include "checker/cli/SettingsSource.h"
#include "checker/glide/GlidePicture.h"
#include "checker/glide/GlideVerdict.h"
#include "checker/glide/Preview.h"
#include "checker/report/ReportPrinter.h"
#include "checker/report/ScreenLines.h"
#include "checker/report/Verdict.h"
#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"

#include <fstream>
#include <string>

namespace
{

// The tool promises never to write the player's files, so the picture only
// ever goes to a file named as one, and never over the settings it reads.
// Empty when the picture may be written; else why not.
std::string PictureRefusal(const std::string& picture, const std::string& settingsFile)
{
    // Comes before the test of the ending, so a settings file whose own name ends in .svg is
    // refused as well.
    if (IsSameFile(PathFromUtf8(picture), PathFromUtf8(settingsFile)))
    {
        return "will not write the picture to \"" + picture +
               "\": that is the settings file being read; name a picture such as glide.svg";
    }
    // Lower case lets Glide.SVG pass; glide.png and glide.svg.txt are refused.
    if (!LowerAscii(picture).ends_with(".svg"))
    {
        return "will not write the picture to \"" + picture +
               "\": the picture goes to a file whose name ends in .svg, such as glide.svg";
    }
    return {};
}

int WritePicture(const Arguments& arguments, const SettingsFileCheck& file, std::ostream& out,
                 std::ostream& err)
{
    const GlideSettings settings = file.EffectiveSettings();
    // Opening empties a file already there, so PictureRefusal must have run before. Binary mode
    // keeps Windows from turning \n into \r\n.
    std::ofstream picture(PathFromUtf8(arguments.svgPath), std::ios::out | std::ios::binary);
    picture << GlidePictureSvg(SimulateFlight(settings), SimulateFlight(GlideSettings{}),
                               GlideBreakLines(JudgeGlide(settings)), FindingsSummary(file));
    // Closing flushes what is still buffered, so that a full disk shows in the test below; left to
    // the destructor, the failure would go unnoticed.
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

} // namespace

int RunPreview(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style)
{
    const SettingsSource source = FindSource(arguments, start);
    const std::string file = Utf8Of(source.file);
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
        PrintRunFindings(
            out, {NoSettingsFileFinding(
                     source.file, "so this previews the defaults, which the plug-in then uses.",
                     "There is no Vantrel.cfg here (this is not inside a game "
                     "folder),\nso this previews the defaults, which the "
                     "plug-in then uses.")});
        out << "\n";
    }
    // A file named by the player counts as found without a look at the disk. IsFile keeps a
    // missing one out of this test, and ReadSettings reports it below.
    if (const std::optional<Finding> notSettings =
            IsFile(source.file) ? NotSettingsFileFinding(source.file) : std::nullopt)
    {
        PrintRunFindings(out, {*notSettings});
        return exitCannotRun;
    }
    // With no file, a check of empty bytes stands in for the report, so the code below needs no
    // separate path for the defaults.
    const SettingsRead read =
        source.found ? ReadSettings(source.file) : SettingsRead{CheckSettingsBytes({}), {}, {}, {}};
    if (read.notSettingsFile)
    {
        PrintRunFindings(out, {*read.notSettingsFile});
        return exitCannotRun;
    }
    if (!read.file)
    {
        PrintError(err, read.error);
        PrintRunFindings(out, read.nearNames);
        return exitCannotRun;
    }
    const SettingsFileCheck& report = *read.file;
    const GlideSettings settings = report.EffectiveSettings();
    PrintPreview(out, PreviewGlide(settings, arguments.velocity, arguments.movement),
                 source.found ? file : "the defaults", style);
    if (report.HasProblems())
    {
        // A path such as C:\My Games\Vantrel.cfg is quoted, so the printed command takes it as one
        // argument.
        const bool quote = file.find_first_of(" \t") != std::string::npos;
        out << "\nSome settings in this file are not applied as written, or break the glide.\n"
            << "To see which, run: vantrel-cfg check " << (quote ? "\"" + file + "\"" : file)
            << "\n";
    }
    // Problems in the settings leave the status at 0; only a picture that cannot be written
    // changes it here.
    return arguments.svgPath.empty() ? 0 : WritePicture(arguments, report, out, err);
}
