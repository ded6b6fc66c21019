#include "checker/install/InstallSteps.h"
#include "checker/install/MergedData.h"
#include "checker/system/FilePath.h"

#include <algorithm>

namespace fs = std::filesystem;

// MO2 shows the plug-in its mod only while the mod is ticked, and of the
// Vantrel.cfg files of all its mods only the one that wins: the others are
// never read, which is right where the player keeps settings in a mod of
// their own after Vantrel.
void CheckModOrganizer(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const InstallPlace& place = facts.question.place;
    if (!place.modFolder || !place.instance)
    {
        return;
    }
    const ModOrganizerInstance& instance = *place.instance;
    const std::string ours = NameOf(*place.modFolder);
    const bool active = std::find(instance.activeMods.begin(), instance.activeMods.end(), ours) !=
                        instance.activeMods.end();
    if (instance.hasModList && !active)
    {
        findings.push_back(InstallFinding(Topic::ModOrganizer, FindingKind::ModNotActive,
                                          Severity::Fails,
                                          "the mod \"" + ours + "\" is not active in MO2's profile",
                                          {}, {"tick it in MO2's list of mods"}));
    }
    std::vector<fs::path> hidden;
    for (const MergedFile& file : HiddenPluginFiles(place, NameOf(SettingsFileOf(place))))
    {
        hidden.push_back(file.file);
    }
    if (!hidden.empty())
    {
        findings.push_back(InstallFinding(
            Topic::ModOrganizer, FindingKind::OtherModsSettings, Severity::Note,
            "MO2 hides these Vantrel.cfg files behind the one the plug-in reads:", hidden));
    }
}
