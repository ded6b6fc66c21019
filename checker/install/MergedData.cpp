/*
 * Works out which files a program sees in Data\SKSE\Plugins when Mod Organizer 2 lays mods over
 * the game. LayersOf lists the folders from the lowest priority up, FilesByName gathers their
 * files under upper-case names in that same order, and the two public functions split each list:
 * its last file wins, the others are hidden. Both read the disk afresh at each call.
 */
#include "checker/install/MergedData.h"

#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace
{

// Changes ASCII letters only; the bytes of other letters in UTF-8 lie outside a to z and stay
// whole.
std::string UpperCase(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return name;
}

struct Layer
{
    fs::path plugins;
    std::string source;
};

// The folders that make up the merged one, from the lowest priority up.
std::vector<Layer> LayersOf(const InstallPlace& place)
{
    if (!place.modFolder || !place.instance)
    {
        return {{place.pluginsFolder, ""}};
    }
    const ModOrganizerInstance& instance = *place.instance;
    const std::string ours = Utf8Of(place.modFolder->filename());
    std::vector<Layer> layers;
    if (!place.gameFolder.empty())
    {
        layers.push_back({place.gameFolder / "Data" / "SKSE" / "Plugins", ""});
    }
    bool oursListed = false;
    // Walked from the back, so the first mod of activeMods is pushed last and wins over the other
    // listed ones.
    for (auto mod = instance.activeMods.rbegin(); mod != instance.activeMods.rend(); ++mod)
    {
        oursListed = oursListed || *mod == ours;
        layers.push_back({*mod == ours
                              ? place.pluginsFolder
                              : instance.modsFolder / PathFromUtf8(*mod) / "SKSE" / "Plugins",
                          *mod});
    }
    if (!oursListed)
    {
        // Not ticked, or no profile: as it will be once it is.
        layers.push_back({place.pluginsFolder, ours});
    }
    layers.push_back({instance.overwriteFolder / "SKSE" / "Plugins", "Overwrite"});
    return layers;
}

// Every file of every layer, by its name in upper case, lowest first.
std::map<std::string, std::vector<MergedFile>> FilesByName(const InstallPlace& place)
{
    std::map<std::string, std::vector<MergedFile>> byName;
    for (const Layer& layer : LayersOf(place))
    {
        for (fs::path& entry : EntriesOf(layer.plugins))
        {
            if (IsFile(entry))
            {
                // The key is taken from entry before entry is moved from: since C++17 the object
                // of a call is evaluated before its arguments.
                byName[UpperCase(Utf8Of(entry.filename()))].push_back(
                    {std::move(entry.make_preferred()), layer.source});
            }
        }
    }
    return byName;
}

} // namespace

std::vector<MergedFile> MergedPluginFiles(const InstallPlace& place)
{
    std::vector<MergedFile> merged;
    for (auto& [name, files] : FilesByName(place))
    {
        // No list is empty, as a name enters the map only together with a file, so back() is
        // valid.
        merged.push_back(std::move(files.back()));
    }
    return merged;
}

std::vector<MergedFile> HiddenPluginFiles(const InstallPlace& place, const std::string& name)
{
    std::map<std::string, std::vector<MergedFile>> byName = FilesByName(place);
    const auto found = byName.find(UpperCase(name));
    if (found == byName.end())
    {
        return {};
    }
    // Starting one past rbegin() leaves out the winner: game, mod, Overwrite gives mod, game, and
    // a single file gives an empty list.
    std::vector<MergedFile> hidden(found->second.rbegin() + 1, found->second.rend());
    return hidden;
}
