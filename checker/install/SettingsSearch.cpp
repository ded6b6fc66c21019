#include "checker/install/SettingsSearch.h"

#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"
#include "settings/SettingsPath.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Data/SKSE/Plugins/Vantrel.cfg below a game's folder.
fs::path SettingsFileBelow(const fs::path& folder)
{
    return (folder / PathFromUtf8(glideSettingsPath)).make_preferred();
}

fs::path PluginsFolderBelow(const fs::path& folder)
{
    return SettingsFileBelow(folder).parent_path();
}

std::string SettingsFileName()
{
    return Utf8Of(PathFromUtf8(glideSettingsPath).filename());
}

// "Vantrel.cfg.txt", "vantrel.CFG", "Vantrel.ini": a file with the stem of
// wanted and an extension a text editor or a settings file may have. Never
// the plug-in's Vantrel.dll, which a player must not rename.
bool MayBeTheSettingsFile(const fs::path& entry, const std::string& wanted = SettingsFileName())
{
    constexpr std::array<std::string_view, 6> extensions = {".cfg",  ".txt", ".ini",
                                                            ".conf", ".cnf", ".config"};
    const std::string name = LowerAscii(Utf8Of(entry.filename()));
    const std::size_t dot = name.find('.');
    return dot != std::string::npos &&
           name.substr(0, dot) == LowerAscii(wanted.substr(0, wanted.find('.'))) &&
           std::find(extensions.begin(), extensions.end(), name.substr(name.rfind('.'))) !=
               extensions.end() &&
           IsFile(entry);
}

// The steps, a line each, that make file the settings file named wanted:
// move, to bring it to where the plug-in reads it (none when it is there),
// then a rename when its name is another.
std::vector<std::string> FixFor(const fs::path& file, const std::vector<std::string>& move,
                                const std::string& wanted = SettingsFileName())
{
    const std::string name = Utf8Of(file.filename());
    if (name == wanted)
    {
        return move;
    }
    std::string rename = "rename it to " + wanted;
    if (name.size() > wanted.size() && LowerAscii(name).starts_with(LowerAscii(wanted) + "."))
    {
        rename += " (Windows may hide the \"" + name.substr(wanted.size()) + "\" at its end)";
    }
    if (move.empty())
    {
        return {rename};
    }
    std::vector<std::string> steps = move;
    steps.push_back("and " + rename);
    return steps;
}

std::vector<std::string> MoveInto(const fs::path& plugins)
{
    return {"move it into", Utf8Of(plugins)};
}

struct Search
{
    std::set<fs::path> seenFolders;
    std::vector<MisplacedFile> found;

    // The files in folder that may be the settings file, each with move and
    // its rename; a folder reached in several ways is looked in once.
    void Look(const fs::path& folder, const std::vector<std::string>& move)
    {
        std::error_code ec;
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        if (!seenFolders.insert(ec ? folder : canonical).second)
        {
            return;
        }
        for (const fs::path& file : EntriesOf(folder))
        {
            if (MayBeTheSettingsFile(file))
            {
                found.push_back({file, FixFor(file, move)});
            }
        }
    }

    // A mod's top holds what the game's Data does.
    void LookAroundMod(const fs::path& mod)
    {
        const fs::path plugins = mod / "SKSE" / "Plugins";
        const std::vector<std::string> move = MoveInto(fs::path(plugins).make_preferred());
        Look(plugins, {});
        for (const fs::path& folder : {mod, mod / "SKSE"})
        {
            Look(folder, move);
        }
        for (const fs::path& folder : EntriesOf(mod))
        {
            const std::string name = LowerAscii(Utf8Of(folder.filename()));
            if (IsFolder(folder) && name != "skse")
            {
                Look(folder / "SKSE" / "Plugins", move);
            }
        }
    }

    // base is a folder that should hold Data/SKSE/Plugins/Vantrel.cfg.
    void LookAround(const fs::path& base)
    {
        const fs::path data = base / "Data";
        Look(PluginsFolderBelow(base), {});
        for (const fs::path& folder : {base, data, data / "SKSE", base / "SKSE" / "Plugins"})
        {
            Look(folder, MoveInto(PluginsFolderBelow(base)));
        }
        for (const fs::path& into : {data, base})
        {
            for (const fs::path& folder : UnpackedFoldersIn(into))
            {
                Look(folder / "SKSE" / "Plugins",
                     {"move the SKSE folder of " + Utf8Of(folder.filename()) +
                      " into Data, the plug-in's .dll with it"});
            }
        }
    }
};

} // namespace

SettingsLookup LookUpSettings(const StartingFolders& start)
{
    SettingsLookup lookup;
    lookup.file = SettingsFileBelow(start.current);
    lookup.found = IsFile(lookup.file);
    return lookup;
}

std::vector<MisplacedFile> FindMisplacedFiles(const StartingFolders& start)
{
    Search search;
    search.LookAround(start.current);
    if (start.program)
    {
        search.Look(*start.program, MoveInto(PluginsFolderBelow(start.current)));
    }
    return search.found;
}

std::vector<MisplacedFile> FindNearNames(const fs::path& file)
{
    const std::string wanted = Utf8Of(file.filename());
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::vector<MisplacedFile> found;
    for (const fs::path& candidate : EntriesOf(folder))
    {
        if (!MayBeTheSettingsFile(candidate, wanted) || Utf8Of(candidate.filename()) == wanted)
        {
            continue;
        }
        // A name mistyped on the command line is no reason to rename the
        // file the plug-in reads.
        found.push_back(
            {candidate,
             LowerAscii(Utf8Of(candidate.filename())) == LowerAscii(SettingsFileName())
                 ? std::vector<std::string>{"the plug-in reads a file of this name: check it"}
                 : FixFor(candidate, {}, wanted)});
    }
    return found;
}

std::vector<MisplacedFile> FindLookAlikes(const InstallPlace& place,
                                          const std::optional<fs::path>& program)
{
    Search search;
    if (place.modFolder)
    {
        search.LookAroundMod(*place.modFolder);
    }
    else
    {
        search.LookAround(place.gameFolder);
    }
    if (program)
    {
        search.Look(*program, MoveInto(place.pluginsFolder));
    }
    const fs::path right = place.pluginsFolder / SettingsFileName();
    std::vector<MisplacedFile> found;
    for (MisplacedFile& file : search.found)
    {
        if (!IsSameFile(file.file, right))
        {
            found.push_back(std::move(file));
        }
    }
    return found;
}
