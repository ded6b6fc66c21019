#include "checker/install/InstallSteps.h"
#include "checker/system/FilePath.h"

#include <algorithm>

namespace fs = std::filesystem;

// The Vantrel.cfg the plug-in reads under MO2 is the one of the mod latest in
// its order, or the Overwrite folder's, which comes after every mod.
void CheckModOrganizer(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const InstallPlace& place = facts.question.place;
    if (!place.modFolder || !place.instance)
    {
        return;
    }
    const ModOrganizerInstance& instance = *place.instance;
    const std::string ours = NameOf(*place.modFolder);
    const auto settingsIn = [](const fs::path& top)
    { return (top / "SKSE" / "Plugins" / "Vantrel.cfg").make_preferred(); };
    const bool active = std::find(instance.activeMods.begin(), instance.activeMods.end(), ours) !=
                        instance.activeMods.end();
    if (instance.hasModList && !active)
    {
        findings.push_back(InstallFinding(Topic::ModOrganizer, FindingKind::ModNotActive,
                                          Severity::Fails,
                                          "the mod \"" + ours + "\" is not active in MO2's profile",
                                          {}, {"tick it in MO2's list of mods"}));
    }
    std::vector<fs::path> others;
    std::optional<fs::path> winner;
    if (IsFile(settingsIn(instance.overwriteFolder)))
    {
        winner = settingsIn(instance.overwriteFolder);
        others.push_back(*winner);
    }
    for (const std::string& mod : instance.activeMods)
    {
        const fs::path file = settingsIn(instance.modsFolder / PathFromUtf8(mod));
        if (mod == ours)
        {
            winner = winner.value_or(file);
        }
        else if (IsFile(file))
        {
            winner = winner.value_or(file);
            others.push_back(file);
        }
    }
    if (others.empty())
    {
        return;
    }
    if (winner && !IsSameFile(*winner, settingsIn(*place.modFolder)))
    {
        findings.push_back(
            InstallFinding(Topic::ModOrganizer, FindingKind::AnotherFileRead, Severity::Fails,
                           "MO2 hands the plug-in another Vantrel.cfg, the first of these:", others,
                           {"make your changes there, or delete the ones you do not want"}));
        return;
    }
    findings.push_back(
        InstallFinding(Topic::ModOrganizer, FindingKind::OtherModsSettings, Severity::Note,
                       "other mods hold a Vantrel.cfg too; this mod's wins over them:", others));
}
