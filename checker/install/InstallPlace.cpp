#include "checker/install/InstallPlace.h"

#include "checker/install/PluginFile.h"
#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"
#include "settings/SettingsPath.h"

namespace fs = std::filesystem;

namespace
{

// SKSE\Plugins below folder, where the archive's files sit at a mod's top.
fs::path PluginsBelowModTop(const fs::path& folder)
{
    return (folder / "SKSE" / "Plugins").make_preferred();
}

bool HoldsThePlugin(const fs::path& modTop)
{
    return IsFile(PluginsBelowModTop(modTop) / pluginFileName);
}

InstallPlace GamePlace(const fs::path& game)
{
    return {game, (game / PathFromUtf8(glideSettingsPath)).make_preferred().parent_path(), {}, {}};
}

InstallPlace ModPlace(const fs::path& mod, std::optional<ModOrganizerInstance> instance)
{
    InstallPlace place;
    place.modFolder = mod;
    place.pluginsFolder = PluginsBelowModTop(mod);
    if (instance && instance->gameFolder)
    {
        place.gameFolder = *instance->gameFolder;
    }
    place.instance = std::move(instance);
    return place;
}

// The mod of the instance that holds the plug-in: of several, the one that
// wins in the profile's order.
std::optional<InstallPlace> PlaceInInstance(const ModOrganizerInstance& instance)
{
    for (const std::string& name : instance.activeMods)
    {
        const fs::path mod = instance.modsFolder / PathFromUtf8(name);
        if (HoldsThePlugin(mod))
        {
            return ModPlace(mod, instance);
        }
    }
    for (const fs::path& mod : EntriesOf(instance.modsFolder))
    {
        if (HoldsThePlugin(mod))
        {
            return ModPlace(mod, instance);
        }
    }
    return std::nullopt;
}

// The folder right below top on the way up from from, or top itself when
// from is top; nothing when from is not inside top.
std::optional<fs::path> StepBelow(const fs::path& top, const fs::path& from)
{
    fs::path below = from;
    for (fs::path folder = from; !folder.empty(); folder = folder.parent_path())
    {
        if (IsSameFile(folder, top))
        {
            return below;
        }
        below = folder;
        if (folder == folder.parent_path())
        {
            break;
        }
    }
    return std::nullopt;
}

// A global instance keeps its ModOrganizer.ini apart from its mods, so from
// a mod no folder above leads to it: each instance's own folders are asked
// whether they hold from.
std::optional<InstallPlace> PlaceOfGlobalInstance(const fs::path& from,
                                                  const fs::path& localAppData)
{
    for (const fs::path& folder : GlobalInstanceFolders(localAppData))
    {
        ModOrganizerInstance instance = ReadModOrganizerInstance(folder);
        const std::optional<fs::path> mod = StepBelow(instance.modsFolder, from);
        if (mod && !IsSameFile(*mod, instance.modsFolder) && HoldsThePlugin(*mod))
        {
            return ModPlace(*mod, std::move(instance));
        }
        if (mod || StepBelow(instance.folder, from) || StepBelow(instance.baseFolder, from))
        {
            return PlaceInInstance(instance);
        }
    }
    return std::nullopt;
}

} // namespace

bool IsGameFolder(const fs::path& folder)
{
    return IsFolder(folder / "Data") &&
           (IsFile(folder / "TESV.exe") || IsFile(folder / "SkyrimSE.exe"));
}

std::optional<InstallPlace> FindInstallPlace(const fs::path& from,
                                             const std::optional<fs::path>& localAppData)
{
    std::optional<fs::path> mod;
    for (fs::path folder = from; !folder.empty(); folder = folder.parent_path())
    {
        if (IsGameFolder(folder))
        {
            // A folder with the plug-in inside a game is a misplaced copy,
            // as the archive unpacked by "Extract All", never a mod.
            return GamePlace(folder);
        }
        if (!mod && HoldsThePlugin(folder) && LowerAscii(Utf8Of(folder.filename())) != "data")
        {
            mod = folder;
        }
        if (IsFile(folder / "ModOrganizer.ini"))
        {
            ModOrganizerInstance instance = ReadModOrganizerInstance(folder);
            return mod ? ModPlace(*mod, std::move(instance)) : PlaceInInstance(instance);
        }
        if (folder == folder.parent_path())
        {
            break;
        }
    }
    if (localAppData)
    {
        if (std::optional<InstallPlace> place = PlaceOfGlobalInstance(from, *localAppData))
        {
            return place;
        }
    }
    if (mod)
    {
        return ModPlace(*mod, std::nullopt);
    }
    return std::nullopt;
}

std::vector<fs::path> UnpackedFoldersIn(const fs::path& folder)
{
    std::vector<fs::path> folders;
    for (const fs::path& entry : EntriesOf(folder))
    {
        const std::string name = LowerAscii(Utf8Of(entry.filename()));
        if (IsFolder(entry) && name != "skse" && name != "data")
        {
            folders.push_back(entry);
        }
    }
    return folders;
}
