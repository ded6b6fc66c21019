/*
 * Splits one settings line into views of a key token, a number and the remaining text, then
 * settles on a verdict for it. ScanSettingsLine cuts the line at its first NUL, walks forward
 * through token, white space and number, and hands the filled result to Judge, which looks up the
 * key and picks the verdict. The text is not copied, so the views hold only as long as the line's
 * bytes do.
 */
#include "settings/LineScanner.h"

#include "settings/DecimalNumber.h"

#include <cmath>

namespace
{

// Every position here is within the line, so the part is taken without the
// range check of string_view::substr, whose exception the plug-in cannot
// carry.
std::string_view Part(std::string_view text, std::size_t from, std::size_t length)
{
    return std::string_view(text.data() + from, length);
}

std::string_view From(std::string_view text, std::size_t from)
{
    return Part(text, from, text.size() - from);
}

std::size_t SkipWhiteSpace(std::string_view text, std::size_t from)
{
    while (from < text.size() && IsSettingsWhiteSpace(text[from]))
    {
        ++from;
    }
    return from;
}

std::size_t SkipToken(std::string_view text, std::size_t from)
{
    while (from < text.size() && !IsSettingsWhiteSpace(text[from]))
    {
        ++from;
    }
    return from;
}

bool FindKey(std::string_view token, SettingKey& key)
{
    for (std::size_t i = 0; i < settingKeyNames.size(); ++i)
    {
        if (token == settingKeyNames[i])
        {
            // The index doubles as the enumerator, so settingKeyNames must keep the order of
            // SettingKey: "LiftUp_Speed" at index 2 gives SettingKey::LiftUp_Speed.
            key = static_cast<SettingKey>(i);
            return true;
        }
    }
    return false;
}

LineVerdict Judge(ScannedLine& scanned)
{
    if (scanned.token.starts_with("//"))
    {
        return LineVerdict::Comment;
    }
    if (scanned.token.size() > maxKeyTokenLength)
    {
        return LineVerdict::TokenTooLong;
    }
    if (scanned.number.empty())
    {
        return LineVerdict::NoNumber;
    }
    // Fills scanned.key, which the Falling_Speed check below depends on; a failed lookup leaves
    // the key at its default.
    if (!FindKey(scanned.token, scanned.key))
    {
        return LineVerdict::UnknownKey;
    }
    if (std::isinf(scanned.value))
    {
        return LineVerdict::OutOfRange;
    }
    // The physics hook divides by this setting.
    if (scanned.key == SettingKey::Falling_Speed && scanned.value == 0.0f)
    {
        // Negative zero compares equal to 0.0f, so "-0" ends here too, as does "1e-60", which
        // rounds to zero.
        return LineVerdict::ZeroFallingSpeed;
    }
    return LineVerdict::Applied;
}

} // namespace

ScannedLine ScanSettingsLine(std::string_view line) noexcept
{
    ScannedLine scanned;
    const std::string_view read = ScannedPartOf(line);
    scanned.cutAtNul = read.size() < line.size();
    line = read;

    const std::size_t tokenStart = SkipWhiteSpace(line, 0);
    if (tokenStart == line.size())
    {
        scanned.verdict = LineVerdict::Blank;
        return scanned;
    }
    const std::size_t tokenEnd = SkipToken(line, tokenStart);
    scanned.token = Part(line, tokenStart, tokenEnd - tokenStart);

    // The token ends at white space or at the end of the line; only in the
    // first case can a number follow.
    const std::size_t numberStart = SkipWhiteSpace(line, tokenEnd);
    const std::size_t numberLength =
        numberStart > tokenEnd ? DecimalNumberLength(From(line, numberStart)) : 0;
    if (numberLength > 0)
    {
        // For "LiftUp_Speed 12abc" the token ends at 12 and the number starts at 13 with length 2,
        // leaving "abc" as rest.
        scanned.number = Part(line, numberStart, numberLength);
        scanned.value = DecimalToFloat(scanned.number);
        scanned.rest = From(line, numberStart + numberLength);
    }
    else
    {
        scanned.rest = From(line, tokenEnd);
    }
    scanned.verdict = Judge(scanned);
    return scanned;
}
