#include "checker/install/MisplacedFiles.h"

#include "checker/install/PluginFile.h"
#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"
#include "settings/SettingsPath.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// How a settings file found in a place gets to where the plug-in reads it.
enum class Move
{
    IntoPlugins,       // moved into the plug-in's folder
    SkseFolderIntoData // the whole SKSE folder moved, the DLL with it
};

// A place players leave the plug-in's files, below the game's folder or the
// mod's top; unpacked: in each folder that Explorer's "Extract All" made
// there, whose SKSE\Plugins then lies one level too deep.
struct MisplacePlace
{
    std::string_view below; // "" for the folder itself
    bool unpacked;
    bool dll;      // the plug-in's DLL is looked for here
    bool settings; // and its settings file
    Move move;
};

// In the order they are reported.
constexpr MisplacePlace gamePlaces[] = {
    {"", false, false, true, Move::IntoPlugins},            // the game's folder
    {"Data", false, false, true, Move::IntoPlugins},        // Data without SKSE
    {"Data/SKSE", false, true, true, Move::IntoPlugins},    // SKSE without Plugins
    {"SKSE/Plugins", false, true, true, Move::IntoPlugins}, // the archive unpacked beside Data
    {"Data", true, true, true, Move::SkseFolderIntoData},
    {"", true, true, true, Move::SkseFolderIntoData},
};

// A mod's top holds what the game's Data does.
constexpr MisplacePlace modPlaces[] = {
    {"", false, false, true, Move::IntoPlugins},                 // the mod's top
    {"SKSE", false, true, true, Move::IntoPlugins},              // SKSE without Plugins
    {"Data/SKSE/Plugins", false, true, true, Move::IntoPlugins}, // a Data folder inside the mod
    {"", true, true, true, Move::IntoPlugins},
};

struct Place
{
    fs::path folder;
    const MisplacePlace* row;
    std::string unpackedName; // the Extract All folder it is in, if any
};

// Every place of the table around top, for a mod or a game, in order.
std::vector<Place> PlacesAround(const fs::path& top, bool mod)
{
    std::vector<Place> places;
    for (const MisplacePlace& row : mod ? std::span<const MisplacePlace>(modPlaces)
                                        : std::span<const MisplacePlace>(gamePlaces))
    {
        fs::path folder = row.below.empty() ? top : top / PathFromUtf8(row.below);
        folder.make_preferred();
        if (!row.unpacked)
        {
            places.push_back({folder, &row, {}});
            continue;
        }
        for (const fs::path& unpacked : UnpackedFoldersIn(folder))
        {
            places.push_back({unpacked / "SKSE" / "Plugins", &row, Utf8Of(unpacked.filename())});
        }
    }
    return places;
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
std::vector<FixLine> FixFor(const fs::path& file, const std::vector<FixLine>& move,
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
    std::vector<FixLine> steps = move;
    steps.emplace_back("and " + rename);
    return steps;
}

std::vector<FixLine> MoveInto(const fs::path& plugins)
{
    return {std::string("move it into"), fs::path(plugins).make_preferred()};
}

Finding MisplacedFile(const fs::path& file, std::vector<FixLine> fix)
{
    return Finding{.topic = Topic::Run,
                   .kind = FindingKind::MisplacedFile,
                   .severity = Severity::Note,
                   .paths = {file},
                   .fix = std::move(fix)};
}

struct Search
{
    std::set<fs::path> seenFolders;
    std::vector<Finding> found;

    // The files in folder that may be the settings file, each with move and
    // its rename; a folder reached in several ways is looked in once.
    void Look(const fs::path& folder, const std::vector<FixLine>& move)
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
                found.push_back(MisplacedFile(file, FixFor(file, move)));
            }
        }
    }

    // The plug-in's folder first, where only the name can be wrong, then
    // every place of the table below top.
    void LookAround(const fs::path& top, const fs::path& plugins, bool mod)
    {
        Look(plugins, {});
        for (const Place& place : PlacesAround(top, mod))
        {
            if (!place.row->settings)
            {
                continue;
            }
            Look(place.folder,
                 place.row->move == Move::IntoPlugins
                     ? MoveInto(plugins)
                     : std::vector<FixLine>{"move the SKSE folder of " + place.unpackedName +
                                            " into Data, the plug-in's .dll with it"});
        }
    }
};

fs::path PluginsFolderBelow(const fs::path& game)
{
    return (game / PathFromUtf8(glideSettingsPath)).make_preferred().parent_path();
}

} // namespace

std::vector<fs::path> FindStrayPlugins(const InstallPlace& place)
{
    std::vector<fs::path> strays;
    for (const Place& misplace :
         PlacesAround(place.modFolder.value_or(place.gameFolder), place.modFolder.has_value()))
    {
        const fs::path file = (misplace.folder / pluginFileName).make_preferred();
        if (misplace.row->dll && IsFile(file))
        {
            strays.push_back(file);
        }
    }
    return strays;
}

std::vector<Finding> FindMisplacedFiles(const fs::path& folder,
                                        const std::optional<fs::path>& program)
{
    Search search;
    search.LookAround(folder, PluginsFolderBelow(folder), false);
    if (program)
    {
        search.Look(*program, MoveInto(PluginsFolderBelow(folder)));
    }
    return search.found;
}

std::vector<Finding> FindNearNames(const fs::path& file)
{
    const std::string wanted = Utf8Of(file.filename());
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::vector<Finding> found;
    for (const fs::path& candidate : EntriesOf(folder))
    {
        if (!MayBeTheSettingsFile(candidate, wanted) || Utf8Of(candidate.filename()) == wanted)
        {
            continue;
        }
        // A name mistyped on the command line is no reason to rename the
        // file the plug-in reads.
        found.push_back(MisplacedFile(
            candidate, LowerAscii(Utf8Of(candidate.filename())) == LowerAscii(SettingsFileName())
                           ? std::vector<FixLine>{"the plug-in reads a file of this name: check it"}
                           : FixFor(candidate, {}, wanted)));
    }
    return found;
}

std::vector<Finding> FindLookAlikes(const InstallPlace& place,
                                    const std::optional<fs::path>& program)
{
    Search search;
    search.LookAround(place.modFolder.value_or(place.gameFolder), place.pluginsFolder,
                      place.modFolder.has_value());
    if (program)
    {
        search.Look(*program, MoveInto(place.pluginsFolder));
    }
    const fs::path right = place.pluginsFolder / SettingsFileName();
    std::erase_if(search.found,
                  [&](const Finding& file) { return IsSameFile(file.paths.front(), right); });
    return search.found;
}
