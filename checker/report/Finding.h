#pragma once

#include "checker/report/TerminalStyle.h"

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One thing vantrel-cfg has to say, in the words a player reads: about the
// install (the game, SKSE, the plug-in's copies, the file it reads, its last
// start, Mod Organizer 2), about the run itself (the file given is no
// settings file, none was found), or about a line of the settings file or
// the whole file. Each is made where it is found. Every verdict about the
// file comes from the plug-in's own reader; a finding only adds why and what
// was probably meant.

enum class FindingKind
{
    // About a line of the file, in the order the line detectors run.
    CutAtNul,            // an invisible character that ends the line early
    ByteOrderMark,       // an invisible mark at the start of the file
    DisabledSetting,     // a line that begins with #, ;, -- or another format's comment mark
    NonBreakingSpace,    // a space pasted from a web page that is no white space
    InvisibleCharacter,  // Ctrl-Z, a zero-width space or full-width digits
    LoneNumber,          // a number with no key, often wrapped from the line above
    SectionHeader,       // [Glide]
    QuotedNumber,        // Forward_Speed "7"
    NotANumberWord,      // inf or nan where a number should be
    NoNumber,            // no number after the key
    TokenTooLong,        // the first word is over maxKeyTokenLength characters
    UnknownKey,          // a word that names no setting
    OutOfRange,          // too large for the plug-in to hold
    ZeroFallingSpeed,    // refused: the descent is divided by it
    CommentedOutSetting, // a comment that would be a setting without its "//"
    ThousandsSeparator,  // 1,000 is read as 1
    DecimalComma,        // 5,1 is read as 5
    Hexadecimal,         // 0x10 is read as 0
    DigitGroups,         // 1 000, 1_000, 1'000 or 5.000.000: read up to the first separator
    SecondFullStop,      // 1.5.2 is read as 1.5
    Fraction,            // 1/2 is read as 1
    DanglingExponent,    // 1e or 2e+ is read as 1 or 2
    GluedToNumber,       // 2O, 6x, 150%: part of the number or a slip, and the number ends
    UnitAfterNumber,     // 7.0f, 5m/s: a unit or suffix, ignored
    TooSmall,            // 1e-50 becomes 0
    LaterSetting,        // a second key and number on a line: only the first counts
    SettingInRemark,     // "6 # Falling_Speed 2": a key and number after a comment mark
    BareCarriageReturn,  // a line break the plug-in does not see: several lines become one

    // About the whole file, or the values it ends with.
    SixteenBitEncoding, // saved as Unicode: the plug-in reads 8-bit text
    NulTail,            // invisible characters at the end of the file
    Overridden,         // a later line sets the same key
    BreaksGlide,        // applied, and the glide goes wrong with it
    LiftTheOtherWay,    // a negative lift speed: lift-up pulls down, lift-down lifts

    // About the install.
    GameBuild,         // TESV.exe and its build, or what stands in its place
    GameFolderName,    // the game folder's name as SKSE's loader spells it
    SkseFiles,         // SKSE's loader and runtime beside the game
    PluginCopies,      // the plug-in's copies where SKSE loads plug-ins
    StrayPlugin,       // a Vantrel.dll where SKSE never looks
    SettingsFileRead,  // the settings file checked is the one the plug-in reads, or none is
    AnotherFileRead,   // the plug-in reads another settings file than the one checked
    LookAlikeFile,     // a file that looks meant as the settings file, never read
    LastStart,         // what SKSE's log says of the plug-in's last start
    ModNotActive,      // Mod Organizer 2 leaves the plug-in's mod out
    OtherModsSettings, // other mods of Mod Organizer 2 hold a settings file too

    // About the run: what the tool was given, or did not find.
    ProgramFileGiven,      // an .exe or a .dll where a settings file was expected
    NotSettingsFile,       // another kind of file, or no text at all
    NoSettingsFile,        // no settings file where it was looked for, outside any install
    MisplacedFile,         // a file that may be the settings file in the wrong place
    StartFromModOrganizer, // how a tool sees a mod's files: started from Mod Organizer 2
    InstallNotChecked,     // a file checked outside any install
};

// One scale for everything the tool says, from harmless to worst.
enum class Severity
{
    Ok,      // as it must be
    Note,    // worth knowing, shown because it may surprise; the glide works
    Changed, // applied, but not as written
    Ignored, // the line, or part of the file, does nothing
    Fails,   // the glide will not work, or not with this file, until it is fixed
    Breaks,  // applied as written, and the glide goes wrong with it
};

// What a finding is about: a topic of the install check, the run, or the
// settings file's contents (a line of it, or the whole file).
enum class Topic
{
    Game,
    Skse,
    Plugin,
    SettingsFile,
    LastStart,
    ModOrganizer,
    Run,
    Contents,
};

// The heading each install topic stands under, in the enum's order; the
// run and the contents have none of their own.
inline constexpr std::string_view topicHeadings[] = {
    "game", "SKSE", "plug-in", "settings file", "last start", "Mod Organizer 2", "", "",
};
static_assert(std::size(topicHeadings) == static_cast<std::size_t>(Topic::Contents) + 1);

constexpr std::string_view HeadingOf(Topic topic)
{
    return topicHeadings[static_cast<std::size_t>(topic)];
}

// A headline is one line of a report, after the label and the indent.
inline constexpr std::size_t maxHeadlineLength = 90;

// A line of a fix: words, or a path shown whole on a line of its own.
struct FixLine
{
    FixLine(const char* words) : words(words) {}
    FixLine(std::string words) : words(std::move(words)) {}
    FixLine(std::filesystem::path path) : path(std::move(path)) {}

    std::string words;
    std::optional<std::filesystem::path> path;
};

struct Finding
{
    Topic topic = Topic::Contents;
    std::size_t lineNumber = 0; // of the contents, as the plug-in counts lines, from 1; 0 for the
                                // whole file
    FindingKind kind = FindingKind::NoNumber;
    Severity severity = Severity::Ignored;
    std::string headline{};                     // what happens, in one line
    std::string detail{};                       // more when the headline needs it
    std::vector<std::filesystem::path> paths{}; // the files or folders it names, a line each
    std::vector<FixLine> fix{};                 // what to do, a line each
    std::vector<std::string>
        suggestedLines{}; // lines the plug-in applies as meant, likeliest first
};

// The fix of one line of words, or none for no words.
inline std::vector<FixLine> FixOf(std::string words)
{
    return words.empty() ? std::vector<FixLine>{} : std::vector<FixLine>{std::move(words)};
}

// How a report shows a severity: the label before the headline, and the
// colour the label is painted in on a terminal.
struct SeverityLook
{
    std::string_view label;
    std::string_view colour;
};

// One row for each Severity, in the enum's order.
inline constexpr SeverityLook severityLooks[] = {
    {"ok", Colour::Green},    {"note", Colour::Cyan}, {"changed", Colour::Yellow},
    {"ignored", Colour::Red}, {"fails", Colour::Red}, {"breaks the glide", Colour::Red},
};
static_assert(std::size(severityLooks) == static_cast<std::size_t>(Severity::Breaks) + 1);

constexpr const SeverityLook& LookOf(Severity severity)
{
    return severityLooks[static_cast<std::size_t>(severity)];
}
