#include "checker/cli/Commands.h"

#include "checker/cli/CheckCommand.h"
#include "checker/cli/PreviewCommand.h"
#include "checker/cli/Usage.h"
#include "checker/report/ReportPrinter.h"
#include "checker/report/Verdict.h"

#ifndef VANTREL_NAME
#error "VANTREL_NAME and VANTREL_VERSION come from the top-level CMakeLists.txt"
#endif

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
    {
        const Report report = CheckReportFor(arguments, start);
        PrintReport(out, err, report, style);
        return VerdictOf(report).exitStatus;
    }
    case Command::Preview:
        return RunPreview(arguments, start, out, err, style);
    }
    return exitCannotRun;
}
