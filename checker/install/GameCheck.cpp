/*
 * Judges the game and its SKSE from the files in the game folder and their version resources.
 * CheckGame goes from the folder to the executable to its build, and returns early when there is
 * nothing further to look at. CheckSkse looks for the loader and the runtime DLL, compares their
 * release with those that serve the build, and then looks at Steam's extra loader. It adds nothing
 * when TESV.exe is missing, because CheckGame reports that case, so the two belong together.
 */
#include "checker/install/InstallSteps.h"
#include "checker/install/PeImage.h"
#include "checker/install/ServedBuild.h"
#include "checker/system/AnsiCodePage.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"

#include <algorithm>
#include <array>

#include <string>

namespace fs = std::filesystem;

namespace
{

bool IsAscii(const std::string& text)
{
    // The cast matters where char is signed: the byte 0xC3 would be negative there and pass as
    // below 0x80. In UTF-8 each byte of a non-ASCII letter is 0x80 or more, so testing bytes is
    // enough.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// SKSE's loader finds TESV.exe by the game folder's name in the system's
// ANSI code page: a letter that code page lacks becomes "?", and the loader
// says "Couldn't find TESV.exe." Every code page spells plain ASCII.
void CheckFolderSpelling(const fs::path& game, std::vector<Finding>& findings)
{
    if (IsAscii(Utf8Of(game)))
    {
        return;
    }
    // There are three outcomes: no result means the check could not be made and gives a Note, a
    // spelling that is not whole gives a failure, and a whole one adds no finding.
    const std::optional<AnsiSpelling> spelling = SpellInAnsiCodePage(game);
    if (!spelling)
    {
        findings.push_back(
            InstallFinding(Topic::Game, FindingKind::GameFolderName, Severity::Note,
                           "the folder's name was not checked against a Windows code page here"));
    }
    else if (!spelling->whole)
    {
        findings.push_back(InstallFinding(
            Topic::Game, FindingKind::GameFolderName, Severity::Fails,
            "SKSE's loader cannot spell this folder's name in code page " +
                std::to_string(spelling->codePage) + ":",
            {game},
            {"move the game to a folder whose name has only the letters A to Z,",
             "or set Windows' language for non-Unicode programs to one that has them"}));
    }
}

} // namespace

void CheckGame(const InstallFacts& facts, std::vector<Finding>& findings)
{
    // Fixes the topic and kind, so that the branches below differ just in severity, wording, paths
    // and fix. The folder's spelling is reported under a kind of its own and does not go through
    // here.
    const auto add = [&](Severity severity, std::string headline, std::vector<fs::path> paths = {},
                         std::vector<FixLine> fix = {})
    {
        findings.push_back(InstallFinding(Topic::Game, FindingKind::GameBuild, severity,
                                          std::move(headline), std::move(paths), std::move(fix)));
    };
    const InstallPlace& place = facts.question.place;
    // Without a game folder there is nothing to judge, so this is a Note and not a failure.
    // Whether an instance was found decides which reason is given.
    if (place.gameFolder.empty())
    {
        add(Severity::Note, place.instance ? "ModOrganizer.ini names no game folder: not checked"
                                           : "no ModOrganizer.ini above this mod: not checked");
        return;
    }
    const fs::path exe = place.gameFolder / "TESV.exe";
    if (!IsFile(exe))
    {
        // This is asked only once TESV.exe is known to be missing, so a folder holding both
        // executables is judged as the original game.
        if (IsFile(place.gameFolder / "SkyrimSE.exe"))
        {
            add(Severity::Fails,
                "SkyrimSE.exe is Skyrim Special Edition, a 64-bit game: not for Vantrel",
                {place.gameFolder / "SkyrimSE.exe"},
                {"Vantrel is for the original 32-bit Skyrim (TESV.exe) only:",
                 "remove it from this game"});
        }
        else
        {
            add(Severity::Fails, "there is no TESV.exe in the game folder", {place.gameFolder},
                {"install Vantrel into the folder that holds TESV.exe"});
        }
        return;
    }
    // A bad folder name does not end the check: one run can report both the name and a wrong
    // build.
    CheckFolderSpelling(place.gameFolder, findings);
    const std::optional<VersionResource> version = VersionOf(exe);
    const std::string served(ServedBuild::gameBuildText);
    // Both the resource and the version inside it can be absent. Either way the build is unknown,
    // which is a Note; only a version that was read and differs is a failure.
    if (!version || !version->fileVersion)
    {
        add(Severity::Note, "TESV.exe shows no version; Vantrel serves only build " + served);
    }
    else if (*version->fileVersion != ServedBuild::gameBuild)
    {
        add(Severity::Fails,
            "TESV.exe is build " + VersionText(*version->fileVersion) +
                "; Vantrel serves only build " + served,
            {},
            {"update the game to " + served + " (Steam does so): SKSE's loader starts",
             "no other build, so neither SKSE nor Vantrel runs in it"});
    }
    else
    {
        add(Severity::Ok, "TESV.exe is build " + served + ", the one Vantrel serves");
    }
}

namespace
{

// The SKSE release a file of SKSE's names in its version resource: its
// files read 0.1.7.3 for 1.7.3.
std::optional<std::string> SkseReleaseOf(const fs::path& file)
{
    const std::optional<VersionResource> version = VersionOf(file);
    if (!version || !version->fileVersion || (*version->fileVersion)[0] != 0)
    {
        return std::nullopt;
    }
    const std::array<std::uint16_t, 4>& parts = *version->fileVersion;
    return std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
           std::to_string(parts[3]);
}

bool Serves(const std::string& release)
{
    // The match is on text, so the listed releases must be spelled the way SkseReleaseOf builds
    // them, three numbers joined by dots without leading zeros.
    return std::find(ServedBuild::skseReleasesServing.begin(),
                     ServedBuild::skseReleasesServing.end(),
                     release) != ServedBuild::skseReleasesServing.end();
}

// Steam's TESV.exe carries its DRM in a section of its own; SKSE's loader
// then starts SKSE through skse_steam_loader.dll.
bool IsSteamExe(const fs::path& exe)
{
    const std::string bytes = ReadFileBytes(exe, maxProgramFileBytes).bytes;
    // An executable that cannot be parsed as a PE image counts as not Steam's, so the caller then
    // asks for no Steam loader.
    const std::optional<PeImage> image = ReadPeImage(bytes);
    return image && std::any_of(image->sections.begin(), image->sections.end(),
                                [](const PeSection& section) { return section.name == ".bind"; });
}

Finding SkseFinding(Severity severity, std::string headline, std::vector<fs::path> paths = {},
                    std::vector<FixLine> fix = {})
{
    return InstallFinding(Topic::Skse, FindingKind::SkseFiles, severity, std::move(headline),
                          std::move(paths), std::move(fix));
}

} // namespace

void CheckSkse(const InstallFacts& facts, std::vector<Finding>& findings)
{
    const fs::path& game = facts.question.place.gameFolder;
    if (game.empty() || !IsFile(game / "TESV.exe"))
    {
        return;
    }
    const std::string made(ServedBuild::skseRelease);
    const std::vector<FixLine> install = {"install SKSE " + made +
                                              " into the game's folder, beside TESV.exe,",
                                          "and start the game through skse_loader.exe"};
    const fs::path loader = game / "skse_loader.exe";
    const fs::path runtime = game / ServedBuild::skseRuntimeDll;
    std::vector<fs::path> missing;
    // Both files are tested before anything is reported, so one finding can list them both, loader
    // first.
    for (const fs::path& file : {loader, runtime})
    {
        if (!IsFile(file))
        {
            missing.push_back(file);
        }
    }
    // The runtime DLL is asked first and the loader answers only when that DLL is absent. If the
    // DLL is there but names no release, the loader is not tried in its place.
    const std::optional<std::string> release = IsFile(runtime)  ? SkseReleaseOf(runtime)
                                               : IsFile(loader) ? SkseReleaseOf(loader)
                                                                : std::nullopt;
    // A lone loader whose release is not in the serving list gets the message about the wrong
    // release. A loader of a serving release, one that names none, or no loader at all gets "not
    // installed". Both messages carry the missing paths and the same fix.
    if (!missing.empty())
    {
        // Another release's loader beside the game serves another build,
        // through a DLL of another name.
        findings.push_back(release && !Serves(*release)
                               ? SkseFinding(Severity::Fails,
                                             "SKSE " + *release +
                                                 " is installed: it does not serve this game build",
                                             missing, install)
                               : SkseFinding(Severity::Fails, "SKSE is not installed: there is no",
                                             missing, install));
        return;
    }
    // From here on both files exist. Another release that still serves the build is a Note without
    // a fix; one that does not is a failure with the install steps. When no release could be read,
    // the last branch is taken, and its headline says no more than that the files are there.
    if (release && *release != made)
    {
        findings.push_back(
            Serves(*release)
                ? SkseFinding(Severity::Note, "SKSE " + *release +
                                                  " is installed; Vantrel is made for " + made +
                                                  ", which serves the same build")
                : SkseFinding(Severity::Fails,
                              "SKSE " + *release +
                                  " is installed: it does not serve this game build",
                              {}, install));
    }
    else
    {
        findings.push_back(SkseFinding(Severity::Ok, "skse_loader.exe and " +
                                                         std::string(ServedBuild::skseRuntimeDll) +
                                                         " are beside TESV.exe"));
    }
    // This question is separate from the release, so an Ok above can still be followed by this
    // failure. It is reached only when the loader and the runtime DLL are both present.
    const fs::path steamLoader = game / "skse_steam_loader.dll";
    if (IsSteamExe(game / "TESV.exe") && !IsFile(steamLoader))
    {
        findings.push_back(
            SkseFinding(Severity::Fails,
                        "Steam's TESV.exe is started through skse_steam_loader.dll: there is no",
                        {steamLoader}, install));
    }
}
