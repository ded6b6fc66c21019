#pragma once

#include "settings/SettingsLine.h"

#include <cstddef>
#include <string>
#include <string_view>

// Small text helpers the line detectors share. White space is the plug-in's.

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// How many characters of text, from position from on, satisfy belongs.
inline std::size_t RunAt(std::string_view text, std::size_t from, bool (*belongs)(char))
{
    std::size_t end = from;
    while (end < text.size() && belongs(text[end]))
    {
        ++end;
    }
    return end - from;
}

inline std::size_t DigitsAt(std::string_view text, std::size_t from)
{
    return RunAt(text, from, IsDigit);
}

inline bool IsNotWhiteSpace(char c)
{
    return !IsSettingsWhiteSpace(c);
}

inline std::string_view TrimLeft(std::string_view text)
{
    return text.substr(RunAt(text, 0, IsSettingsWhiteSpace));
}

// text up to its first white space.
inline std::string_view FirstWordOf(std::string_view text)
{
    return text.substr(0, RunAt(text, 0, IsNotWhiteSpace));
}

inline bool IsBlank(std::string_view text)
{
    return TrimLeft(text).empty();
}

// Where a view that ScanSettingsLine returned starts and ends inside the
// text it scanned.
inline std::size_t StartIn(std::string_view text, std::string_view part)
{
    return static_cast<std::size_t>(part.data() - text.data());
}
inline std::size_t EndIn(std::string_view text, std::string_view part)
{
    return StartIn(text, part) + part.size();
}

inline std::string_view AfterToken(std::string_view text, const ScannedLine& scanned)
{
    return scanned.token.empty() ? text : text.substr(EndIn(text, scanned.token));
}

// A player's text inside a headline, cut so that the headline stays one line.
inline std::string Clipped(std::string_view text)
{
    constexpr std::size_t longest = 16;
    return text.size() <= longest ? std::string(text)
                                  : std::string(text.substr(0, longest - 3)) + "...";
}

inline bool IsApplied(std::string_view line)
{
    return ScanSettingsLine(line).verdict == LineVerdict::Applied;
}
