/*
 * Turns the text of a ModOrganizer.ini and of a profile's modlist.txt into resolved folders and an
 * ordered list of mods. ReadModOrganizerInstance ties the two together: the ini has to be read
 * first, because its profiles folder and profile name say where the list is. The two text readers
 * touch no file themselves, so they work on any text handed to them. GlobalInstanceFolders only
 * finds folders that can then be read as instances.
 */
#include "checker/install/ModOrganizer.h"

#include "checker/install/QtIni.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"

#include <array>

namespace fs = std::filesystem;

namespace
{

// No Windows path is longer than 32767 UTF-16 units; a value that would
// grow past that by %BASE_DIR% names no folder, and is not grown without
// bound.
constexpr std::size_t maxPathLength = 32767;

// MO2 writes its paths with "/", Qt's separator, and players with "\";
// Windows takes either, other systems only "/".
fs::path PathOfIniText(std::string_view text)
{
#ifdef _WIN32
    return PathFromUtf8(text).make_preferred();
#else
    std::string path(text);
    for (char& c : path)
    {
        c = c == '\\' ? '/' : c;
    }
    return PathFromUtf8(path);
#endif
}

// The clean-up is by text alone, without asking the disk: "../mods" from "D:/MO2" becomes
// "D:/mods" whether or not either exists.
fs::path FromIniFolder(const fs::path& path, const fs::path& folder)
{
    return (path.is_relative() ? folder / path : path).lexically_normal();
}

// text with every %BASE_DIR% in it replaced by base. The path is put
// together as one string and made once: libstdc++'s path concatenation
// (+=) has been seen to corrupt the heap on odd pieces.
fs::path WithBaseFolder(std::string_view text, const fs::path& base, const fs::path& folder)
{
    // "%BASE_DIR%/mods" with base "D:/MO2" adds an empty piece, then the base, then "/mods" in the
    // last round, giving "D:/MO2/mods". The search goes on behind each placeholder in text, never
    // in the inserted base, so a base that itself holds "%BASE_DIR%" cannot make it loop.
    constexpr std::string_view placeholder = "%BASE_DIR%";
    fs::path::string_type path;
    for (std::size_t from = 0;;)
    {
        const std::size_t at = text.find(placeholder, from);
        // With no placeholder left, at is npos and the oversized count makes substr take the rest
        // of the text.
        path += PathOfIniText(text.substr(from, at - from)).native();
        if (at == std::string_view::npos)
        {
            break;
        }
        if (path.size() + base.native().size() > maxPathLength)
        {
            return FromIniFolder(PathOfIniText(text), folder);
        }
        path += base.native();
        from = at + placeholder.size();
    }
    return FromIniFolder(fs::path(path), folder);
}

} // namespace

ModOrganizerIni ReadModOrganizerIni(std::string_view ini, const fs::path& folder)
{
    // These values index what IniValues returns for keys, so both lists must stay in the same
    // order.
    enum Key
    {
        GamePath,
        SelectedProfile,
        BaseDirectory,
        ModDirectory,
        OverwriteDirectory,
        ProfilesDirectory,
        DownloadDirectory,
    };
    constexpr std::array<IniKey, 7> keys{{
        {"General", "gamePath"},
        {"General", "selected_profile"},
        {"Settings", "base_directory"},
        {"Settings", "mod_directory"},
        {"Settings", "overwrite_directory"},
        {"Settings", "profiles_directory"},
        {"Settings", "download_directory"},
    }};
    const std::vector<std::optional<std::string>> values = IniValues(ini, keys);
    // The view returned points into values or at a literal default, so it must not outlive this
    // function.
    const auto text = [&](Key key, std::string_view byDefault)
    {
        const std::optional<std::string>& value = values[key];
        return value && !value->empty() ? std::string_view(*value) : byDefault;
    };
    ModOrganizerIni settings;
    if (values[GamePath] && !values[GamePath]->empty())
    {
        settings.gameFolder = FromIniFolder(PathOfIniText(*values[GamePath]), folder);
    }
    settings.profile = text(SelectedProfile, "Default");
    const std::optional<std::string>& base = values[BaseDirectory];
    // base_directory gets no placeholder replaced, as it is what the placeholder stands for.
    settings.baseFolder = base && !base->empty() ? FromIniFolder(PathOfIniText(*base), folder)
                                                 : folder.lexically_normal();
    // Reads settings.baseFolder when called, so that must be set before the first call. A relative
    // result without the placeholder, such as "mods", starts from the ini's folder and not from
    // the base.
    const auto folderOf = [&](Key key, std::string_view byDefault)
    { return WithBaseFolder(text(key, byDefault), settings.baseFolder, folder); };
    settings.modsFolder = folderOf(ModDirectory, "%BASE_DIR%/mods");
    settings.overwriteFolder = folderOf(OverwriteDirectory, "%BASE_DIR%/overwrite");
    settings.profilesFolder = folderOf(ProfilesDirectory, "%BASE_DIR%/profiles");
    settings.downloadsFolder = folderOf(DownloadDirectory, "%BASE_DIR%/downloads");
    return settings;
}

std::vector<ModListEntry> ReadModList(std::string_view list)
{
    // MO2 writes the list without a byte-order mark; an editor may add one.
    if (list.starts_with(utf8ByteOrderMark))
    {
        list.remove_prefix(utf8ByteOrderMark.size());
    }
    std::vector<ModListEntry> entries;
    ForEachTrimmedLine(list,
                       [&](std::string_view line)
                       {
                           if (line.empty() || line.starts_with('#'))
                           {
                               return;
                           }
                           // line[0] can be read because empty lines have returned above.
                           const bool marked = line[0] == '+' || line[0] == '-' || line[0] == '*';
                           // Trimmed again for blanks after the mark: "+ My Mod" gives "My Mod",
                           // and a lone "+" gives no entry.
                           const std::string_view name = Trimmed(line.substr(marked ? 1 : 0));
                           if (!name.empty())
                           {
                               entries.push_back({std::string(name), line[0] != '-'});
                           }
                       });
    return entries;
}

ModOrganizerInstance ReadModOrganizerInstance(const fs::path& folder)
{
    ModOrganizerInstance instance;
    // Assigns only the inherited part, which holds the ini's settings; the instance's own members
    // are filled in below.
    static_cast<ModOrganizerIni&>(instance) = ReadModOrganizerIni(
        ReadFileBytes(folder / "ModOrganizer.ini", maxProgramFileBytes).bytes, folder);
    instance.folder = folder;
    const fs::path list =
        (instance.profilesFolder / PathFromUtf8(instance.profile) / "modlist.txt").make_preferred();
    // Tells a missing list from an empty one: CheckModOrganizer reports a mod as not active only
    // when there is a list.
    instance.hasModList = IsFile(list);
    instance.modList = ReadModList(ReadFileBytes(list, maxProgramFileBytes).bytes);
    for (const ModListEntry& entry : instance.modList)
    {
        if (entry.active)
        {
            instance.activeMods.push_back(entry.name);
        }
    }
    return instance;
}

std::vector<fs::path> GlobalInstanceFolders(const fs::path& localAppData)
{
    std::vector<fs::path> folders;
    for (const fs::path& entry : EntriesOf(localAppData / "ModOrganizer"))
    {
        if (IsFile(entry / "ModOrganizer.ini"))
        {
            folders.push_back(entry);
        }
    }
    return folders;
}
