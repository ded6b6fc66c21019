#pragma once

#include "settings/SettingsLine.h"
#include "tools/vantrel-cfg/KeySuggestion.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One thing vantrel-cfg has to say about a line of a settings file, or about
// the whole file, as data. Every verdict behind a finding comes from the
// plug-in's own reader; a finding only adds why and what was probably meant.

enum class FindingKind
{
    CommentedOutSetting,  // a comment that would be a setting without its "//"
    ByteOrderMark,        // EF BB BF in front of the first key
    SixteenBitEncoding,   // UTF-16: the plug-in reads 8-bit text
    NoNumber,             // no number after the key
    NotANumberWord,       // inf or nan where a number should be
    TokenTooLong,         // the first word is over maxKeyTokenLength characters
    UnknownKey,           // a number, but the word before it names no setting
    OutOfRange,           // beyond single precision
    ZeroFallingSpeed,     // refused: the descent is divided by it
    DecimalComma,         // 5,1 is read as 5
    Hexadecimal,          // 0x10 is read as 0
    TooSmall,             // 1e-50 is too close to zero for single precision and becomes 0
    Overridden,           // a later line sets the same key
    BareCarriageReturn,   // \r without \n: several lines become one
    CutAtNul,             // a NUL byte ends the line early
    LaterSetting,         // a second key and number on a line: only the first counts
    DisabledSetting,      // a line that begins with # or ;, which no key does
    NulTail,              // NUL bytes at the end of the file
    ThousandsSeparator,   // 1,000 is read as 1
    NonBreakingSpace,     // \xA0 or \xC2\xA0 where white space belongs
    NotText,              // control bytes throughout: not a text file at all
    NegativeFallingSpeed, // applied, but every glide climbs instead of falling
    TinyFallingSpeed,     // applied, but the division by it overflows
    NegativeForwardSpeed, // applied, but the glide runs backwards
    DigitGroups,          // 1 000, 1_000, 1'000 or 5.000.000: read up to the first separator
    SecondFullStop,       // 1.5.2 is read as 1.5
    Fraction,             // 1/2 is read as 1
    DanglingExponent,     // 1e or 2e+ is read as 1 or 2
    TrailingUnit,         // 150% or 6x: the sign ends the number
    SettingInRemark,      // "6 # Falling_Speed 2": a key and number after a comment mark
};

enum class Severity
{
    Note,    // harmless, shown because it may surprise
    Changed, // applied, but not as written
    Ignored, // the line, or part of the file, does nothing
    Breaks,  // applied as written, and the glide goes wrong with it
};

struct Finding
{
    std::size_t lineNumber = 0; // as the plug-in counts lines, from 1; 0 for the whole file
    FindingKind kind = FindingKind::NoNumber;
    Severity severity = Severity::Ignored;
    std::string token;  // the key token the finding is about, as read
    std::string number; // the number text the plug-in read, if any
    float value = 0.0f; // and its value
    std::string rest;   // what followed the number (or the token, when no number was read)
    std::optional<SettingKey> key;
    KeyHint hint = KeyHint::None;
    std::string meant;       // DecimalComma, Hexadecimal: the number as written ("5,1", "0x10")
    std::string suggestion;  // a line the plug-in applies as meant, when one is clear
    std::string alternative; // ThousandsSeparator: the line for the other reading
    std::string detail;      // SixteenBitEncoding: the encoding; CutAtNul: what the plug-in reads;
                             // Overridden: the number on the line that wins; NonBreakingSpace:
                             // the bytes of the space; NulTail, NotText: how many bytes; the
                             // three glide breakers: what one glide step makes of the example
    std::size_t otherLine = 0;            // Overridden: the line that wins
    std::vector<std::string> hiddenLines; // BareCarriageReturn: lines the plug-in never reads

    friend bool operator==(const Finding&, const Finding&) = default;
};
