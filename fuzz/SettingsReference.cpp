/*
 * Reads settings text independently, so its result can be held against the plug-in's.
 * ReferenceReadSettings cuts the file with ReferenceSplitLines, passes each line to
 * ReferenceScanLine and stores the used values over the defaults, so a later line for the same key
 * wins and an unused line changes nothing. ReferenceScanLine takes the first word as the key and
 * the number after it as the value, whose extent NumberLength finds by stepping Next over the
 * characters. Nothing is remembered between calls.
 */
#include "fuzz/SettingsReference.h"

#include <cmath>
#include <cstdlib>

namespace
{

bool IsWhite(unsigned char c)
{
    // 0x09 to 0x0D covers tab, line feed, vertical tab, form feed and carriage return. Unlike
    // isspace, this test does not vary with the locale.
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// States of the decimal-number recogniser. Accepting states are those after
// which the text read so far is a complete number.
enum class NumberState
{
    Start,
    AfterSign,
    IntegerDigits, // accepting
    LeadingDot,    // "." or "-." with no digit yet
    Fraction,      // accepting: at least one digit seen, after the dot
    ExponentMark,
    ExponentSign,
    ExponentDigits, // accepting
    Dead,
};

bool Accepting(NumberState state)
{
    return state == NumberState::IntegerDigits || state == NumberState::Fraction ||
           state == NumberState::ExponentDigits;
}

NumberState Next(NumberState state, unsigned char c)
{
    const bool sign = c == '+' || c == '-';
    const bool dot = c == '.';
    const bool exponent = c == 'e' || c == 'E';
    switch (state)
    {
    case NumberState::Start:
        return sign         ? NumberState::AfterSign
               : IsDigit(c) ? NumberState::IntegerDigits
               : dot        ? NumberState::LeadingDot
                            : NumberState::Dead;
    case NumberState::AfterSign:
        return IsDigit(c) ? NumberState::IntegerDigits
               : dot      ? NumberState::LeadingDot
                          : NumberState::Dead;
    // A dot after a digit goes straight to an accepting state, so "5." is a number, while a lone
    // "." waits in LeadingDot for a digit.
    case NumberState::IntegerDigits:
        return IsDigit(c) ? NumberState::IntegerDigits
               : dot      ? NumberState::Fraction
               : exponent ? NumberState::ExponentMark
                          : NumberState::Dead;
    case NumberState::LeadingDot:
        return IsDigit(c) ? NumberState::Fraction : NumberState::Dead;
    case NumberState::Fraction:
        return IsDigit(c) ? NumberState::Fraction
               : exponent ? NumberState::ExponentMark
                          : NumberState::Dead;
    case NumberState::ExponentMark:
        return sign         ? NumberState::ExponentSign
               : IsDigit(c) ? NumberState::ExponentDigits
                            : NumberState::Dead;
    // Both states take only digits, but they stay separate because "1e+" is incomplete and "1e+5"
    // is not.
    case NumberState::ExponentSign:
    case NumberState::ExponentDigits:
        return IsDigit(c) ? NumberState::ExponentDigits : NumberState::Dead;
    case NumberState::Dead:
        break;
    }
    return NumberState::Dead;
}

// Length of the longest prefix of text that is a number; 0 when none is.
std::size_t NumberLength(std::string_view text)
{
    // An unfinished exponent is given back: "1.5e+x" accepts at lengths 1, 2 and 3, passes "e" and
    // "+" without accepting, dies at "x" and yields 3.
    NumberState state = NumberState::Start;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        state = Next(state, static_cast<unsigned char>(text[i]));
        if (state == NumberState::Dead)
        {
            break;
        }
        if (Accepting(state))
        {
            longest = i + 1;
        }
    }
    return longest;
}

struct KeyName
{
    const char* name;
    SettingKey key;
};

const KeyName keyNames[] = {
    {"Forward_Speed", SettingKey::Forward_Speed},
    {"Falling_Speed", SettingKey::Falling_Speed},
    {"LiftUp_Speed", SettingKey::LiftUp_Speed},
    {"LiftDown_Speed", SettingKey::LiftDown_Speed},
};

} // namespace

ReferenceLine ReferenceScanLine(std::string_view line)
{
    // A NUL ends the line, so neither a key nor digits behind it count.
    const std::size_t nul = line.find('\0');
    if (nul != std::string_view::npos)
    {
        line = line.substr(0, nul);
    }

    std::size_t pos = 0;
    while (pos < line.size() && IsWhite(static_cast<unsigned char>(line[pos])))
    {
        ++pos;
    }
    // Only white space ends the word, so "Forward_Speed=2" is a single token with no number after
    // it.
    const std::size_t tokenStart = pos;
    while (pos < line.size() && !IsWhite(static_cast<unsigned char>(line[pos])))
    {
        ++pos;
    }
    const std::string token(line.substr(tokenStart, pos - tokenStart));
    if (token.empty() || token.size() > 31 || token.rfind("//", 0) == 0)
    {
        return {};
    }

    while (pos < line.size() && IsWhite(static_cast<unsigned char>(line[pos])))
    {
        ++pos;
    }
    const std::size_t length = NumberLength(line.substr(pos));
    if (length == 0)
    {
        return {};
    }
    // strtof needs a terminated string and accepts more than this grammar: given all of "0x10" it
    // would read 16, but the copy holds just "0".
    const std::string number(line.substr(pos, length));
    const float value = std::strtof(number.c_str(), nullptr);
    // Overflow drops the line, as with 1e39. Underflow does not: 1e-50 becomes zero and goes on.
    if (std::isinf(value))
    {
        return {};
    }

    for (const KeyName& candidate : keyNames)
    {
        if (token == candidate.name)
        {
            // The glide step divides by this speed, so zero is refused. The comparison also
            // catches "-0" and values that underflowed to zero.
            if (candidate.key == SettingKey::Falling_Speed && value == 0.0f)
            {
                return {};
            }
            return ReferenceLine{.used = true, .key = candidate.key, .value = value};
        }
    }
    return {};
}

// The views point into the caller's bytes, which must outlive them. Splitting "a\r\r\nb\r" gives
// "a\r" and "b\r"; a carriage return left over this way is white space to ReferenceScanLine.
std::vector<std::string_view> ReferenceSplitLines(std::string_view file)
{
    std::vector<std::string_view> lines;
    while (!file.empty())
    {
        const std::size_t lf = file.find('\n');
        if (lf == std::string_view::npos)
        {
            lines.push_back(file);
            break;
        }
        std::string_view line = file.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        file.remove_prefix(lf + 1);
    }
    return lines;
}

GlideSettings ReferenceReadSettings(std::string_view file)
{
    GlideSettings settings;
    for (std::string_view line : ReferenceSplitLines(file))
    {
        const ReferenceLine scanned = ReferenceScanLine(line);
        if (!scanned.used)
        {
            continue;
        }
        switch (scanned.key)
        {
        case SettingKey::Forward_Speed:
            settings.Forward_Speed = scanned.value;
            break;
        case SettingKey::Falling_Speed:
            settings.Falling_Speed = scanned.value;
            break;
        case SettingKey::LiftUp_Speed:
            settings.LiftUp_Speed = scanned.value;
            break;
        case SettingKey::LiftDown_Speed:
            settings.LiftDown_Speed = scanned.value;
            break;
        }
    }
    return settings;
}
