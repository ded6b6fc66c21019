#include "checker/install/QtIni.h"

#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"

#include <algorithm>

namespace
{

constexpr char32_t replacementCharacter = 0xFFFD;

int HexValue(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Text as Qt holds it, in UTF-16 code units: the file's text is UTF-8, and a
// sequence that is not becomes U+FFFD.
void AppendUtf16(std::u16string& units, std::string_view utf8)
{
    while (!utf8.empty())
    {
        const auto character = Utf8At(utf8);
        const char32_t c = character ? character->first : replacementCharacter;
        if (c >= 0x10000)
        {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            units += static_cast<char16_t>(c);
        }
        utf8.remove_prefix(character ? character->second : 1);
    }
}

// Qt 5 wrote a character beyond U+FFFF as two escapes, one for each half of
// its surrogate pair; a half without its partner stands for nothing and
// becomes U+FFFD.
std::string Utf8OfUnits(std::u16string_view units)
{
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        AppendUtf8(text, IsSurrogate(c) ? replacementCharacter : c);
    }
    return text;
}

// MO2 takes a @ByteArray's bytes for UTF-8.
std::string ValidUtf8(std::string_view bytes)
{
    std::string text;
    while (!bytes.empty())
    {
        const auto character = Utf8At(bytes);
        AppendUtf8(text, character ? character->first : replacementCharacter);
        bytes.remove_prefix(character ? character->second : 1);
    }
    return text;
}

// The escape after a backslash at written[from]: appends the code unit it
// stands for, if any, and gives where the value goes on. "\x" takes every
// hex digit that follows and "\0" to "\7" every octal one, each keeping the
// low 16 bits, as a Qt character does; a backslash before a line end joins
// the next line; one before any other character drops it.
std::size_t Unescape(std::string_view written, std::size_t from, std::u16string& units)
{
    if (from >= written.size())
    {
        return from;
    }
    const char escaped = written[from++];
    constexpr std::string_view letters = "abfnrtv\"?'\\";
    constexpr std::string_view meanings = "\a\b\f\n\r\t\v\"?'\\";
    if (const std::size_t simple = letters.find(escaped); simple != std::string_view::npos)
    {
        units += static_cast<char16_t>(meanings[simple]);
        return from;
    }
    const bool hex = escaped == 'x';
    if (hex || IsOctalDigit(escaped))
    {
        if (hex && (from == written.size() || HexValue(written[from]) < 0))
        {
            return from;
        }
        unsigned value = hex ? 0 : static_cast<unsigned>(escaped - '0');
        while (from < written.size() &&
               (hex ? HexValue(written[from]) >= 0 : IsOctalDigit(written[from])))
        {
            const int digit = hex ? HexValue(written[from]) : written[from] - '0';
            value = ((value << (hex ? 4 : 3)) | static_cast<unsigned>(digit)) & 0xFFFF;
            ++from;
        }
        units += static_cast<char16_t>(value);
        return from;
    }
    if (IsLineEnd(escaped) && from < written.size() && IsLineEnd(written[from]) &&
        written[from] != escaped)
    {
        ++from;
    }
    return from;
}

// The code units of a value as Qt reads it: escapes undone, double quotes
// dropped, blanks at either end dropped unless quoted or escaped. Nothing
// for a list.
std::optional<std::u16string> UnescapedValue(std::string_view written)
{
    std::u16string units;
    bool inQuotes = false;
    bool quoted = false;
    // Trailing blanks are cut back to here at most: an escaped one stays.
    std::size_t kept = 0;
    std::size_t i = 0;
    const auto skipBlanks = [&]
    {
        while (i < written.size() && IsSpaceOrTab(written[i]))
        {
            ++i;
        }
    };
    skipBlanks();
    while (i < written.size())
    {
        const char c = written[i];
        if (c == '\\')
        {
            i = Unescape(written, i + 1, units);
            kept = units.size();
        }
        else if (c == '"')
        {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
            {
                skipBlanks();
            }
        }
        else if (c == ',' && !inQuotes)
        {
            return std::nullopt;
        }
        else
        {
            const std::size_t end = std::min(written.find_first_of("\\\",", i + 1), written.size());
            AppendUtf16(units, written.substr(i, end - i));
            i = end;
        }
    }
    while (!quoted && units.size() > kept && (units.back() == u' ' || units.back() == u'\t'))
    {
        units.pop_back();
    }
    return units;
}

// Each line of ini without its comment. A line ends at a CR or LF that no
// backslash escapes; a ";" outside double quotes starts a comment.
template <class Visit> void ForEachIniLine(std::string_view ini, Visit visit)
{
    std::size_t start = 0;
    while (start < ini.size())
    {
        std::size_t i = start;
        std::size_t contentEnd = std::string_view::npos;
        bool inQuotes = false;
        while (i < ini.size() && !IsLineEnd(ini[i]))
        {
            const char c = ini[i++];
            if (contentEnd != std::string_view::npos)
            {
                continue;
            }
            if (c == '\\' && i < ini.size())
            {
                const char escaped = ini[i++];
                if (IsLineEnd(escaped) && i < ini.size() && IsLineEnd(ini[i]) && ini[i] != escaped)
                {
                    ++i;
                }
            }
            else if (c == '"')
            {
                inQuotes = !inQuotes;
            }
            else if (c == ';' && !inQuotes)
            {
                contentEnd = i - 1;
            }
        }
        visit(ini.substr(start, std::min(contentEnd, i) - start));
        start = i + 1;
    }
}

} // namespace

std::string IniValueText(std::string_view written)
{
    const std::optional<std::u16string> units = UnescapedValue(written);
    if (!units)
    {
        return {};
    }
    std::u16string_view text = *units;
    constexpr std::u16string_view byteArray = u"@ByteArray(";
    if (text.starts_with(byteArray) && text.ends_with(u')'))
    {
        text = text.substr(byteArray.size(), text.size() - byteArray.size() - 1);
        // Bytes stand in a @ByteArray as characters up to U+00FF; Qt makes
        // any other a "?".
        std::string bytes;
        for (const char16_t unit : text)
        {
            bytes += unit <= 0xFF ? static_cast<char>(unit) : '?';
        }
        return ValidUtf8(bytes);
    }
    // Qt doubles an "@" that starts a plain value, so that it names no type.
    if (text.starts_with(u"@@"))
    {
        text.remove_prefix(1);
    }
    return Utf8OfUnits(text);
}

std::vector<std::optional<std::string>> IniValues(std::string_view ini,
                                                  std::span<const IniKey> keys)
{
    std::vector<std::optional<std::string_view>> written(keys.size());
    // Keys above the first section are Qt's top level, which it writes as
    // [General].
    std::string_view section = "General";
    ForEachIniLine(ini,
                   [&](std::string_view line)
                   {
                       line = Trimmed(line);
                       if (line.starts_with('['))
                       {
                           section = Trimmed(line.substr(1, line.find(']') - 1));
                           return;
                       }
                       const std::size_t equals = line.find('=');
                       if (equals == std::string_view::npos)
                       {
                           return;
                       }
                       const std::string_view key = Trimmed(line.substr(0, equals));
                       for (std::size_t k = 0; k < keys.size(); ++k)
                       {
                           if (EqualIgnoringCase(section, keys[k].section) &&
                               EqualIgnoringCase(key, keys[k].key))
                           {
                               written[k] = line.substr(equals + 1);
                           }
                       }
                   });
    std::vector<std::optional<std::string>> values;
    for (const std::optional<std::string_view>& value : written)
    {
        values.push_back(value ? std::optional(IniValueText(*value)) : std::nullopt);
    }
    return values;
}
