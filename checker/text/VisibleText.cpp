/*
 * Turns raw bytes into UTF-8 that can be printed, with codes for what would not be seen. The
 * public functions first decide with IsUtf8 how the whole input is to be read, then hand that
 * answer to Shown, which goes through it character by character: ASCII by AppendAscii, the rest
 * decoded by Utf8At or AnsiCharacter and written back by AppendUtf8. Nothing is kept between
 * calls.
 */
#include "checker/text/VisibleText.h"

#include <algorithm>
#include <optional>

namespace
{

constexpr std::string_view hexDigits = "0123456789ABCDEF";

// The byte is unsigned so that both halves are valid indexes: 0xEF gives 14 and 15, hence "\xEF".
void AppendCode(std::string& shown, unsigned char byte)
{
    shown += {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto character = Utf8At(text.substr(i));
        if (!character)
        {
            return false;
        }
        i += character->second;
    }
    return true;
}

// Characters a player cannot see or tell from a space: controls, the
// format characters of the zero-width kind, the byte-order mark, and the
// spaces that are no spaces to the plug-in.
bool IsInvisible(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 ||
           c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF) || (c >= 0xE0000 && c <= 0xE007F);
}

// An ASCII byte as it is shown; false when it is not ASCII.
bool AppendAscii(std::string& shown, char c)
{
    // The white-space controls and the backslash, each shown as a backslash
    // and the letter below it.
    constexpr std::string_view escaped = "\t\n\v\f\r\\";
    // Paired with escaped by position, so both must keep the same order and length: '\r' is at
    // index 4 in one and 'r' in the other. A NUL is in neither and becomes \x00 below.
    constexpr std::string_view letters = "tnvfr\\";
    const auto byte = static_cast<unsigned char>(c);
    if (const std::size_t escape = escaped.find(c); escape != std::string_view::npos)
    {
        shown += {'\\', letters[escape]};
    }
    else if (byte >= 0x20 && byte < 0x7F)
    {
        shown += c;
    }
    else if (byte < 0x80)
    {
        AppendCode(shown, byte);
    }
    return byte < 0x80;
}

// With utf8 set, bytes must be well-formed and end on a whole character, which is why the callers
// that shorten text look for a character boundary first.
std::string Shown(std::string_view bytes, bool utf8)
{
    std::string shown;
    for (std::size_t i = 0; i < bytes.size();)
    {
        if (AppendAscii(shown, bytes[i]))
        {
            ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const auto character = utf8 ? Utf8At(bytes.substr(i))
                                    : std::optional(std::pair{AnsiCharacter(byte), std::size_t{1}});
        const std::size_t length = character ? character->second : 1;
        // Zero can only come from AnsiCharacter here, for a byte without a character, since a NUL
        // byte was already handled as ASCII.
        if (character && character->first != 0 && !IsInvisible(character->first))
        {
            AppendUtf8(shown, character->first);
        }
        else
        {
            // The codes are those of the original bytes, not of the decoded character: a
            // non-breaking space shows as \xC2\xA0 in UTF-8 text but as \xA0 in Windows-1252.
            for (std::size_t k = 0; k < length; ++k)
            {
                AppendCode(shown, static_cast<unsigned char>(bytes[i + k]));
            }
        }
        i += length;
    }
    return shown;
}

} // namespace

std::optional<std::pair<char32_t, std::size_t>> Utf8At(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start an overlong form, and
    // from 0xF5 on the value would pass U+10FFFF.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || text.size() < length)
    {
        return std::nullopt;
    }
    constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t character = lead & leadBits[length];
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
        {
            return std::nullopt;
        }
        // Each further byte adds six bits: E2 80 8B goes from 0x2 to 0x80 to 0x200B.
        character = (character << 6) | (next & 0x3F);
    }
    // The least value that needs each length, by index; E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < smallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF))
    {
        return std::nullopt;
    }
    return std::pair{character, length};
}

std::string VisibleText(std::string_view bytes)
{
    return Shown(bytes, IsUtf8(bytes));
}

std::string Quoted(std::string_view bytes)
{
    // Decided on all the bytes before the cut, so a bad byte beyond it still makes the visible
    // part read in the code page.
    const bool utf8 = IsUtf8(bytes);
    if (bytes.size() <= maxQuotedBytes)
    {
        return "\"" + Shown(bytes, utf8) + "\"";
    }
    // Back to the start of the character the cut falls in.
    std::size_t cut = maxQuotedBytes;
    // Only for UTF-8: in a code page, bytes 0x80 to 0xBF can be characters of their own.
    while (utf8 && cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
    {
        --cut;
    }
    return "\"" + Shown(bytes.substr(0, cut), utf8) + "...\" (" + std::to_string(bytes.size()) +
           " bytes)";
}

std::string QuotedWithin(std::string_view bytes, std::size_t columns)
{
    std::string whole = Quoted(bytes);
    if (Columns(whole) <= columns)
    {
        return whole;
    }
    const bool utf8 = IsUtf8(bytes);
    const std::string end = "...\" (" + std::to_string(bytes.size()) + " bytes)";
    // Each cut is rendered and measured anew, because one byte may take one column or four. For 30
    // letters in 20 columns, the quote and the ending take 16, so the cut comes down to 4.
    for (std::size_t cut = std::min(bytes.size(), columns); cut > 0; --cut)
    {
        const bool inside = utf8 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80;
        if (!inside)
        {
            std::string shorter = "\"" + Shown(bytes.substr(0, cut), utf8) + end;
            if (Columns(shorter) <= columns)
            {
                return shorter;
            }
        }
    }
    return "\"" + end;
}

std::size_t Columns(std::string_view text)
{
    std::size_t columns = 0;
    for (const char c : text)
    {
        // Continuation bytes are skipped, so C3 A8 counts once.
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

std::string ByteCodes(std::string_view bytes)
{
    std::string codes;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Starting from a std::string makes each + append a character rather than add two char
        // values.
        codes +=
            std::string(codes.empty() ? "" : " ") + hexDigits[byte >> 4] + hexDigits[byte & 0x0F];
    }
    return codes;
}

// The reverse of Utf8At, without its checks on c: U+201C splits into 2, 0 and 0x1C, giving E2 80
// 9C.
void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80)
    {
        text += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        text += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    else if (c < 0x10000)
    {
        text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    }
    else
    {
        text += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                 static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
}
