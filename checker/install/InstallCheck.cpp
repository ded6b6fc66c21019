/*
 * Runs the install check as a fixed list of steps over one set of facts. CheckInstall gathers the
 * plug-in's copies and the stray plug-ins first, then calls each step in turn, and the steps
 * append to one shared list of findings. The helpers in between are there for the steps too, so
 * that name comparison, version reading and the wording of fixes agree among them.
 */
#include "checker/install/InstallCheck.h"

#include "checker/install/InstallSteps.h"
#include "checker/install/MergedData.h"
#include "checker/install/MisplacedFiles.h"
#include "checker/install/PluginFile.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/system/SystemFolders.h"
#include "checker/text/TextHelpers.h"
#include "settings/SettingsPath.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace
{

// The plug-in's archive, as the release names it.
std::string ArchiveName()
{
    // to_string needs VANTREL_VERSION to be a number: an integer 3 makes the name end in "-3.zip".
    return std::string(VANTREL_NAME) + "-" + std::to_string(VANTREL_VERSION) + ".zip";
}

// Every DLL SKSE finds where it loads plug-ins that is the plug-in by its
// name or by its version resource, in the order SKSE loads them.
std::vector<PluginCopy> CopiesIn(const InstallPlace& place)
{
    std::vector<PluginCopy> copies;
    for (const MergedFile& merged : MergedPluginFiles(place))
    {
        const fs::path& file = merged.file;
        // Lowering the extension lets ".DLL" through as well, and testing it first avoids reading
        // the bytes of files that are no DLL.
        if (LowerAscii(Utf8Of(file.extension())) != ".dll")
        {
            continue;
        }
        PluginFileFacts facts = ReadPluginFileFacts(ReadFileBytes(file, maxProgramFileBytes).bytes);
        // Either sign is enough: a renamed DLL is still found by its version resource, and one
        // with the right name counts even if its resource does not name the plug-in.
        if (SameName(file, pluginFileName) || NamesThePlugin(facts.version))
        {
            // The kind must be worked out before facts is moved into the copy on the next line.
            const PluginFileKind kind = KindOf(facts);
            copies.push_back({file, merged.source, std::move(facts), kind, LastChangeOf(file)});
        }
    }
    return copies;
}

// In the order a report shows the topics.
constexpr InstallStep installSteps[] = {
    CheckGame,     CheckSkse,      CheckPluginCopies, CheckStrayPlugins,
    CheckFileRead, CheckLastStart, CheckModOrganizer,
};

} // namespace

Finding InstallFinding(Topic topic, FindingKind kind, Severity severity, std::string headline,
                       std::vector<fs::path> paths, std::vector<FixLine> fix)
{
    return Finding{.topic = topic,
                   .kind = kind,
                   .severity = severity,
                   .headline = std::move(headline),
                   .paths = std::move(paths),
                   .fix = std::move(fix)};
}

bool SameName(const fs::path& file, const std::string& name)
{
    // Folders play no part and case is ignored, as is usual for file names on Windows.
    return EqualIgnoringCase(Utf8Of(file.filename()), name);
}

std::string NameOf(const fs::path& file)
{
    return Utf8Of(file.filename());
}

std::optional<VersionResource> VersionOf(const fs::path& file)
{
    return ReadVersionResource(ReadFileBytes(file, maxProgramFileBytes).bytes);
}

std::string ReplaceDll()
{
    return "replace Vantrel.dll with the one in " + ArchiveName() + "; keep your Vantrel.cfg";
}

std::string PutDll()
{
    return "put the Vantrel.dll of " + ArchiveName() + " there; keep your Vantrel.cfg";
}

fs::path SettingsFileOf(const InstallPlace& place)
{
    // Only the file name is taken from the settings path, because a mod keeps the file under
    // another folder than the game does.
    const fs::path name = PathFromUtf8(glideSettingsPath).filename();
    // The first entry with that name wins, so the result depends on the order MergedPluginFiles
    // gives.
    for (const MergedFile& merged : MergedPluginFiles(place))
    {
        if (SameName(merged.file, Utf8Of(name)))
        {
            return merged.file;
        }
    }
    // Nothing was found, so this path names a file that may not exist; callers have to test for
    // it, as CheckFileRead does.
    return (place.pluginsFolder / name).make_preferred();
}

std::vector<Finding> CheckInstall(const InstallQuestion& question)
{
    const InstallFacts facts{question, CopiesIn(question.place), FindStrayPlugins(question.place)};
    std::vector<Finding> findings;
    // Findings are not sorted afterwards, so the order of installSteps is the order of the report.
    for (const InstallStep step : installSteps)
    {
        step(facts, findings);
    }
    return findings;
}
