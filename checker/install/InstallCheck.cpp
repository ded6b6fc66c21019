#include "checker/install/InstallCheck.h"

#include "checker/install/InstallSteps.h"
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
    return std::string(VANTREL_NAME) + "-" + std::to_string(VANTREL_VERSION) + ".zip";
}

std::string UpperCaseName(const fs::path& file)
{
    std::string name = NameOf(file);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return name;
}

// The host lists the folder with FindFirstFile, which on NTFS gives names in
// the order of their upper-case letters.
bool ListedBefore(const fs::path& first, const fs::path& second)
{
    return UpperCaseName(first) < UpperCaseName(second);
}

std::vector<PluginCopy> CopiesIn(const fs::path& folder)
{
    std::vector<fs::path> files = EntriesOf(folder);
    std::erase_if(files, [](const fs::path& entry) { return !IsFile(entry); });
    std::sort(files.begin(), files.end(), ListedBefore);
    std::vector<PluginCopy> copies;
    for (const fs::path& file : files)
    {
        if (LowerAscii(Utf8Of(file.extension())) != ".dll")
        {
            continue;
        }
        PluginFileFacts facts = ReadPluginFileFacts(ReadFileBytes(file, maxProgramFileBytes).bytes);
        if (SameName(file, pluginFileName) || NamesThePlugin(facts.version))
        {
            const PluginFileKind kind = KindOf(facts);
            copies.push_back({file, std::move(facts), kind, LastChangeOf(file)});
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
    return LowerAscii(Utf8Of(file.filename())) == LowerAscii(name);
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
    return (place.pluginsFolder / PathFromUtf8(glideSettingsPath).filename()).make_preferred();
}

std::vector<Finding> CheckInstall(const InstallQuestion& question)
{
    const InstallFacts facts{question, CopiesIn(question.place.pluginsFolder),
                             FindStrayPlugins(question.place)};
    std::vector<Finding> findings;
    for (const InstallStep step : installSteps)
    {
        step(facts, findings);
    }
    return findings;
}
