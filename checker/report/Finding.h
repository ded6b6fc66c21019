#pragma once

#include "checker/report/TerminalStyle.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// One thing vantrel-cfg has to say about a line of a settings file, or about
// the whole file, in the words a player reads. Every verdict behind a finding
// comes from the plug-in's own reader; a finding only adds why and what was
// probably meant. Each is written where its mistake is found.

enum class FindingKind
{
    // About a line, in the order the line detectors run.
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
                         // About the file, or the values it ends with.
    SixteenBitEncoding,  // saved as Unicode: the plug-in reads 8-bit text
    NotText,             // not a text file at all
    NulTail,             // invisible characters at the end of the file
    Overridden,          // a later line sets the same key
    BreaksGlide,         // applied, and the glide goes wrong with it
    LiftTheOtherWay,     // a negative lift speed: lift-up pulls down, lift-down lifts
};

enum class Severity
{
    Note,    // harmless, shown because it may surprise
    Changed, // applied, but not as written
    Ignored, // the line, or part of the file, does nothing
    Breaks,  // applied as written, and the glide goes wrong with it
};

// A headline is one line of a report, after the label and the indent.
inline constexpr std::size_t maxHeadlineLength = 90;

struct Finding
{
    std::size_t lineNumber = 0; // as the plug-in counts lines, from 1; 0 for the whole file
    FindingKind kind = FindingKind::NoNumber;
    Severity severity = Severity::Ignored;
    std::string headline;                    // what happens, in one line
    std::string detail;                      // one more line when the headline needs it
    std::string fix;                         // what to do; never on a note
    std::vector<std::string> suggestedLines; // lines the plug-in applies as meant, likeliest first
};

// How a report shows a severity: the label before the headline, and the
// colour the label is painted in on a terminal.
struct SeverityLook
{
    std::string_view label;
    std::string_view colour;
};

// One row for each Severity, in the enum's order.
inline constexpr SeverityLook severityLooks[] = {
    {"note", Colour::Cyan},
    {"changed", Colour::Yellow},
    {"ignored", Colour::Red},
    {"breaks the glide", Colour::Red},
};
static_assert(std::size(severityLooks) == static_cast<std::size_t>(Severity::Breaks) + 1);

constexpr const SeverityLook& LookOf(Severity severity)
{
    return severityLooks[static_cast<std::size_t>(severity)];
}
