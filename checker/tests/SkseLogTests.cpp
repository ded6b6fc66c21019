/*
 * Feeds hand-built SKSE plug-in manager and loader logs to their readers and checks the fields
 * that come back, then checks how logged paths compare with real ones and which log file in a
 * folder is picked. The SkseLine helpers compose single lines, Log joins them into a text, and the
 * expected paths come from the same PathOf that built the input, so text and expectation cannot
 * drift apart. Tests that need particular ANSI bytes first probe the system's code page and skip
 * themselves if it does not suit. The file tests set write times by hand, so their results do not
 * hang on how fast files are written.
 */
#include "checker/install/LoggedPath.h"
#include "checker/install/ServedBuild.h"
#include "checker/install/SkseLoaderLog.h"
#include "checker/install/SkseLog.h"
#include "checker/install/SkseLogFiles.h"
#include "checker/text/VisibleText.h"
#include "testing/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The lines SKSE 1.7.3's plug-in manager writes, spelt once for every test
// here: the game folder ends in a backslash, and the host adds one of its
// own between the plug-in folder and the file's name.
namespace SkseLine
{

// Must stay above pluginFolder: both are built at start-up in the order they are declared, and
// pluginFolder copies this text.
const std::string game = "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Skyrim\\";
const std::string pluginFolder = game + "Data\\SKSE\\Plugins\\";

// Pads to eight upper-case digits, so 3 becomes "00000003" and 0x1A2B3C4D becomes "1A2B3C4D".
std::string Hex8(std::uint32_t number)
{
    // Eight digits and the terminating zero fill the buffer exactly.
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(number));
    return text;
}

// The string views are turned into strings first because operator+ is not relied on to join a
// string and a view.
std::string Runtime(std::string_view release = ServedBuild::skseRelease)
{
    return "SKSE runtime: initialize (version = " + std::string(release) + " " +
           std::string(ServedBuild::runtimeText) + " 01D2F1A7E3B1C8E0, os = 6.2 (9200))";
}

std::string RuntimeRoot()
{
    return "runtime root = " + game;
}

std::string PluginDirectory()
{
    return "plugin directory = " + pluginFolder;
}

// The file may carry a subfolder of its own, as TakesThePathFromTheCheckingLine uses. The result
// holds two backslashes in a row, "Plugins\\Vantrel.dll", which the log's reader is expected to
// keep.
std::string PathOf(const std::string& file)
{
    return pluginFolder + "\\" + file;
}

std::string Checking(const std::string& file)
{
    return "checking plugin " + PathOf(file);
}

// Takes a whole path, not a file name, so callers pass PathOf's result. With the defaults the
// bracket reads "(00000001 Vantrel 00000003)"; an empty name leaves two spaces between the
// numbers. The default version 3 is the one the status table expects.
std::string Described(const std::string& path, const std::string& name, std::string_view status,
                      std::uint32_t infoVersion = 1, std::uint32_t version = 3)
{
    return "plugin " + path + " (" + Hex8(infoVersion) + " " + name + " " + Hex8(version) + ") " +
           std::string(status);
}

std::string NotAPlugin(const std::string& path)
{
    return "plugin " + path + " does not appear to be an SKSE plugin";
}

// The error is written in decimal, unlike the versions in Described.
std::string CouldNotLoad(const std::string& path, int error)
{
    return "couldn't load plugin " + path + " (Error " + std::to_string(error) + ")";
}

const std::string exception = "exception occurred while loading plugins";

// Ends every line with CR LF, the last one too. Other tests here pass bare LF or a line with no
// ending at all, so the readers have to cope with all three.
std::string Log(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
    {
        text += line + "\r\n";
    }
    return text;
}

} // namespace SkseLine

// Each case is a log about a single plug-in. Besides the fixed statuses, the table covers a
// "disabled, ..." text that matches none of them and so counts as KnownBad, and a name, "My
// (0000000A) Plugin", whose own bracket must not be taken for the start or end of the description.
TEST(SkseLog, ReadsEveryStatusThePluginManagerWritesAboutAPlugin)
{
    using namespace SkseLine;
    const std::string vantrel = PathOf("Vantrel.dll");
    const struct
    {
        std::string what;
        std::vector<std::string> lines;
        std::string path;
        PluginOutcome outcome;
        std::string name;
        // Empty for the two outcomes whose lines carry no bracketed description: NotAPlugin and
        // WindowsRefused.
        std::optional<std::uint32_t> version;
        // The text after the closing bracket, word for word; empty where the line has no
        // description.
        std::string status;
        // Kept as text, "193" rather than a number, and empty unless Windows refused the file.
        std::string error;
    } cases[] = {
        {"loaded",
         {Checking("Vantrel.dll"), Described(vantrel, "Vantrel", "loaded correctly")},
         vantrel,
         PluginOutcome::Loaded,
         "Vantrel",
         3,
         "loaded correctly",
         ""},
        {"declined in Query, or Query faulted",
         {Described(vantrel, "Vantrel", "reported as incompatible during query")},
         vantrel,
         PluginOutcome::DeclinedInQuery,
         "Vantrel",
         3,
         "reported as incompatible during query",
         ""},
        {"declined in Load, a name with brackets and spaces",
         {Checking("a (b).dll"), Described(PathOf("a (b).dll"), "My (0000000A) Plugin",
                                           "reported as incompatible during load", 1, 0x1A2B3C4D)},
         PathOf("a (b).dll"),
         PluginOutcome::DeclinedInLoad,
         "My (0000000A) Plugin",
         0x1A2B3C4D,
         "reported as incompatible during load",
         ""},
        {"fault in Load",
         {Described(vantrel, "Vantrel", "disabled, fatal error occurred while loading plugin")},
         vantrel,
         PluginOutcome::FailedInLoad,
         "Vantrel",
         3,
         "disabled, fatal error occurred while loading plugin",
         ""},
        {"no name, and no checking line before it",
         {Described(vantrel, "", "disabled, no name specified")},
         vantrel,
         PluginOutcome::NoName,
         "",
         3,
         "disabled, no name specified",
         ""},
        {"fault in the compatibility check",
         {Described(vantrel, "Vantrel",
                    "disabled, fatal error occurred while checking plugin compatibility")},
         vantrel,
         PluginOutcome::FailedInCheck,
         "Vantrel",
         3,
         "disabled, fatal error occurred while checking plugin compatibility",
         ""},
        {"a reason from the known-bad list, kept as written",
         {Checking("Old.dll"),
          Described(PathOf("Old.dll"), "Old", "disabled, a reason (of its own)")},
         PathOf("Old.dll"),
         PluginOutcome::KnownBad,
         "Old",
         3,
         "disabled, a reason (of its own)",
         ""},
        {"no exports",
         {Checking("Vantrel.dll"), "  " + NotAPlugin(vantrel)},
         vantrel,
         PluginOutcome::NotAPlugin,
         "",
         std::nullopt,
         "",
         ""},
        {"Windows' refusal",
         {Checking("Vantrel.dll"), CouldNotLoad(vantrel, 193)},
         vantrel,
         PluginOutcome::WindowsRefused,
         "",
         std::nullopt,
         "",
         "193"},
    };
    for (const auto& c : cases)
    {
        const SkseLog log = ReadSkseLog(Log(c.lines));
        // Has to be an ASSERT: plugins[0] is read next and would be out of range on an empty list.
        // A failure here ends the whole test, so the cases after it do not run.
        ASSERT_EQ(log.plugins.size(), 1u) << c.what;
        const LoggedPlugin& plugin = log.plugins[0];
        EXPECT_EQ(plugin.path, c.path) << c.what;
        EXPECT_EQ(plugin.outcome, c.outcome) << c.what;
        EXPECT_EQ(plugin.name, c.name) << c.what;
        EXPECT_EQ(plugin.version, c.version) << c.what;
        // Both numbers come from the same bracket, so they must be present or absent together;
        // only the presence of this one is compared.
        EXPECT_EQ(plugin.infoVersion.has_value(), c.version.has_value()) << c.what;
        EXPECT_EQ(plugin.status, c.status) << c.what;
        EXPECT_EQ(plugin.error, c.error) << c.what;
        EXPECT_EQ(LoggedFileName(plugin.path), LoggedFileName(c.path)) << c.what;
    }
}

TEST(SkseLog, ReadsNoPluginFromLinesThatAreNotAStatus)
{
    using namespace SkseLine;
    const std::string vantrel = PathOf("Vantrel.dll");
    // The elements must all have one type for the loop to deduce the list, hence the explicit
    // std::string around the last literal. The near misses are a bracket without numbers, a G that
    // is no hex digit, no space after the bracket, and an empty path.
    for (const std::string& line : {
             Checking("Vantrel.dll"),
             PluginDirectory(),
             "plugin " + vantrel + " (Vantrel) loaded correctly",
             "plugin " + vantrel + " (0000000G Vantrel 00000003) loaded correctly",
             "plugin " + vantrel + " (00000001 Vantrel 00000003)loaded correctly",
             std::string("plugin  does not appear to be an SKSE plugin"),
         })
    {
        EXPECT_TRUE(ReadSkseLog(line).plugins.empty()) << line;
    }
}

TEST(SkseLog, ReadsTheStartsReleaseAndFolders)
{
    using namespace SkseLine;
    // Every release that serves the build prints SKSE's own runtime constant.
    for (const std::string_view release : ServedBuild::skseReleasesServing)
    {
        // The image base line lies between two lines that are read, so it must be passed over
        // without ending the search.
        const SkseLog log =
            ReadSkseLog(Log({Runtime(release), "imagebase = 00400000", RuntimeRoot(),
                             PluginDirectory(), Checking("A.dll"), Checking("Vantrel.dll")}));
        EXPECT_EQ(log.release, release);
        // Spelt out here although Runtime() takes the text from ServedBuild, so a change to that
        // constant shows up as a failure.
        EXPECT_EQ(log.runtime, "09200000");
        // The folders come back with their trailing backslash, as logged.
        EXPECT_EQ(log.runtimeRoot, game);
        EXPECT_EQ(log.pluginDirectory, pluginFolder);
        // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        EXPECT_EQ(log.checkedPaths, (std::vector{PathOf("A.dll"), PathOf("Vantrel.dll")}));
        // A checking line alone makes no plug-in; it takes a status to do that.
        EXPECT_TRUE(log.plugins.empty());
        EXPECT_FALSE(log.pluginsBeforeException);
    }
}

TEST(SkseLog, RecordsWhichPluginsCameBeforeAnExceptionThatEndedLoading)
{
    using namespace SkseLine;
    const SkseLog log = ReadSkseLog(
        Log({Runtime(), Checking("A.dll"), Described(PathOf("A.dll"), "A", "loaded correctly"),
             Checking("B.dll"), exception}));
    // A.dll got its status before the exception and B.dll did not, so the count is 1, not 2.
    ASSERT_EQ(log.pluginsBeforeException, 1u);
    ASSERT_EQ(log.plugins.size(), 1u);
    EXPECT_EQ(log.plugins[0].path, PathOf("A.dll"));
    // The plug-in the host was in when it stopped: checked, with no status.
    EXPECT_EQ(log.checkedPaths.back(), PathOf("B.dll"));
}

// A folder whose name reads like a description: only the checking line
// before the status says where the path ends.
TEST(SkseLog, TakesThePathFromTheCheckingLine)
{
    using namespace SkseLine;
    // The status line then holds two groups of the right shape, "(00000001 x 00000002)" inside the
    // path and "(00000001 Vantrel 00000003)" after it. Ending the path at the first would give the
    // name "x".
    const std::string file = "Mods (00000001 x 00000002) keep\\Vantrel.dll";
    const SkseLog log =
        ReadSkseLog(Log({Checking(file), Described(PathOf(file), "Vantrel", "loaded correctly")}));
    ASSERT_EQ(log.plugins.size(), 1u);
    EXPECT_EQ(log.plugins[0].path, PathOf(file));
    EXPECT_EQ(log.plugins[0].name, "Vantrel");
    EXPECT_EQ(log.plugins[0].outcome, PluginOutcome::Loaded);
}

TEST(SkseLog, KeepsAtMostTheCapOfPlugins)
{
    using namespace SkseLine;
    std::string text;
    // Runs to the cap inclusive, so it writes one plug-in more than may be kept.
    for (std::size_t i = 0; i <= maxLoggedPlugins; ++i)
    {
        // The same file is repeated on purpose: repeats are not merged, and each counts towards
        // the cap.
        text += Checking("V.dll") + "\n" + NotAPlugin(PathOf("V.dll")) + "\n";
    }
    const SkseLog log = ReadSkseLog(text);
    EXPECT_EQ(log.plugins.size(), maxLoggedPlugins);
    // The checked paths have the same cap as the plug-ins, so neither list grows with the log.
    EXPECT_EQ(log.checkedPaths.size(), maxLoggedPlugins);
    EXPECT_TRUE(log.cut);
    // A log below the cap must not be marked as cut.
    EXPECT_FALSE(ReadSkseLog(Log({NotAPlugin(PathOf("V.dll"))})).cut);
}

// The tests below spell ANSI bytes in Windows-1252, the code page the
// checker assumes outside Windows; a Windows system with another one skips
// them.
bool AnsiIsWindows1252()
{
    // Probes just the bytes the tests below write, not the code page's number, so another page
    // that agrees on these three passes too.
    return AnsiCharacter(0xE9) == U'\u00E9' && AnsiCharacter(0xC9) == U'\u00C9' &&
           AnsiCharacter(0x80) == U'\u20AC';
}

// A byte the system's code page reads as no character, if it has one: 0x81
// in the checker's stand-in outside Windows.
std::optional<char> ByteWithoutCharacter()
{
    // The counter is wider than a byte because an unsigned char would wrap from 0xFF to 0 and the
    // loop would never end. Bytes below 0x80 are left out as plain ASCII.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
    {
        // AnsiCharacter answers 0 for a byte that has no character.
        if (AnsiCharacter(static_cast<unsigned char>(byte)) == 0)
        {
            return static_cast<char>(byte);
        }
    }
    return std::nullopt;
}

TEST(LoggedPath, DecodesTheCodePagesBytes)
{
    if (!AnsiIsWindows1252())
    {
        GTEST_SKIP() << "the system's ANSI code page is not Windows-1252";
    }
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // the "c" of "cial" is one. The same split appears after \xC9 in the comparison table.
    EXPECT_EQ(LoggedTextAsUtf8("C:\\Skyrim Sp\xE9"
                               "cial \x80\\"),
              "C:\\Skyrim Sp\u00E9cial \u20AC\\");
}

TEST(LoggedPath, TakesAByteWithoutACharacterAsAnUnknownLetter)
{
    const std::optional<char> byte = ByteWithoutCharacter();
    if (!byte)
    {
        GTEST_SKIP() << "the system's ANSI code page gives every byte a character";
    }
    // The byte turns into U+FFFD, while a question mark that is really in the log stays one.
    EXPECT_EQ(LoggedTextAsUtf8(std::string("a") + *byte + "?"), "a\uFFFD?");
    // An unknown letter may stand for a character such as U+0101, but not for the plain "r" in the
    // next check, which the log would have spelt.
    EXPECT_EQ(CompareLoggedPath(std::string("D:\\Game") + *byte, "D:\\Game\u0101"),
              LoggedPathMatch::SameWhereSpelt);
    EXPECT_EQ(CompareLoggedPath(std::string("D:\\Game") + *byte, "D:\\Gamer"),
              LoggedPathMatch::Different);
}

TEST(LoggedPath, ComparesAsWindowsComparesNamesWithTheLogsUnknownLetters)
{
    if (!AnsiIsWindows1252())
    {
        GTEST_SKIP() << "the system's ANSI code page is not Windows-1252";
    }
    // Case, slash direction, doubled separators and a trailing one make no difference. A "?"
    // stands for one UTF-16 unit that the code page cannot spell: seven of them match the seven
    // Cyrillic letters and six do not, and "Sk?rim" fails because "y" could have been written. A
    // path that merely begins like the other is Different.
    const struct
    {
        // In the log's ANSI bytes, whereas the real path is UTF-8, so the two arguments of
        // CompareLoggedPath cannot be swapped.
        const char* logged;
        const char* real;
        LoggedPathMatch match;
    } cases[] = {
        {"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\\\Vantrel.dll",
         "C:/Games/Skyrim/Data/SKSE/Plugins/Vantrel.dll", LoggedPathMatch::Same},
        {"C:\\games\\SKYRIM\\", "C:\\Games\\Skyrim", LoggedPathMatch::Same},
        {"D:\\Skyrim Sp\xC9"
         "CIAL\\",
         "D:\\Skyrim Sp\u00E9cial\\", LoggedPathMatch::Same},
        {"D:\\???????\\", "D:\\\u0421\u043A\u0430\u0439\u0440\u0438\u043C",
         LoggedPathMatch::SameWhereSpelt},
        // A character past U+FFFF is two UTF-16 units: two unknowns.
        {"D:\\Game??", "D:\\Game\U0001F600", LoggedPathMatch::SameWhereSpelt},
        {"D:\\Game?", "D:\\Game\U0001F600", LoggedPathMatch::Different},
        {"D:\\Game?x", "D:\\Game\U0001F600x", LoggedPathMatch::Different},
        {"D:\\Sk?rim", "D:\\Skyrim", LoggedPathMatch::Different},
        {"D:\\??????", "D:\\\u0421\u043A\u0430\u0439\u0440\u0438\u043C",
         LoggedPathMatch::Different},
        {"C:\\Games", "C:\\Games\\Skyrim", LoggedPathMatch::Different},
        {"C:\\GamesSkyrim", "C:\\Games\\Skyrim", LoggedPathMatch::Different},
        {"C:\\Games\\Skyrim", "C:\\Games\\Skyrin", LoggedPathMatch::Different},
        {"", "", LoggedPathMatch::Same},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CompareLoggedPath(c.logged, c.real), c.match) << c.logged << " / " << c.real;
    }
}

TEST(SkseLoaderLog, ReadsWhyTheLoaderStartedNothing)
{
    const struct
    {
        std::string what;
        std::string text;
        // The sentence's final full stop is dropped but the one before the extension stays:
        // "Couldn't find TESV.exe." gives "TESV.exe".
        std::vector<std::string> missing;
        // Taken from the missing file's path up to and including its last backslash, with any "?"
        // left in. A bare file name gives no folder.
        std::string gameFolder;
        bool injectionFailed;
        bool tooOld;
        bool tooNew;
    } cases[] = {
        {"a game folder the code page cannot spell",
         "skse loader\r\nCouldn't find TESV.exe.\r\n",
         {"TESV.exe"},
         "",
         false,
         false,
         false},
        {"no Steam loader beside Steam's game",
         "Couldn't find C:\\Games\\Sky?im\\skse_steam_loader.dll.\r\nCouldn't inject DLL.\r\n",
         {"C:\\Games\\Sky?im\\skse_steam_loader.dll"},
         "C:\\Games\\Sky?im\\",
         true,
         false,
         false},
        {"an older game",
         "Please update to the latest version of Skyrim.\n",
         {},
         "",
         false,
         true,
         false},
        {"a newer game",
         "You are using a newer version of Skyrim than this version of SKSE supports.\n",
         {},
         "",
         false,
         false,
         true},
        {"a start that went well", "launching\r\n", {}, "", false, false, false},
    };
    for (const auto& c : cases)
    {
        const SkseLoaderLog log = ReadSkseLoaderLog(c.text);
        EXPECT_EQ(log.missingFiles, c.missing) << c.what;
        EXPECT_EQ(log.gameFolder, c.gameFolder) << c.what;
        EXPECT_EQ(log.injectionFailed, c.injectionFailed) << c.what;
        EXPECT_EQ(log.gameTooOld, c.tooOld) << c.what;
        EXPECT_EQ(log.gameTooNew, c.tooNew) << c.what;
    }
}

// Each test gets a fresh fixture object, so the ages within one test count back from a single
// moment.
class SkseLogFilesTest : public SettingsFileTest
{
  protected:
    // Writes a log whose last write lies `age` seconds before the others'.
    fs::path WriteLog(const std::string& name, int age)
    {
        const fs::path file = WriteFile("log", name);
        // Must come after the write, which would itself set the time to the present. Calling
        // WriteLog again for a name therefore gives that log a new age.
        fs::last_write_time(file, now - std::chrono::seconds(age));
        return file;
    }

    fs::file_time_type now = fs::file_time_type::clock::now();
};

TEST_F(SkseLogFilesTest, PicksTheHostsLogWrittenLast)
{
    // An empty folder gives no log.
    EXPECT_FALSE(NewestSkseLog(folder));
    WriteLog("skse.log", 300);
    WriteLog("skse.log0", 200);
    const fs::path newest = WriteLog("skse.log3", 100);
    // This log and the editor's are newer than skse.log3 and would win if their names were
    // accepted, so they prove that the name is checked before the age.
    WriteLog("skse.log5", 0);
    WriteLog("skse_editor.log", 0);
    const std::optional<SkseLogFile> log = NewestSkseLog(folder);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->file, newest);
}

TEST_F(SkseLogFilesTest, OffersTheLoadersLogOnlyWhenItIsNewer)
{
    EXPECT_FALSE(LoaderLogNewerThan(folder, std::nullopt));
    const fs::path loaderLog = WriteLog("skse_loader.log", 100);
    // With no host log to compare against, the loader's log is offered whatever its age.
    const std::optional<SkseLogFile> alone = LoaderLogNewerThan(folder, std::nullopt);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->file, loaderLog);

    WriteLog("skse.log", 50);
    // The host's log is 50 seconds old and the loader's 100, so the loader's is out of date and is
    // held back.
    EXPECT_FALSE(LoaderLogNewerThan(folder, NewestSkseLog(folder)));
    // Ages the host's log to 200 seconds, which makes the loader's, at 100, the newer one.
    WriteLog("skse.log", 200);
    EXPECT_TRUE(LoaderLogNewerThan(folder, NewestSkseLog(folder)));
}

} // namespace
