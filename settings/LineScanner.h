#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// How the plug-in reads one line of its settings file. This is the one place
// the rules live; the file reader and the vantrel-cfg checker both call it.

enum class SettingKey
{
    Forward_Speed,
    Falling_Speed,
    LiftUp_Speed,
    LiftDown_Speed,
};

// In the order a token is compared with them.
inline constexpr std::array<std::string_view, 4> settingKeyNames = {
    "Forward_Speed", "Falling_Speed", "LiftUp_Speed", "LiftDown_Speed"};

inline constexpr std::size_t maxKeyTokenLength = 31;

// The space and 0x09 to 0x0D, whatever the locale: the bytes scanf's %s and
// %f stop at and skip in the "C" locale the game runs in.
constexpr bool IsSettingsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The part of a line the plug-in reads: everything before its first NUL
// byte, as far as scanf reads a C string.
constexpr std::string_view ScannedPartOf(std::string_view line)
{
    const std::size_t nul = line.find('\0');
    return nul == std::string_view::npos ? line : std::string_view(line.data(), nul);
}

// A line that fits several verdicts gets the first of Comment, TokenTooLong,
// NoNumber, UnknownKey, OutOfRange, ZeroFallingSpeed: a token beginning with
// "//" is a Comment whatever its length and whatever follows it.
enum class LineVerdict
{
    Applied,          // a key and a value: the setting takes the value
    Blank,            // nothing but white space (before any NUL byte)
    Comment,          // the token begins with "//"
    NoNumber,         // a token with no readable number after white space
    TokenTooLong,     // the token has more than maxKeyTokenLength characters
    UnknownKey,       // a number was read but the token names no setting
    OutOfRange,       // the number is beyond the single-precision range
    ZeroFallingSpeed, // Falling_Speed of zero is refused: it would divide by zero
};

// The scan fills token, number and rest whatever the verdict, so a checker
// can show them.
struct ScannedLine
{
    LineVerdict verdict = LineVerdict::Blank;
    std::string_view token;  // the key token as scanned; empty when Blank
    std::string_view number; // the text read as the number; empty when none was read
    std::string_view rest;   // what follows the number (or the token, when no number was
                             // read), up to any NUL byte; the plug-in ignores it
    SettingKey key = SettingKey::Forward_Speed; // valid for Applied, OutOfRange and
                                                // ZeroFallingSpeed
    float value = 0.0f;    // the number rounded to single precision (an infinity for
                           // OutOfRange), when one was read
    bool cutAtNul = false; // the line held a NUL byte and scanning stopped there
};

// Scans one line (without its line feed). The views in the result point into
// the line.
ScannedLine ScanSettingsLine(std::string_view line) noexcept;
