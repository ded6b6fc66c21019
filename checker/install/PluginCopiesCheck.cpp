#include "checker/install/InstallSteps.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace fs = std::filesystem;

namespace
{

// Of several copies, the one to keep: the highest version, then the one
// changed last, then the one named Vantrel.dll.
const PluginCopy& NewestOf(const std::vector<PluginCopy>& copies)
{
    const auto age = [](const PluginCopy& copy)
    {
        return std::tuple{copy.facts.version && copy.facts.version->fileVersion
                              ? *copy.facts.version->fileVersion
                              : std::array<std::uint16_t, 4>{},
                          copy.changed.value_or(0), SameName(copy.file, pluginFileName)};
    };
    return *std::max_element(copies.begin(), copies.end(),
                             [&](const PluginCopy& a, const PluginCopy& b)
                             { return age(a) < age(b); });
}

Finding CopiesFinding(Severity severity, std::string headline, std::vector<fs::path> paths = {},
                      std::vector<FixLine> fix = {})
{
    return InstallFinding(Topic::Plugin, FindingKind::PluginCopies, severity, std::move(headline),
                          std::move(paths), std::move(fix));
}

// Under MO2 another mod's Vantrel.dll that wins over this mod's is the one
// SKSE loads: a different build from the one installed here. Whether one
// does.
bool CheckWinningMod(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const InstallPlace& place = facts.question.place;
    if (!place.modFolder)
    {
        return false;
    }
    bool another = false;
    const fs::path ours = (place.pluginsFolder / pluginFileName).make_preferred();
    for (const PluginCopy& copy : facts.copies)
    {
        if (!SameName(copy.file, pluginFileName) || copy.source == NameOf(*place.modFolder) ||
            !IsFile(ours) ||
            ReadFileBytes(copy.file, maxProgramFileBytes).bytes ==
                ReadFileBytes(ours, maxProgramFileBytes).bytes)
        {
            continue;
        }
        findings.push_back(CopiesFinding(
            Severity::Fails,
            "SKSE loads the Vantrel.dll of " +
                (copy.source.empty() ? std::string("the game's own Data")
                                     : "the mod \"" + copy.source + "\"") +
                ", not this mod's:",
            {copy.file}, {"delete it, or put this mod after it in MO2's list of mods"}));
        another = true;
    }
    return another;
}

} // namespace

void CheckPluginCopies(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const InstallPlace& place = facts.question.place;
    const bool anotherModWins = CheckWinningMod(facts, findings);
    // SKSE loads whatever DLL is there; only one that is really the plug-in
    // glides.
    std::vector<PluginCopy> copies;
    for (const PluginCopy& copy : facts.copies)
    {
        if (copy.kind == PluginFileKind::ThePlugin)
        {
            copies.push_back(copy);
            continue;
        }
        findings.push_back(CopiesFinding(
            Severity::Fails,
            NameOf(copy.file) + (copy.kind == PluginFileKind::ThePluginFor64Bit
                                     ? " is built for the 64-bit Skyrim Special Edition"
                                     : " is damaged, or not the plug-in"),
            {copy.file},
            {SameName(copy.file, pluginFileName) ? ReplaceDll() : std::string("delete it")}));
    }
    if (copies.empty())
    {
        if (facts.copies.empty())
        {
            // A stray copy has its own finding, with the move that fixes this.
            findings.push_back(CopiesFinding(
                Severity::Fails,
                "there is no Vantrel.dll where SKSE loads plug-ins:", {place.pluginsFolder},
                facts.strays.empty() ? std::vector<FixLine>{PutDll()} : std::vector<FixLine>{}));
        }
        return;
    }
    if (copies.size() == 1)
    {
        if (anotherModWins)
        {
            return;
        }
        findings.push_back(
            SameName(copies.front().file, pluginFileName)
                ? CopiesFinding(Severity::Ok, "Vantrel.dll is where SKSE loads it")
                : CopiesFinding(Severity::Note,
                                "the plug-in has another name: an update would add a second copy",
                                {copies.front().file}, {"rename it to Vantrel.dll"}));
        return;
    }
    std::vector<fs::path> files;
    std::string unmarked;
    for (const PluginCopy& copy : copies)
    {
        files.push_back(copy.file);
        if (!copy.facts.holdsProcessMark)
        {
            unmarked += (unmarked.empty() ? "" : ", ") + NameOf(copy.file);
        }
    }
    const PluginCopy& keep = NewestOf(copies);
    std::vector<FixLine> fix;
    for (const PluginCopy& copy : copies)
    {
        if (copy.file != keep.file)
        {
            fix.emplace_back("delete " + NameOf(copy.file));
        }
    }
    if (!SameName(keep.file, pluginFileName))
    {
        // The copy named Vantrel.dll, if any, is deleted first: nothing is
        // renamed over a file.
        fix.emplace_back("then rename " + NameOf(keep.file) + " to Vantrel.dll");
    }
    // Every copy of a build that marks the game stands aside for the first;
    // one of an older build patches the game again on top of it.
    Finding finding =
        CopiesFinding(unmarked.empty() ? Severity::Note : Severity::Fails,
                      std::to_string(copies.size()) +
                          " copies of Vantrel: SKSE loads the first, the rest stand aside:",
                      files, fix);
    if (!unmarked.empty())
    {
        finding.headline = std::to_string(copies.size()) +
                           " copies of Vantrel, and an older build among them glides again:";
        finding.detail = unmarked + " is of a build from before copies stood aside: both would "
                                    "apply each glide step, one on top of the other";
    }
    findings.push_back(std::move(finding));
}

void CheckStrayPlugins(const InstallFacts& facts, std::vector<Finding>& findings)
{
    // The first stray moves in when there is no copy where it belongs; any
    // other would then land on it, so it goes.
    bool placeTaken = !facts.copies.empty();
    for (const fs::path& stray : facts.strays)
    {
        std::vector<FixLine> fix = {"delete it: SKSE loads the one in"};
        if (!placeTaken)
        {
            // Its settings file goes with it, unless one is there already.
            fix = {IsFile(SettingsFileOf(facts.question.place))
                       ? "move it into"
                       : "move it, and Vantrel.cfg if it is beside it, into"};
            placeTaken = true;
        }
        fix.emplace_back(facts.question.place.pluginsFolder);
        findings.push_back(InstallFinding(Topic::Plugin, FindingKind::StrayPlugin, Severity::Fails,
                                          "a Vantrel.dll where SKSE never looks:", {stray}, fix));
    }
}
