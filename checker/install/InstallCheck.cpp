#include "checker/install/InstallCheck.h"

#include "checker/install/ProgramFile.h"
#include "checker/install/ServedBuild.h"
#include "checker/install/SettingsSearch.h"
#include "checker/install/SkseLog.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/system/SystemFolders.h"
#include "checker/text/TextHelpers.h"
#include "settings/SettingsPath.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <tuple>

namespace fs = std::filesystem;

namespace
{

#ifndef VANTREL_NAME
#error "VANTREL_NAME and VANTREL_VERSION come from the top-level CMakeLists.txt"
#endif

constexpr const char* pluginName = VANTREL_NAME;
constexpr const char* pluginFileName = VANTREL_NAME ".dll";

// The plug-in's archive, as the release names it.
std::string ArchiveName()
{
    return std::string(VANTREL_NAME) + "-" + std::to_string(VANTREL_VERSION) + ".zip";
}

struct PluginCopy
{
    fs::path file;
    std::optional<VersionResource> version;
    std::optional<std::int64_t> changed;
};

// Everything the rows look at, gathered once.
struct InstallFacts
{
    const InstallQuestion& question;
    std::vector<PluginCopy> copies; // in the plug-in folder, in the order the host loads them
    std::vector<fs::path> strays;   // Vantrel.dll where the host never looks
};

using InstallStep = void (*)(const InstallFacts& facts, std::vector<InstallRow>& rows);

bool SameName(const fs::path& file, const std::string& name)
{
    return LowerAscii(Utf8Of(file.filename())) == LowerAscii(name);
}

std::string NameOf(const fs::path& file)
{
    return Utf8Of(file.filename());
}

// A DLL is the plug-in by its name or by what its version resource says it
// is, whatever it was renamed to.
bool IsThePlugin(const fs::path& file, const std::optional<VersionResource>& version)
{
    return SameName(file, pluginFileName) || DescribesThePlugin(version);
}

std::optional<VersionResource> VersionOf(const fs::path& file)
{
    return ReadVersionResource(ReadFileBytes(file, maxProgramFileBytes).bytes);
}

std::string UpperCaseName(const fs::path& file)
{
    std::string name = NameOf(file);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return name;
}

// The host lists the folder with FindFirstFile, which on NTFS gives names in
// the order of their upper-case letters.
bool ListedBefore(const fs::path& first, const fs::path& second)
{
    return UpperCaseName(first) < UpperCaseName(second);
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files = EntriesOf(folder);
    std::erase_if(files, [](const fs::path& entry) { return !IsFile(entry); });
    std::sort(files.begin(), files.end(), ListedBefore);
    return files;
}

std::vector<PluginCopy> CopiesIn(const fs::path& folder)
{
    std::vector<PluginCopy> copies;
    for (const fs::path& file : FilesIn(folder))
    {
        if (LowerAscii(Utf8Of(file.extension())) != ".dll")
        {
            continue;
        }
        std::optional<VersionResource> version = VersionOf(file);
        if (IsThePlugin(file, version))
        {
            copies.push_back({file, std::move(version), LastChangeOf(file)});
        }
    }
    return copies;
}

// The places players leave the DLL: the archive unpacked into the game's
// folder instead of Data, SKSE's folder without Plugins, or a folder of its
// own that Explorer's "Extract All" made.
std::vector<fs::path> StraysOf(const InstallPlace& place)
{
    std::vector<fs::path> places;
    if (place.modFolder)
    {
        const fs::path& mod = *place.modFolder;
        places = {mod / "Data" / "SKSE" / "Plugins", mod / "SKSE"};
        for (const fs::path& folder : UnpackedFoldersIn(mod))
        {
            places.push_back(folder / "SKSE" / "Plugins");
        }
    }
    else
    {
        const fs::path& game = place.gameFolder;
        places = {game / "SKSE" / "Plugins", game / "Data" / "SKSE"};
        for (const fs::path& into : {game / "Data", game})
        {
            for (const fs::path& folder : UnpackedFoldersIn(into))
            {
                places.push_back(folder / "SKSE" / "Plugins");
            }
        }
    }
    std::vector<fs::path> strays;
    for (const fs::path& folder : places)
    {
        const fs::path file = (folder / pluginFileName).make_preferred();
        if (IsFile(file))
        {
            strays.push_back(file);
        }
    }
    return strays;
}

InstallRow Row(std::string topic, InstallLevel level, std::string headline,
               std::vector<fs::path> paths = {}, std::vector<std::string> fix = {})
{
    return {std::move(topic), level, std::move(headline), std::move(paths), std::move(fix)};
}

void CheckGame(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    const InstallPlace& place = facts.question.place;
    if (place.gameFolder.empty())
    {
        rows.push_back(Row("game", InstallLevel::Note,
                           place.instance ? "ModOrganizer.ini names no game folder: not checked"
                                          : "no ModOrganizer.ini above this mod: not checked"));
        return;
    }
    const fs::path exe = place.gameFolder / "TESV.exe";
    if (!IsFile(exe))
    {
        if (IsFile(place.gameFolder / "SkyrimSE.exe"))
        {
            rows.push_back(
                Row("game", InstallLevel::Fails,
                    "SkyrimSE.exe is Skyrim Special Edition, a 64-bit game: not for Vantrel",
                    {place.gameFolder / "SkyrimSE.exe"},
                    {"Vantrel is for the original 32-bit Skyrim (TESV.exe) only:",
                     "remove it from this game"}));
        }
        else
        {
            rows.push_back(Row("game", InstallLevel::Fails,
                               "there is no TESV.exe in the game folder", {place.gameFolder},
                               {"install Vantrel into the folder that holds TESV.exe"}));
        }
        return;
    }
    const std::optional<VersionResource> version = VersionOf(exe);
    if (!version || !version->fileVersion)
    {
        rows.push_back(Row("game", InstallLevel::Note,
                           "TESV.exe shows no version; Vantrel serves only build " +
                               VersionText(ServedBuild::gameBuild)));
    }
    else if (*version->fileVersion != ServedBuild::gameBuild)
    {
        rows.push_back(Row("game", InstallLevel::Fails,
                           "TESV.exe is build " + VersionText(*version->fileVersion) +
                               "; Vantrel serves only build " + VersionText(ServedBuild::gameBuild),
                           {},
                           {"update the game to " + VersionText(ServedBuild::gameBuild) +
                                " (Steam does so); in any other",
                            "build the plug-in stands aside and the game runs without it"}));
    }
    else
    {
        rows.push_back(Row("game", InstallLevel::Ok,
                           "TESV.exe is build " + VersionText(ServedBuild::gameBuild) +
                               ", the one Vantrel serves"));
    }
}

void CheckSkse(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    const fs::path& game = facts.question.place.gameFolder;
    if (game.empty() || !IsFile(game / "TESV.exe"))
    {
        return;
    }
    std::vector<fs::path> missing;
    for (const std::string_view name :
         {std::string_view("skse_loader.exe"), ServedBuild::skseRuntimeDll})
    {
        if (!IsFile(game / name))
        {
            missing.push_back(game / name);
        }
    }
    if (missing.empty())
    {
        rows.push_back(Row("SKSE", InstallLevel::Ok,
                           "skse_loader.exe and " + std::string(ServedBuild::skseRuntimeDll) +
                               " are beside TESV.exe"));
        return;
    }
    rows.push_back(Row("SKSE", InstallLevel::Fails, "SKSE is not installed: there is no", missing,
                       {"install SKSE " + std::string(ServedBuild::skseRelease) +
                            " into the game's folder, beside TESV.exe,",
                        "and start the game through skse_loader.exe"}));
}

// Of several copies, the one to keep: the highest version, then the one
// changed last, then the one named Vantrel.dll.
const PluginCopy& NewestOf(const std::vector<PluginCopy>& copies)
{
    const auto age = [](const PluginCopy& copy)
    {
        return std::tuple{copy.version && copy.version->fileVersion
                              ? *copy.version->fileVersion
                              : std::array<std::uint16_t, 4>{},
                          copy.changed.value_or(0), SameName(copy.file, pluginFileName)};
    };
    return *std::max_element(copies.begin(), copies.end(),
                             [&](const PluginCopy& a, const PluginCopy& b)
                             { return age(a) < age(b); });
}

std::string Reinstall(const InstallPlace& place)
{
    return place.modFolder ? "install " + ArchiveName() + " again as a mod in Mod Organizer 2"
                           : "unpack " + ArchiveName() + " into the game's Data folder again";
}

void CheckPluginCopies(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    const InstallPlace& place = facts.question.place;
    const std::vector<PluginCopy>& copies = facts.copies;
    if (copies.empty())
    {
        // A stray copy has its own row, with the move that fixes this.
        rows.push_back(
            Row("plug-in", InstallLevel::Fails,
                "there is no Vantrel.dll where SKSE loads plug-ins:", {place.pluginsFolder},
                facts.strays.empty() ? std::vector{Reinstall(place)} : std::vector<std::string>{}));
        return;
    }
    if (copies.size() == 1)
    {
        if (SameName(copies.front().file, pluginFileName))
        {
            rows.push_back(Row("plug-in", InstallLevel::Ok, "Vantrel.dll is where SKSE loads it"));
        }
        else
        {
            rows.push_back(Row("plug-in", InstallLevel::Note,
                               "the plug-in has another name: an update would add a second copy",
                               {copies.front().file}, {"rename it to Vantrel.dll"}));
        }
        return;
    }
    std::vector<fs::path> files;
    for (const PluginCopy& copy : copies)
    {
        files.push_back(copy.file);
    }
    const PluginCopy& keep = NewestOf(copies);
    std::vector<std::string> fix;
    for (const PluginCopy& copy : copies)
    {
        if (&copy != &keep)
        {
            fix.push_back("delete " + NameOf(copy.file));
        }
    }
    if (!SameName(keep.file, pluginFileName))
    {
        // The copy named Vantrel.dll, if any, is deleted first: nothing is
        // renamed over a file.
        fix.push_back("then rename " + NameOf(keep.file) + " to Vantrel.dll");
    }
    rows.push_back(Row("plug-in", InstallLevel::Fails,
                       std::to_string(copies.size()) +
                           " copies of Vantrel: SKSE loads the first, the rest stand aside:",
                       files, fix));
}

void CheckStrayPlugins(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    // The first stray moves in when there is no copy where it belongs; any
    // other would then land on it, so it goes.
    bool placeTaken = !facts.copies.empty();
    for (const fs::path& stray : facts.strays)
    {
        std::vector<std::string> fix = {"delete it: SKSE loads the one in"};
        if (!placeTaken)
        {
            // Its settings file goes with it, unless one is there already.
            fix = {IsFile(SettingsFileOf(facts.question.place))
                       ? "move it into"
                       : "move it, and Vantrel.cfg if it is beside it, into"};
            placeTaken = true;
        }
        fix.push_back(Utf8Of(facts.question.place.pluginsFolder));
        rows.push_back(Row("plug-in", InstallLevel::Fails,
                           "a Vantrel.dll where SKSE never looks:", {stray}, fix));
    }
}

std::string WhileActive(const InstallPlace& place)
{
    return place.modFolder ? " while this mod is active in MO2" : "";
}

void CheckSettingsFile(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    const InstallQuestion& question = facts.question;
    const fs::path right = SettingsFileOf(question.place);
    const bool rightThere = IsFile(right);
    if (!question.checkedFile)
    {
        rows.push_back(Row("settings file", InstallLevel::Note,
                           "there is no Vantrel.cfg, so the plug-in uses its defaults", {right}));
    }
    else if (IsSameFile(*question.checkedFile, right))
    {
        rows.push_back(Row("settings file", InstallLevel::Ok,
                           "this is the file the plug-in reads" + WhileActive(question.place)));
    }
    else
    {
        std::vector<std::string> fix = {"make your changes in that file instead"};
        if (!rightThere)
        {
            fix = {"move this file into that file's folder"};
            if (!SameName(*question.checkedFile, NameOf(right)))
            {
                fix.push_back("and rename it to " + NameOf(right));
            }
        }
        rows.push_back(Row("settings file", InstallLevel::Fails,
                           rightThere ? "the plug-in does not read this file; it reads"
                                      : "the plug-in does not read this file; it reads (missing)",
                           {*question.checkedFile, right}, fix));
        rows.back().otherFileRead = true;
    }
    // Once one file is offered the place of the missing one, the others
    // would land on it: they are only to be copied from.
    bool placeTaken = rightThere;
    for (const MisplacedFile& alike : FindLookAlikes(question.place, question.program))
    {
        if (question.checkedFile && IsSameFile(alike.file, *question.checkedFile))
        {
            continue;
        }
        std::vector<std::string> fix = {
            "copy what you want from it into Vantrel.cfg, then delete it"};
        if (!placeTaken)
        {
            fix = alike.fix;
            placeTaken = true;
        }
        rows.push_back(Row(
            "settings file", InstallLevel::Note,
            "a file that looks meant for the plug-in, which it never reads:", {alike.file}, fix));
    }
}

std::string DateText(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    char text[32] = {};
    if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local) == 0)
    {
        return "an unknown date";
    }
    return text;
}

bool IsAboutThePlugin(const LoggedPlugin& line, const std::vector<PluginCopy>& copies)
{
    const std::string name = LowerAscii(std::string(LoggedFileName(line.path)));
    return LowerAscii(line.name) == LowerAscii(pluginName) || name == LowerAscii(pluginFileName) ||
           std::any_of(copies.begin(), copies.end(),
                       [&](const PluginCopy& copy)
                       { return LowerAscii(NameOf(copy.file)) == name; });
}

// What one of the log's lines about the plug-in means, in a player's words,
// and whether the glide worked with it.
InstallRow LineMeaning(const LoggedPlugin& line, bool anotherLoaded, const SkseLog& log,
                       const InstallPlace& place)
{
    const std::string file(LoggedFileName(line.path));
    switch (line.outcome)
    {
    case PluginOutcome::Loaded:
        return Row("last start", InstallLevel::Ok, file + " loaded, and the glide was on");
    case PluginOutcome::DeclinedInQuery:
        if (!log.runtime.empty() && log.runtime != ServedBuild::runtimeText)
        {
            return Row("last start", InstallLevel::Fails,
                       file + " stood aside: the game was not build " +
                           VersionText(ServedBuild::gameBuild));
        }
        return Row("last start", anotherLoaded ? InstallLevel::Note : InstallLevel::Fails,
                   file + " stood aside: another copy of Vantrel was loaded first");
    case PluginOutcome::DeclinedInLoad:
        // Vantrel's Load always answers yes: the file SKSE started is not it.
        return Row("last start", InstallLevel::Fails,
                   file + " stood aside as SKSE started it, which Vantrel never does", {},
                   {"it is damaged or another plug-in:", Reinstall(place)});
    case PluginOutcome::FailedInLoad:
    case PluginOutcome::NoName:
    case PluginOutcome::FailedInCheck:
    case PluginOutcome::KnownBad:
        return Row("last start", InstallLevel::Fails,
                   file + " failed as SKSE started it, and SKSE switched it off", {},
                   {Reinstall(place)});
    case PluginOutcome::NotAPlugin:
        return Row("last start", InstallLevel::Fails,
                   file + " is not a whole plug-in: SKSE could not use it", {},
                   {"it may be damaged:", Reinstall(place)});
    case PluginOutcome::WindowsRefused:
        return Row("last start", InstallLevel::Fails,
                   "Windows could not load " + file +
                       (line.error.empty() ? "" : " (error " + line.error + ")"),
                   {}, {"it may be damaged, or blocked by an antivirus:", Reinstall(place)});
    }
    return Row("last start", InstallLevel::Note, file);
}

void CheckLastStart(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    const InstallQuestion& question = facts.question;
    if (!question.documents)
    {
        rows.push_back(Row("last start", InstallLevel::Note,
                           "no Documents folder is known, so SKSE's log was not read"));
        return;
    }
    const fs::path logFile =
        (*question.documents / "My Games" / "Skyrim" / "SKSE" / "skse.log").make_preferred();
    const std::optional<std::int64_t> written = LastWriteOf(logFile);
    if (!IsFile(logFile) || !written)
    {
        rows.push_back(Row("last start", InstallLevel::Note,
                           "no SKSE log: the game has not been started through SKSE since",
                           {logFile}));
        return;
    }
    // A log from before the plug-in or its settings were last put in place
    // says nothing about them as they are now.
    std::int64_t installed = 0;
    for (const PluginCopy& copy : facts.copies)
    {
        installed = std::max(installed, copy.changed.value_or(0));
    }
    if (question.checkedFile)
    {
        installed = std::max(installed, LastChangeOf(*question.checkedFile).value_or(0));
    }
    const bool older = *written < installed;
    const SkseLog log = ReadSkseLog(ReadFileBytes(logFile, maxProgramFileBytes).bytes);
    rows.push_back(Row("last start", InstallLevel::Note,
                       "SKSE's log of " + DateText(*written) +
                           (older ? ", older than your Vantrel files:" : ":"),
                       {logFile},
                       older ? std::vector<std::string>{"start the game through skse_loader.exe "
                                                        "to see them take effect"}
                             : std::vector<std::string>{}));
    const auto downgrade = [older](InstallRow row)
    {
        if (older && row.level == InstallLevel::Fails)
        {
            row.level = InstallLevel::Note;
        }
        return row;
    };
    if (!log.release.empty() && log.release != ServedBuild::skseRelease)
    {
        rows.push_back(Row("last start", InstallLevel::Note,
                           "SKSE " + log.release + " ran; Vantrel is made for SKSE " +
                               std::string(ServedBuild::skseRelease)));
    }
    std::vector<LoggedPlugin> lines;
    for (const LoggedPlugin& line : log.plugins)
    {
        if (IsAboutThePlugin(line, facts.copies))
        {
            lines.push_back(line);
        }
    }
    if (lines.empty())
    {
        // Under MO2 the host looks in the game's Data, where only a game
        // that MO2 starts sees the mod.
        const InstallPlace& place = question.place;
        rows.push_back(downgrade(
            place.modFolder
                ? Row("last start", InstallLevel::Fails,
                      "SKSE did not find Vantrel.dll in the game's Data\\SKSE\\Plugins", {},
                      {"start the game from MO2, through skse_loader.exe:",
                       "only then does the game's Data show the mod's files"})
                : Row("last start", InstallLevel::Fails,
                      "SKSE did not find Vantrel.dll: it loads plug-ins only from",
                      {place.pluginsFolder})));
        return;
    }
    const bool anyLoaded =
        std::any_of(lines.begin(), lines.end(),
                    [](const LoggedPlugin& line) { return line.outcome == PluginOutcome::Loaded; });
    for (const LoggedPlugin& line : lines)
    {
        rows.push_back(downgrade(LineMeaning(line, anyLoaded, log, question.place)));
    }
}

// The Vantrel.cfg the plug-in reads under MO2 is the one of the mod latest in
// its order, or the Overwrite folder's, which comes after every mod.
void CheckModOrganizer(const InstallFacts& facts, std::vector<InstallRow>& rows)
{
    const InstallPlace& place = facts.question.place;
    if (!place.modFolder || !place.instance)
    {
        return;
    }
    const ModOrganizerInstance& instance = *place.instance;
    const std::string ours = NameOf(*place.modFolder);
    const auto settingsIn = [](const fs::path& top)
    { return (top / "SKSE" / "Plugins" / "Vantrel.cfg").make_preferred(); };
    const bool active = std::find(instance.activeMods.begin(), instance.activeMods.end(), ours) !=
                        instance.activeMods.end();
    if (instance.hasModList && !active)
    {
        rows.push_back(Row("Mod Organizer 2", InstallLevel::Fails,
                           "the mod \"" + ours + "\" is not active in MO2's profile", {},
                           {"tick it in MO2's list of mods"}));
    }
    std::vector<fs::path> others;
    std::optional<fs::path> winner;
    if (IsFile(settingsIn(instance.overwriteFolder)))
    {
        winner = settingsIn(instance.overwriteFolder);
        others.push_back(*winner);
    }
    for (const std::string& mod : instance.activeMods)
    {
        const fs::path file = settingsIn(instance.modsFolder / PathFromUtf8(mod));
        if (mod == ours)
        {
            winner = winner.value_or(file);
        }
        else if (IsFile(file))
        {
            winner = winner.value_or(file);
            others.push_back(file);
        }
    }
    if (others.empty())
    {
        return;
    }
    if (winner && !IsSameFile(*winner, settingsIn(*place.modFolder)))
    {
        rows.push_back(Row("Mod Organizer 2", InstallLevel::Fails,
                           "MO2 hands the plug-in another Vantrel.cfg, the first of these:", others,
                           {"make your changes there, or delete the ones you do not want"}));
        rows.back().otherFileRead = true;
        return;
    }
    rows.push_back(Row("Mod Organizer 2", InstallLevel::Note,
                       "other mods hold a Vantrel.cfg too; this mod's wins over them:", others));
}

constexpr InstallStep installSteps[] = {
    CheckGame,         CheckSkse,      CheckPluginCopies, CheckStrayPlugins,
    CheckSettingsFile, CheckLastStart, CheckModOrganizer,
};

} // namespace

bool DescribesThePlugin(const std::optional<VersionResource>& version)
{
    const auto named = [](const std::string& text)
    {
        const std::string lower = LowerAscii(text);
        return lower == LowerAscii(pluginName) || lower == LowerAscii(pluginFileName);
    };
    return version && (named(version->productName) || named(version->originalFilename));
}

fs::path SettingsFileOf(const InstallPlace& place)
{
    return (place.pluginsFolder / PathFromUtf8(glideSettingsPath).filename()).make_preferred();
}

std::vector<InstallRow> CheckInstall(const InstallQuestion& question)
{
    InstallFacts facts{question, CopiesIn(question.place.pluginsFolder), StraysOf(question.place)};
    std::vector<InstallRow> rows;
    for (const InstallStep step : installSteps)
    {
        step(facts, rows);
    }
    return rows;
}

bool InstallFails(const std::vector<InstallRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(),
                       [](const InstallRow& row) { return row.level == InstallLevel::Fails; });
}

bool OnlyAnotherFileRead(const std::vector<InstallRow>& rows)
{
    return InstallFails(rows) &&
           std::all_of(rows.begin(), rows.end(),
                       [](const InstallRow& row)
                       { return row.level != InstallLevel::Fails || row.otherFileRead; });
}
