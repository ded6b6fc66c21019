/*
 * Finds the settings file the plug-in would read and, failing that, files that were probably meant
 * to be it, each with advice on how to put it right. LookUpSettings tries the current folder first
 * and then the game folder found by walking up from the program's folder. FindMisplacedFiles
 * builds on that result and searches the usual wrong places through a Search, which remembers the
 * folders it has seen. FindNearNames is the narrower search, for names close to a given file in
 * that file's own folder.
 */
#include "tools/vantrel-cfg/SettingsSearch.h"

#include "settings/GlideSettings.h"
#include "tools/vantrel-cfg/FilePath.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Data/SKSE/Plugins and Vantrel.cfg, from the one path the plug-in reads.
fs::path PluginsFolderBelow(const fs::path& folder)
{
    return (folder / PathFromUtf8(glideSettingsPath).parent_path()).make_preferred();
}

std::string SettingsFileName()
{
    return Utf8Of(PathFromUtf8(glideSettingsPath).filename());
}

// Changes ASCII letters only, so the other bytes of a UTF-8 name stay intact and the length is
// kept, which RenameFix relies on.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return text;
}

// "Vantrel.cfg.txt", "vantrel.CFG", "Vantrel.ini": the settings file's stem
// with an extension a text editor or a settings file may have. Never the
// plug-in's Vantrel.dll, which a player must not rename.
bool MayBeTheSettingsFile(const std::string& name, const std::string& wanted)
{
    const std::string lower = Lower(name);
    const std::string lowerWanted = Lower(wanted);
    // The stem ends at the first dot, while the extension below starts at the last one.
    // "Vantrel.cfg.txt" thus gives "vantrel" and ".txt" and passes; a bare "Vantrel" has the stem
    // but no dot and is turned down.
    const std::string stem = lowerWanted.substr(0, lowerWanted.find('.'));
    if (lower.substr(0, lower.find('.')) != stem || lower.find('.') == std::string::npos)
    {
        return false;
    }
    constexpr std::array<std::string_view, 6> extensions = {".cfg",  ".txt", ".ini",
                                                            ".conf", ".cnf", ".config"};
    const std::string extension = lower.substr(lower.rfind('.'));
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The entries of folder that pass keep, sorted by name.
template <typename Keep> std::vector<fs::path> EntriesOf(const fs::path& folder, Keep keep)
{
    std::vector<fs::path> entries;
    std::error_code ec;
    // A folder that is missing or cannot be read gives an empty list, and an error partway ends
    // the loop with the entries gathered so far; neither throws.
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
    {
        if (keep(entry->path()))
        {
            entries.push_back(entry->path());
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The files in folder that may be the settings file named wanted.
std::vector<fs::path> SettingsLikeFiles(const fs::path& folder,
                                        const std::string& wanted = SettingsFileName())
{
    return EntriesOf(
        folder, [&wanted](const fs::path& entry)
        { return IsFile(entry) && MayBeTheSettingsFile(Utf8Of(entry.filename()), wanted); });
}

std::string RenameFix(const fs::path& file, const std::string& wanted = SettingsFileName())
{
    const std::string name = Utf8Of(file.filename());
    std::string fix = "rename it to " + wanted;
    // The hint is for a name that is the wanted one plus a further extension: "Vantrel.cfg.txt"
    // gives ".txt". The cut is made in the name as written, so its own capitals are shown.
    if (name.size() > wanted.size() && Lower(name).starts_with(Lower(wanted) + "."))
    {
        fix += " (Windows may hide the \"" + name.substr(wanted.size()) + "\" at its end)";
    }
    return fix;
}

// What to do with a file that may be the settings file, when the plug-in
// reads target/Vantrel.cfg.
std::string MoveFix(const fs::path& file, const fs::path& target)
{
    std::string fix = "move it into " + Utf8Of(target);
    if (Utf8Of(file.filename()) != SettingsFileName())
    {
        fix += "\nand " + RenameFix(file);
    }
    return fix;
}

// One search across several starting points. A folder is looked in once, so the first Look to
// reach it decides the advice for its files, and the order of the calls matters.
struct Search
{
    std::vector<fs::path> seenFolders;
    std::vector<MisplacedFile> found;

    // Looks in folder once, however many ways it is reached.
    bool FirstVisit(const fs::path& folder)
    {
        std::error_code ec;
        // Resolves links and dots even where the end of the path does not exist, so different
        // spellings of a folder give one key. On an error the path as given has to do.
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        const fs::path key = ec ? folder : canonical;
        if (std::find(seenFolders.begin(), seenFolders.end(), key) != seenFolders.end())
        {
            return false;
        }
        seenFolders.push_back(key);
        return IsFolder(folder);
    }

    template <typename FixFor> void Look(const fs::path& folder, FixFor fixFor)
    {
        if (!FirstVisit(folder))
        {
            return;
        }
        for (const fs::path& file : SettingsLikeFiles(folder))
        {
            found.push_back({file, fixFor(file)});
        }
    }

    // base is a folder that should hold Data/SKSE/Plugins/Vantrel.cfg.
    void LookAround(const fs::path& base)
    {
        const fs::path data = base / "Data";
        const fs::path plugins = PluginsFolderBelow(base);
        // Comes first because files here are in the right folder and need only a new name; a later
        // visit with other advice is then skipped.
        Look(plugins, [](const fs::path& file) { return RenameFix(file); });
        const auto moveIntoPlugins = [&plugins](const fs::path& file)
        { return MoveFix(file, plugins); };
        const std::array<fs::path, 4> wrongFolders = {base, data, data / "SKSE",
                                                      base / "SKSE" / "Plugins"};
        for (const fs::path& folder : wrongFolders)
        {
            Look(folder, moveIntoPlugins);
        }
        // Explorer's "Extract All" unpacks the archive into a folder of its
        // own, so its SKSE folder lands one level too deep.
        for (const fs::path& into : std::array<fs::path, 2>{data, base})
        {
            for (const fs::path& folder : EntriesOf(into, IsFolder))
            {
                const std::string name = Lower(Utf8Of(folder.filename()));
                // These belong to the normal folder layout and are not taken for a folder an
                // archive was unpacked into. Under base, the Data folder's own SKSE/Plugins has
                // already been looked in as plugins.
                if (name == "skse" || name == "data")
                {
                    continue;
                }
                const auto moveSkseFolder = [&folder, &data](const fs::path& file)
                {
                    // The advice is to move the whole folder, not just the settings file, since
                    // the .dll was unpacked beside it. For Data/MyMod/SKSE/Plugins/Vantrel.cfg it
                    // reads "move the SKSE folder of MyMod into Data".
                    std::string fix = "move the SKSE folder of " + Utf8Of(folder.filename()) +
                                      " into " + Utf8Of(data.filename()) +
                                      ", the plug-in's .dll with it";
                    if (Utf8Of(file.filename()) != SettingsFileName())
                    {
                        fix += "\nand " + RenameFix(file);
                    }
                    return fix;
                };
                Look(folder / "SKSE" / "Plugins", moveSkseFolder);
            }
        }
    }
};

} // namespace

// Walks up from folder, itself included, and returns the nearest one with both a Data folder and
// TESV.exe; Data alone is not enough.
std::optional<fs::path> FindGameFolder(const fs::path& folder)
{
    for (fs::path candidate = folder; !candidate.empty(); candidate = candidate.parent_path())
    {
        if (IsFolder(candidate / "Data") && IsFile(candidate / "TESV.exe"))
        {
            return candidate;
        }
        // A root folder is its own parent, so without this the loop would never end there. A
        // relative path runs out to an empty one instead.
        if (candidate == candidate.parent_path())
        {
            break;
        }
    }
    return std::nullopt;
}

SettingsLookup LookUpSettings(const StartingFolders& start)
{
    SettingsLookup lookup;
    const fs::path fileName = PathFromUtf8(SettingsFileName());
    const fs::path here = PluginsFolderBelow(start.current);
    lookup.foldersLookedIn.push_back(here);
    // Set before anything is known to exist: when neither place has the file, lookup.file still
    // names the one below the current folder.
    lookup.file = here / fileName;
    lookup.found = IsFile(lookup.file);
    if (start.program)
    {
        // Looked up even when the file is already found, so that callers get the game folder
        // either way.
        lookup.gameFolder = FindGameFolder(*start.program);
    }
    if (lookup.found || !lookup.gameFolder)
    {
        return lookup;
    }
    const fs::path game = PluginsFolderBelow(*lookup.gameFolder);
    std::error_code ec;
    // Avoids looking in the same folder twice when the tool is run from the game folder. If the
    // comparison fails, as with a missing folder, it gives false and the game's folder is tried as
    // well.
    if (fs::equivalent(game, here, ec))
    {
        return lookup;
    }
    lookup.foldersLookedIn.push_back(game);
    if (IsFile(game / fileName))
    {
        lookup.file = game / fileName;
        lookup.found = true;
    }
    return lookup;
}

std::vector<MisplacedFile> FindMisplacedFiles(const StartingFolders& start,
                                              const SettingsLookup& lookup)
{
    Search search;
    // The current folder is where the plug-in reads from; seen from inside
    // the game's folders, though, the game's folder is where the file belongs.
    if (IsFolder(start.current / "Data") || !lookup.gameFolder)
    {
        search.LookAround(start.current);
    }
    if (lookup.gameFolder)
    {
        search.LookAround(*lookup.gameFolder);
    }
    if (start.program)
    {
        // Files beside the program are to go to the game's plugins folder, or to the one below the
        // current folder if no game was found. This look comes last, so a program folder already
        // searched keeps its earlier advice.
        const fs::path target = PluginsFolderBelow(lookup.gameFolder.value_or(start.current));
        search.Look(*start.program,
                    [&target](const fs::path& file) { return MoveFix(file, target); });
    }
    return search.found;
}

std::vector<MisplacedFile> FindNearNames(const fs::path& file)
{
    const std::string wanted = Utf8Of(file.filename());
    // A bare file name has an empty parent path, which cannot be listed, so the current folder is
    // named outright.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::vector<MisplacedFile> found;
    for (const fs::path& candidate : SettingsLikeFiles(folder, wanted))
    {
        // The match ignores case but this test does not: for "Vantrel.cfg", a file called
        // "vantrel.CFG" is reported and the exact name is left out.
        if (Utf8Of(candidate.filename()) != wanted)
        {
            found.push_back({candidate, RenameFix(candidate, wanted)});
        }
    }
    return found;
}
