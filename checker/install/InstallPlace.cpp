#include "checker/install/InstallPlace.h"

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
    return IsFile(PluginsBelowModTop(modTop) / "Vantrel.dll");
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

} // namespace

bool IsGameFolder(const fs::path& folder)
{
    return IsFolder(folder / "Data") &&
           (IsFile(folder / "TESV.exe") || IsFile(folder / "SkyrimSE.exe"));
}

std::optional<InstallPlace> FindInstallPlace(const fs::path& from)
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
