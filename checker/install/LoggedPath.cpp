#include "checker/install/LoggedPath.h"

#include "checker/text/VisibleText.h"

#include <cstddef>
#include <optional>

namespace
{

constexpr char32_t replacement = 0xFFFD;

// The character of the UTF-8 text at `at`, moving past it; a byte that
// starts no well-formed sequence counts as one character of its own.
char32_t NextOfUtf8(std::string_view text, std::size_t& at)
{
    const std::optional<std::pair<char32_t, std::size_t>> next = Utf8At(text.substr(at));
    if (!next)
    {
        ++at;
        return replacement;
    }
    at += next->second;
    return next->first;
}

// A character the log cannot have spelt: '?' itself, or a byte the code
// page reads as nothing.
std::optional<char32_t> NextOfLog(std::string_view bytes, std::size_t& at)
{
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    const char32_t character = byte < 0x80 ? byte : AnsiCharacter(byte);
    if (character == 0 || character == '?')
    {
        return std::nullopt;
    }
    return character;
}

// Windows compares names by their upper case. Its table is not at hand: the
// letters of the Western, Central European, Greek and Cyrillic code pages,
// those a game folder is likely to hold, stand for it.
char32_t Folded(char32_t c)
{
    const auto pairedFromEven = [](char32_t from, char32_t to, char32_t letter)
    { return letter >= from && letter <= to && (letter - from) % 2 == 0; };
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F)
    {
        return c + 0x50;
    }
    if (pairedFromEven(0x100, 0x12F, c) || pairedFromEven(0x132, 0x137, c) ||
        pairedFromEven(0x139, 0x148, c) || pairedFromEven(0x14A, 0x177, c) ||
        pairedFromEven(0x179, 0x17E, c))
    {
        return c + 1;
    }
    if (c == 0x178)
    {
        return 0xFF;
    }
    return c;
}

bool IsSeparator(char32_t c)
{
    return c == '\\' || c == '/';
}

// Past a run of separators at `at`; true when there was one.
template <class Next> bool SkipSeparators(std::string_view text, std::size_t& at, Next next)
{
    bool skipped = false;
    while (at < text.size())
    {
        std::size_t after = at;
        const std::optional<char32_t> c = next(text, after);
        if (!c || !IsSeparator(*c))
        {
            break;
        }
        at = after;
        skipped = true;
    }
    return skipped;
}

} // namespace

std::string LoggedTextAsUtf8(std::string_view loggedBytes)
{
    std::string text;
    for (const char byte : loggedBytes)
    {
        const auto code = static_cast<unsigned char>(byte);
        const char32_t character = code < 0x80 ? code : AnsiCharacter(code);
        AppendUtf8(text, character == 0 && code != 0 ? replacement : character);
    }
    return text;
}

LoggedPathMatch CompareLoggedPath(std::string_view loggedBytes, std::string_view realUtf8)
{
    const auto nextOfReal = [](std::string_view text, std::size_t& at)
    { return std::optional(NextOfUtf8(text, at)); };
    bool unspelt = false;
    std::size_t logAt = 0;
    std::size_t realAt = 0;
    while (true)
    {
        const bool logSeparator = SkipSeparators(loggedBytes, logAt, NextOfLog);
        const bool realSeparator = SkipSeparators(realUtf8, realAt, nextOfReal);
        const bool logEnded = logAt == loggedBytes.size();
        const bool realEnded = realAt == realUtf8.size();
        if (logEnded || realEnded)
        {
            if (logEnded != realEnded)
            {
                return LoggedPathMatch::Different;
            }
            return unspelt ? LoggedPathMatch::SameWhereSpelt : LoggedPathMatch::Same;
        }
        if (logSeparator != realSeparator)
        {
            return LoggedPathMatch::Different;
        }
        const std::optional<char32_t> logged = NextOfLog(loggedBytes, logAt);
        const char32_t real = NextOfUtf8(realUtf8, realAt);
        if (logged)
        {
            if (Folded(*logged) != Folded(real))
            {
                return LoggedPathMatch::Different;
            }
            continue;
        }
        // The system converts each UTF-16 unit on its own: a character past
        // U+FFFF, two units, became two unknowns.
        if (real < 0x80 || (real > 0xFFFF && (logAt == loggedBytes.size() ||
                                              NextOfLog(loggedBytes, logAt).has_value())))
        {
            return LoggedPathMatch::Different;
        }
        unspelt = true;
    }
}
