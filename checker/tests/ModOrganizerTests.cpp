#include "checker/install/InstallPlace.h"
#include "checker/install/ModOrganizer.h"
#include "checker/install/QtIni.h"
#include "checker/system/FilePath.h"
#include "testing/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

TEST(QtIniValue, UndoesQtsEscapesAndQuotes)
{
    const struct
    {
        const char* written;
        const char* meant;
    } cases[] = {
        {"@ByteArray(C:\\\\Games\\\\Skyrim)", "C:\\Games\\Skyrim"},
        // Inside a @ByteArray an escape is a byte of UTF-8; a hex digit after
        // a \x escape is escaped too, or it would join it.
        {"@ByteArray(D:\\\\Skyrim Sp\\xc3\\xa9\\x63ial)", "D:\\Skyrim Sp\xC3\xA9"
                                                          "cial"},
        {"@ByteArray(Default)", "Default"},
        {"@ByteArray(say \\\"hi\\\"\\t)", "say \"hi\"\t"},
        {"D:/Mods", "D:/Mods"},
        {"@ByteArray(unclosed", "@ByteArray(unclosed"},
        // A byte that starts no UTF-8 character, and a character past U+00FF,
        // which a @ByteArray cannot hold.
        {"@ByteArray(a\\xe9)", "a\xEF\xBF\xBD"},
        {"@ByteArray(\\x100)", "?"},
        // A value holding "," ";" or "=" is written in quotes, whole.
        {"\"@ByteArray(C:\\\\Games\\\\Skyrim, Legendary)\"", "C:\\Games\\Skyrim, Legendary"},
        {"\"D:\\\\a;b=c\"", "D:\\a;b=c"},
        {"\" padded \"", " padded "},
        // An unquoted "," makes a list, which is no single value.
        {"D:\\\\a, b", ""},
        // Qt 5 wrote a plain value's characters past ASCII as UTF-16 code
        // units, a character past U+FFFF as its two surrogates.
        {"D:\\\\Skyrim Sp\\xe9\\x63ial", "D:\\Skyrim Sp\xC3\xA9"
                                         "cial"},
        {"\\x421\\x43a\\x430\\x439\\x440\\x438\\x43c", "Скайрим"},
        {"\\xd83d\\xde00!", "\xF0\x9F\x98\x80!"},
        {"\\xd83d!", "\xEF\xBF\xBD!"},
        {"\\xde00\\xd83d", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        // Every digit belongs to the escape; a character keeps 16 bits.
        {"\\x10041", "A"},
        // Qt 6 writes UTF-8 as it is; bytes that are no UTF-8 read as U+FFFD.
        {"Sp\xC3\xA9"
         "cial",
         "Sp\xC3\xA9"
         "cial"},
        {"a\xFF", "a\xEF\xBF\xBD"},
        // Blanks around a value go unless quoted or escaped; an escape Qt
        // does not know, or a backslash at the very end, stands for nothing.
        {"  a b \t", "a b"},
        {"x \\t  ", "x \t"},
        {"a\\qb\\", "ab"},
        {"a\\xg", "ag"},
        {"@@at", "@at"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IniValueText(c.written), c.meant) << c.written;
    }
    EXPECT_EQ(IniValueText("\\101\\0"), std::string("A\0", 2));
}

TEST(QtIniFile, ReadsTheLastLineOfAKeyInItsSectionWithoutComments)
{
    constexpr IniKey keys[] = {{"General", "gamePath"}, {"Settings", "mod_directory"}};
    const struct
    {
        const char* ini;
        std::optional<std::string> game;
        std::optional<std::string> mods;
    } cases[] = {
        {"[General]\r\ngamePath=C:/A\r\n[Settings]\r\nmod_directory=D:/M\r\n", "C:/A", "D:/M"},
        // Keys above any section are [General]'s; names match in any case.
        {"gamePath=C:/A\n[SETTINGS]\nMod_Directory = D:/M\n", "C:/A", "D:/M"},
        {"[Settings]\ngamePath=C:/A\n", std::nullopt, std::nullopt},
        {"[General]\ngamePath=C:/A\ngamePath=C:/B\n", "C:/B", std::nullopt},
        // ";" outside quotes starts a comment, also at a line's start.
        {"gamePath=C:/A ; was C:/B\n;gamePath=C:/C\n", "C:/A", std::nullopt},
        {"gamePath=\"C:/A;B\"\n", "C:/A;B", std::nullopt},
        // A backslash before the line end carries the value on.
        {"gamePath=C:/A\\\r\nB\nmod_directory=X\n", "C:/AB", std::nullopt},
        {"gamePath\n[Settings\nmod_directory=D:/M", std::nullopt, "D:/M"},
    };
    for (const auto& c : cases)
    {
        const std::vector<std::optional<std::string>> values = IniValues(c.ini, keys);
        EXPECT_EQ(values[0], c.game) << c.ini;
        EXPECT_EQ(values[1], c.mods) << c.ini;
    }
}

// Qt doubles each backslash of a Windows path.
std::string Written(const fs::path& path)
{
    std::string text;
    for (const char c : Utf8Of(path))
    {
        text += c == '\\' ? "\\\\" : std::string(1, c);
    }
    return text;
}

fs::path Normal(const fs::path& path)
{
    return path.lexically_normal();
}

TEST(ModOrganizerIni, ResolvesItsFoldersFromTheBaseFolder)
{
    const fs::path folder = fs::current_path() / "MO2";
    const fs::path elsewhere = fs::current_path() / "Modding";
    const std::string base = Written(elsewhere);
    struct Folders
    {
        fs::path base, mods, overwrite, profiles, downloads;
    };
    const struct
    {
        std::string settings;
        Folders expected;
    } cases[] = {
        {"",
         {folder, folder / "mods", folder / "overwrite", folder / "profiles",
          folder / "downloads"}},
        // An empty value keeps the default.
        {"base_directory=\nmod_directory=\n",
         {folder, folder / "mods", folder / "overwrite", folder / "profiles",
          folder / "downloads"}},
        {"base_directory=" + base + "\n",
         {elsewhere, elsewhere / "mods", elsewhere / "overwrite", elsewhere / "profiles",
          elsewhere / "downloads"}},
        // A relative path is from the ini's folder.
        {"base_directory=..\\\\Modding\noverwrite_directory=spare\n",
         {elsewhere, elsewhere / "mods", folder / "spare", elsewhere / "profiles",
          elsewhere / "downloads"}},
        // %BASE_DIR% alone, in the middle, twice, or not at all.
        {"base_directory=" + base +
             "\noverwrite_directory=%BASE_DIR%\nmod_directory=%BASE_DIR%/../MO2/%BASE_DIR%\n"
             "profiles_directory=" +
             Written(folder / "p") + "\ndownload_directory=\"%BASE_DIR%\\\\d,l\"\n",
         {elsewhere,
          PathFromUtf8(Utf8Of(elsewhere) + "/../MO2/" + Utf8Of(elsewhere)).make_preferred(),
          elsewhere, folder / "p", elsewhere / "d,l"}},
    };
    for (const auto& c : cases)
    {
        const ModOrganizerIni ini = ReadModOrganizerIni("[Settings]\n" + c.settings, folder);
        EXPECT_EQ(ini.baseFolder, Normal(c.expected.base)) << c.settings;
        EXPECT_EQ(ini.modsFolder, Normal(c.expected.mods)) << c.settings;
        EXPECT_EQ(ini.overwriteFolder, Normal(c.expected.overwrite)) << c.settings;
        EXPECT_EQ(ini.profilesFolder, Normal(c.expected.profiles)) << c.settings;
        EXPECT_EQ(ini.downloadsFolder, Normal(c.expected.downloads)) << c.settings;
    }
}

TEST(ModOrganizerIni, ReadsTheGameFolderAndTheProfile)
{
    const fs::path folder = fs::current_path() / "MO2";
    const fs::path game = fs::current_path() / "Skyrim, Legendary";
    const struct
    {
        std::string general;
        std::optional<fs::path> game;
        std::string profile;
    } cases[] = {
        {"", std::nullopt, "Default"},
        {"gamePath=@ByteArray()\nselected_profile=\n", std::nullopt, "Default"},
        {"gamePath=\"@ByteArray(" + Written(game) + ")\"\nselected_profile=@ByteArray(Survival)\n",
         game, "Survival"},
        {"gamePath=..\\\\Skyrim\nselected_profile=My \\x439\n", fs::current_path() / "Skyrim",
         "My й"},
    };
    for (const auto& c : cases)
    {
        const ModOrganizerIni ini = ReadModOrganizerIni("[General]\n" + c.general, folder);
        EXPECT_EQ(ini.gameFolder, c.game ? std::optional(Normal(*c.game)) : std::nullopt)
            << c.general;
        EXPECT_EQ(ini.profile, c.profile) << c.general;
    }
}

TEST(ModOrganizerList, ReadsEachEntryFromTheHighestPriorityDown)
{
    using Entries = std::vector<std::pair<std::string, bool>>;
    const struct
    {
        const char* list;
        Entries entries;
    } cases[] = {
        {"# This file was automatically generated by Mod Organizer.\r\n+Vantrel\r\n-Old "
         "glide\r\n*DLC: Dawnguard\r\n-Gameplay_separator\r\n+Skills_separator\r\nUnmarked\r\n",
         {{"Vantrel", true},
          {"Old glide", false},
          {"DLC: Dawnguard", true},
          {"Gameplay_separator", false},
          {"Skills_separator", true},
          {"Unmarked", true}}},
        {"\xEF\xBB\xBF+Vantrel\n\n  -Other  \n+\n#+Commented\n+A#B",
         {{"Vantrel", true}, {"Other", false}, {"A#B", true}}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        Entries entries;
        for (const ModListEntry& entry : ReadModList(c.list))
        {
            entries.emplace_back(entry.name, entry.active);
        }
        EXPECT_EQ(entries, c.entries) << c.list;
    }
}

// A global instance in a local application data folder of its own, with its
// mods under a base folder elsewhere, and a second instance named before it
// whose mods are somewhere else again.
class GlobalInstance : public SettingsFileTest
{
  protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        localAppData = folder / "AppData" / "Local";
        instance = localAppData / "ModOrganizer" / "Skyrim";
        mod = folder / "Modding" / "mods" / "Vantrel";
        WriteFile("[Settings]\nbase_directory=" + Written(folder / "Other") + "\n",
                  "AppData/Local/ModOrganizer/Another/ModOrganizer.ini");
        WriteFile("+Vantrel\n", "Other/profiles/Default/modlist.txt");
        WriteFile("[General]\nselected_profile=@ByteArray(Survival)\n[Settings]\nbase_directory=" +
                      Written(folder / "Modding") + "\n",
                  "AppData/Local/ModOrganizer/Skyrim/ModOrganizer.ini");
        WriteFile("# header\n-Tools_separator\n+Vantrel\n-Old\n",
                  "Modding/profiles/Survival/modlist.txt");
        WriteFile("", "Modding/mods/Vantrel/SKSE/Plugins/Vantrel.dll");
        WriteFile("", "Modding/mods/Old/readme.txt");
        WriteFile("", "Elsewhere/readme.txt");
    }

    std::optional<InstallPlace> From(const fs::path& start, bool withLocalAppData = true)
    {
        return FindInstallPlace(start,
                                withLocalAppData ? std::optional(localAppData) : std::nullopt);
    }

    fs::path localAppData;
    fs::path instance;
    fs::path mod;
};

TEST_F(GlobalInstance, IsFoundFromItsModsAndItsBaseFolder)
{
    for (const fs::path& start : {mod / "SKSE" / "Plugins", mod, folder / "Modding",
                                  folder / "Modding" / "mods" / "Old", instance})
    {
        const std::optional<InstallPlace> place = From(start);
        ASSERT_TRUE(place && place->instance) << start;
        EXPECT_TRUE(IsSameFile(*place->modFolder, mod)) << start;
        EXPECT_TRUE(IsSameFile(place->instance->folder, instance)) << start;
        EXPECT_EQ(place->instance->activeMods, std::vector<std::string>{"Vantrel"});
        EXPECT_EQ(place->instance->modList.size(), 3u);
        EXPECT_TRUE(place->instance->hasModList);
    }
}

TEST_F(GlobalInstance, IsNotFoundWhereItHasNothing)
{
    EXPECT_FALSE(From(folder / "Elsewhere"));
    // Without the folder of global instances the mod stands alone.
    const std::optional<InstallPlace> place = From(mod / "SKSE" / "Plugins", false);
    ASSERT_TRUE(place);
    EXPECT_TRUE(IsSameFile(*place->modFolder, mod));
    EXPECT_FALSE(place->instance);
}

} // namespace
