/*
 * Reports which settings file the plug-in reads and how the file being checked relates to it.
 * CheckFileRead finds the right path once and adds one finding for the checked file or its
 * absence, then one for each look-alike that is not the checked file. The look-alikes are handled
 * in order, because the advice for one depends on whether the right place is already taken.
 */
#include "checker/install/InstallSteps.h"
#include "checker/install/MergedData.h"
#include "checker/install/MisplacedFiles.h"
#include "checker/system/FilePath.h"

namespace fs = std::filesystem;

namespace
{

// Where the file the plug-in reads comes from, said after "this is the file
// the plug-in reads".
std::string ComesFrom(const InstallPlace& place, const fs::path& file)
{
    if (!place.modFolder)
    {
        return "";
    }
    for (const MergedFile& merged : MergedPluginFiles(place))
    {
        // The path comes from SettingsFileOf, which returns an entry of this same list when one
        // has the right name, so plain equality finds it.
        if (merged.file == file)
        {
            // The mod's own name is tested first; any other named source is quoted, so "Foo"
            // gives: , from the mod "Foo".
            return merged.source == NameOf(*place.modFolder) ? " while this mod is active in MO2"
                   : merged.source.empty()                   ? ", from the game's own Data"
                   : merged.source == "Overwrite"            ? ", from MO2's Overwrite"
                                                  : ", from the mod \"" + merged.source + "\"";
        }
    }
    return " while this mod is active in MO2";
}

} // namespace

void CheckFileRead(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const InstallQuestion& question = facts.question;
    // This is a path even when no such file exists, so its presence is tested separately.
    const fs::path right = SettingsFileOf(question.place);
    const bool rightThere = IsFile(right);
    if (!question.checkedFile)
    {
        findings.push_back(
            InstallFinding(Topic::SettingsFile, FindingKind::SettingsFileRead, Severity::Note,
                           "there is no Vantrel.cfg, so the plug-in uses its defaults", {right}));
    }
    else if (IsSameFile(*question.checkedFile, right))
    {
        findings.push_back(InstallFinding(
            Topic::SettingsFile, FindingKind::SettingsFileRead, Severity::Ok,
            "this is the file the plug-in reads" + ComesFrom(question.place, right)));
    }
    else
    {
        std::vector<FixLine> fix = {"make your changes in that file instead"};
        if (!rightThere)
        {
            fix = {"move this file into that file's folder"};
            // SameName ignores case, so a file differing from the right name only in capitals
            // needs moving but no renaming.
            if (!SameName(*question.checkedFile, NameOf(right)))
            {
                fix.emplace_back("and rename it to " + NameOf(right));
            }
        }
        findings.push_back(
            InstallFinding(Topic::SettingsFile, FindingKind::AnotherFileRead, Severity::Fails,
                           rightThere ? "the plug-in does not read this file; it reads"
                                      : "the plug-in does not read this file; it reads (missing)",
                           {*question.checkedFile, right}, fix));
    }
    // Once one file is offered the place of the missing one, the others
    // would land on it: they are only to be copied from.
    bool placeTaken = rightThere;
    for (Finding& alike : FindLookAlikes(question.place, question.program))
    {
        // The checked file already has its finding above. front() needs each look-alike to carry
        // at least one path.
        if (question.checkedFile && IsSameFile(alike.paths.front(), *question.checkedFile))
        {
            continue;
        }
        alike.topic = Topic::SettingsFile;
        alike.kind = FindingKind::LookAlikeFile;
        alike.headline = "a file that looks meant for the plug-in, which it never reads:";
        // With no file checked, the right one missing and two look-alikes found, the first keeps
        // the fix it came with and the second is told to be copied from and deleted.
        if (placeTaken)
        {
            alike.fix = {"copy what you want from it into Vantrel.cfg, then delete it"};
        }
        placeTaken = true;
        findings.push_back(std::move(alike));
    }
}
