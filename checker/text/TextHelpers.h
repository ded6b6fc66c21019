#pragma once

#include "settings/DecimalNumber.h"
#include "settings/LineScanner.h"

#include <cstddef>
#include <string>
#include <string_view>

// Small helpers over plain text that the whole checker shares: ASCII letter
// case, digits, trimming, words and lines. White space and digits are the
// plug-in's.

// The mark some editors put at the start of a file saved as UTF-8.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Letter case in ASCII alone, whatever the locale.
inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// text with its ASCII letters in lower case: Windows compares file names
// without regard to case, and players write them either way.
inline std::string LowerAscii(std::string text)
{
    for (char& c : text)
    {
        c = LowerAscii(c);
    }
    return text;
}

// a and b alike but for ASCII letter case: "REM" and "rem", "inf" and "INF".
inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}

// The key as the settings file spells it.
inline std::string_view SettingKeyName(SettingKey key)
{
    return settingKeyNames[static_cast<std::size_t>(key)];
}

inline bool IsHexDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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
    return RunAt(text, from, IsDecimalDigit);
}

// mark at position from of text, and a digit right after it, as in ",5".
inline bool MarkThenDigit(std::string_view text, char mark, std::size_t from = 0)
{
    return text.size() > from + 1 && text[from] == mark && IsDecimalDigit(text[from + 1]);
}

inline bool IsNotWhiteSpace(char c)
{
    return !IsSettingsWhiteSpace(c);
}

inline std::string_view TrimLeft(std::string_view text)
{
    return text.substr(RunAt(text, 0, IsSettingsWhiteSpace));
}

// text without white space at either end (the space and the controls 0x09 to
// 0x0D, as std::isspace has them in the C locale).
inline std::string_view Trimmed(std::string_view text)
{
    text = TrimLeft(text);
    while (!text.empty() && IsSettingsWhiteSpace(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

// Each line of text, ended by a line feed or by the end of text, trimmed.
template <class Visit> void ForEachTrimmedLine(std::string_view text, Visit visit)
{
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        visit(Trimmed(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// text up to its first white space.
inline std::string_view FirstWordOf(std::string_view text)
{
    return text.substr(0, RunAt(text, 0, IsNotWhiteSpace));
}

// What a NUL tail is made of: the bytes of a line the plug-in never reads.
inline bool IsBlankOrNul(char c)
{
    return c == '\0' || IsSettingsWhiteSpace(c);
}

inline std::string_view Unsigned(std::string_view number)
{
    return number.starts_with('+') || number.starts_with('-') ? number.substr(1) : number;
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

// A player's text inside a headline, cut so that the headline stays one line.
inline std::string Clipped(std::string_view text)
{
    constexpr std::size_t longest = 16;
    return text.size() <= longest ? std::string(text)
                                  : std::string(text.substr(0, longest - 3)) + "...";
}
