#include "checker/install/ModOrganizer.h"

#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/text/TextHelpers.h"

namespace fs = std::filesystem;

namespace
{

int HexValue(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// Qt writes a path in an ini file with "\\" for "\", and Windows names it
// so too; on other systems the same file names folders with "/".
fs::path PathOfIniValue(const std::string& text)
{
#ifdef _WIN32
    return PathFromUtf8(text).make_preferred();
#else
    std::string path = text;
    for (char& c : path)
    {
        c = c == '\\' ? '/' : c;
    }
    return PathFromUtf8(path);
#endif
}

// "key=value" lines of section in the ini file, keys as written; the first
// that names key.
std::optional<std::string> IniValue(const std::string& ini, std::string_view section,
                                    std::string_view key)
{
    std::string_view current;
    std::optional<std::string> value;
    ForEachTrimmedLine(ini,
                       [&](std::string_view line)
                       {
                           const std::size_t equals = line.find('=');
                           if (line.starts_with("[") && line.ends_with("]"))
                           {
                               current = line.substr(1, line.size() - 2);
                           }
                           else if (!value && current == section &&
                                    equals != std::string_view::npos &&
                                    Trimmed(line.substr(0, equals)) == key)
                           {
                               value = IniValueText(Trimmed(line.substr(equals + 1)));
                           }
                       });
    return value;
}

// modlist.txt lists the profile's mods from the one that wins down: "+name"
// active, "-name" not, "*name" a part of the game that MO2 does not manage.
std::vector<std::string> ActiveModsOf(const std::string& list)
{
    std::vector<std::string> mods;
    ForEachTrimmedLine(list,
                       [&](std::string_view line)
                       {
                           if (line.starts_with("+"))
                           {
                               mods.emplace_back(line.substr(1));
                           }
                       });
    return mods;
}

} // namespace

std::string IniValueText(std::string_view value)
{
    constexpr std::string_view byteArray = "@ByteArray(";
    if (!value.starts_with(byteArray) || !value.ends_with(")"))
    {
        return std::string(value);
    }
    value = value.substr(byteArray.size(), value.size() - byteArray.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\' || i + 1 == value.size())
        {
            text += value[i];
            continue;
        }
        const char escaped = value[++i];
        if (escaped == 'x')
        {
            // Qt escapes a hex digit that follows a \x escape too, so the
            // digits of one escape end at the first one that is no digit.
            int byte = 0;
            while (i + 1 < value.size() && HexValue(value[i + 1]) >= 0)
            {
                byte = byte * 16 + HexValue(value[++i]);
            }
            text += static_cast<char>(byte);
            continue;
        }
        constexpr std::string_view from = "abfnrtv0";
        constexpr std::string_view to{"\a\b\f\n\r\t\v\0", 8};
        const std::size_t control = from.find(escaped);
        text += control == std::string_view::npos ? escaped : to[control];
    }
    return text;
}

ModOrganizerInstance ReadModOrganizerInstance(const fs::path& folder)
{
    const std::string ini = ReadFileBytes(folder / "ModOrganizer.ini", maxProgramFileBytes).bytes;
    ModOrganizerInstance instance;
    instance.folder = folder;
    if (const std::optional<std::string> game = IniValue(ini, "General", "gamePath"))
    {
        instance.gameFolder = PathOfIniValue(*game);
    }
    // The folders may be moved, and are then named in full or from the
    // instance's folder, which %BASE_DIR% stands for.
    const auto folderOf = [&](std::string_view key, const char* byDefault)
    {
        const std::optional<std::string> value = IniValue(ini, "Settings", key);
        if (!value || value->empty())
        {
            return (folder / byDefault).make_preferred();
        }
        constexpr std::string_view base = "%BASE_DIR%";
        if (value->starts_with(base))
        {
            return (folder / PathOfIniValue(value->substr(base.size() + 1))).make_preferred();
        }
        return PathOfIniValue(*value).make_preferred();
    };
    instance.modsFolder = folderOf("mod_directory", "mods");
    instance.overwriteFolder = folderOf("overwrite_directory", "overwrite");
    const std::string profile = IniValue(ini, "General", "selected_profile").value_or("Default");
    const fs::path list =
        folderOf("profiles_directory", "profiles") / PathFromUtf8(profile) / "modlist.txt";
    instance.hasModList = IsFile(list);
    instance.activeMods = ActiveModsOf(ReadFileBytes(list, maxProgramFileBytes).bytes);
    return instance;
}
