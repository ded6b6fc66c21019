/*
 * Settles which settings file a run is about, reads it, and words the findings for a file that is
 * missing or is something else. FindSource picks the path, asking PlaceFor for the install when no
 * file was named. NotSettingsFileFinding looks at the raw bytes and belongs before ReadSettings,
 * which takes the file as settings text. A missing file is no error in FindSource: the caller sees
 * found and decides whether to go on.
 */
#include "checker/cli/SettingsSource.h"

#include "checker/install/InstallCheck.h"
#include "checker/install/MisplacedFiles.h"
#include "checker/install/PluginFile.h"
#include "checker/install/ProgramFile.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "settings/SettingsPath.h"

#include <system_error>

namespace fs = std::filesystem;

// Tries the named file's folder, then the program's, then the current one, and takes the first
// that lies in an install. A file outside any install therefore does not end the search. The
// result is empty when all of them fail.
std::optional<InstallPlace> PlaceFor(const Arguments& arguments, const StartingFolders& start)
{
    std::error_code ec;
    if (arguments.file)
    {
        // A bare name such as Vantrel.cfg has an empty parent path; made absolute first, it gives
        // the folder to search from. If that fails, ec skips this place.
        const fs::path file = fs::absolute(PathFromUtf8(*arguments.file), ec);
        if (std::optional<InstallPlace> place =
                ec ? std::nullopt : FindInstallPlace(file.parent_path(), start.localAppData))
        {
            return place;
        }
    }
    if (start.program)
    {
        if (std::optional<InstallPlace> place =
                FindInstallPlace(*start.program, start.localAppData))
        {
            return place;
        }
    }
    return FindInstallPlace(start.current, start.localAppData);
}

SettingsSource FindSource(const Arguments& arguments, const StartingFolders& start)
{
    if (arguments.file)
    {
        // Marked found unseen, so that a mistyped name is reported as an error by ReadSettings and
        // is not replaced by the defaults.
        return {PathFromUtf8(*arguments.file), true};
    }
    if (const std::optional<InstallPlace> place = PlaceFor(arguments, start))
    {
        const fs::path file = SettingsFileOf(*place);
        return {file, IsFile(file)};
    }
    // make_preferred turns the slashes into backslashes on Windows, as StartingFolders promises
    // for paths shown to the player.
    const fs::path below = (start.current / PathFromUtf8(glideSettingsPath)).make_preferred();
    return {below, IsFile(below)};
}

Finding NoSettingsFileFinding(const fs::path& file, std::string detail, std::string noFolder)
{
    // Starts as the finding for a missing folder; the headline is replaced, and detail and path
    // added, only if the parent folder exists.
    Finding finding{.topic = Topic::Run,
                    .kind = FindingKind::NoSettingsFile,
                    .severity = Severity::Fails,
                    .headline = std::move(noFolder)};
    // A folder the player never made is never named.
    if (IsFolder(file.parent_path()))
    {
        // A folder of the file's name is no file, whatever it holds.
        const std::string name = Utf8Of(file.filename());
        finding.headline = IsFolder(file) ? name + " is a folder, not a settings file, in"
                                          : "There is no " + name + " in";
        finding.detail = std::move(detail);
        finding.paths = {file.parent_path()};
    }
    return finding;
}

namespace
{

// The files players drop onto the tool by mistake, by the bytes they start
// with.
struct KnownStart
{
    std::string_view bytes;
    std::string_view what;
};

// The archive entry gives its length because its fourth byte is zero: a view made from the literal
// alone would stop after three bytes and match more files.
constexpr KnownStart knownStarts[] = {
    {"TES4", "a Skyrim plug-in file (an .esp or .esm)"},
    {{"BSA\0", 4}, "a Skyrim archive (a .bsa)"},
    {"PK", "a zip archive"},
    {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
    {"Rar!", "a RAR archive"},
};

Finding NotSettingsFile(const fs::path& file, std::string what)
{
    return Finding{.topic = Topic::Run,
                   .kind = FindingKind::NotSettingsFile,
                   .severity = Severity::Fails,
                   .headline = "This is not a settings file but " + what + ":",
                   .detail = "Drop Vantrel.cfg, the plug-in's settings file, onto vantrel-cfg "
                             "instead.",
                   .paths = {file}};
}

} // namespace

std::optional<Finding> NotSettingsFileFinding(const fs::path& file)
{
    const std::string bytes = ReadFileBytes(file, maxProgramFileBytes).bytes;
    // Program files come before the table, since their version resource can tell the plug-in's own
    // DLL from other programs and so choose the advice.
    if (IsProgramFile(bytes))
    {
        const bool plugin = NamesThePlugin(ReadVersionResource(bytes));
        return Finding{
            .topic = Topic::Run,
            .kind = FindingKind::ProgramFileGiven,
            .severity = Severity::Fails,
            .headline = "This is no settings file but a program file (an .exe or a .dll):",
            .detail = plugin ? "It is the plug-in itself, not its settings: drop Vantrel.cfg, "
                               "the file\nbeside it, onto vantrel-cfg instead."
                             : "Drop Vantrel.cfg, the plug-in's settings file, onto "
                               "vantrel-cfg instead.",
            .paths = {file}};
    }
    for (const KnownStart& start : knownStarts)
    {
        if (std::string_view(bytes).starts_with(start.bytes))
        {
            return NotSettingsFile(file, std::string(start.what));
        }
    }
    return std::nullopt;
}

// Fills file on success, notSettingsFile for bytes that are no text, and otherwise error, with
// nearNames added if the file is not there.
SettingsRead ReadSettings(const fs::path& file)
{
    SettingsRead read;
    read.file = ReadSettingsFile(file, read.error);
    if (read.file && read.file->noText)
    {
        read.notSettingsFile = NotSettingsFile(file, "bytes that are no text at all");
        // Cleared so that a caller testing file alone does not take this for usable settings.
        read.file.reset();
        return read;
    }
    std::error_code ec;
    // exists also returns false when the look-up itself fails; testing ec keeps near names for
    // files known to be missing, not for ones that are merely unreadable.
    if (!read.file && !fs::exists(file, ec) && !ec)
    {
        read.nearNames = FindNearNames(file);
    }
    return read;
}
