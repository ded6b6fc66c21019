#include "tools/vantrel-cfg/Commands.h"

#include "tools/vantrel-cfg/CheckReport.h"
#include "tools/vantrel-cfg/Preview.h"
#include "tools/vantrel-cfg/ReportPrinter.h"
#include "tools/vantrel-cfg/Usage.h"

#include <optional>
#include <string>

#ifndef VANTREL_NAME
#error "VANTREL_NAME and VANTREL_VERSION come from the top-level CMakeLists.txt"
#endif

namespace
{

constexpr int exitCannotRead = 2;

std::optional<CheckReport> ReadReport(const Arguments& arguments, std::ostream& err)
{
    std::string error;
    std::optional<CheckReport> report = CheckSettingsFile(arguments.file, error);
    if (!report)
    {
        err << "vantrel-cfg: " << error << "\n";
        if (!arguments.fileGiven)
        {
            err << "vantrel-cfg: the plug-in reads " << glideSettingsPath
                << " from the game's folder: run vantrel-cfg there (beside the game's .exe), or "
                   "name the file, as in: vantrel-cfg check PATH\\TO\\Vantrel.cfg\n";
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
    {
        const std::optional<CheckReport> report = ReadReport(arguments, err);
        if (!report)
        {
            return exitCannotRead;
        }
        PrintCheckReport(out, *report, arguments.file, style);
        return report->ExitStatus();
    }
    case Command::Preview:
    {
        const std::optional<CheckReport> report = ReadReport(arguments, err);
        if (!report)
        {
            return exitCannotRead;
        }
        PrintPreview(
            out, PreviewGlide(report->EffectiveSettings(), arguments.velocity, arguments.movement),
            arguments.file, style);
        if (report->HasProblems())
        {
            out << "\nSome lines of " << arguments.file
                << " are not applied as written: run 'vantrel-cfg check' to see which.\n";
        }
        return 0;
    }
    }
    return exitCannotRead;
}
