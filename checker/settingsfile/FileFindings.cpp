#include "checker/settingsfile/FileFindings.h"

#include "checker/glide/GlideVerdict.h"
#include "checker/settingsfile/LineFindings.h"
#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "settings/SettingsApply.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace
{

// Where the NUL tail starts: the NUL bytes and white space that end the
// file, if a NUL is among them; without one, trailing white space is no tail.
std::size_t TailStart(std::string_view bytes)
{
    std::size_t start = bytes.size();
    while (start > 0 && IsBlankOrNul(bytes[start - 1]))
    {
        --start;
    }
    return bytes.find('\0', start) == std::string_view::npos ? bytes.size() : start;
}

// A code unit a text editor shows as text: white space that ends or lays out
// lines, or a character that is no control character.
bool IsTextUnit(std::uint16_t unit)
{
    return unit == '\t' || unit == '\n' || unit == '\r' ||
           (unit >= 0x20 && unit != 0x7F && !(unit >= 0x80 && unit < 0xA0));
}

// bytes read as UTF-16 of one byte order: text when every surrogate is
// paired and nearly every unit is text, in lines (or one line of nothing
// but text, as Notepad saves a single setting).
bool ReadsAsUtf16(std::string_view bytes, bool bigEndian)
{
    const std::size_t units = bytes.size() / 2;
    std::size_t text = 0;
    bool lineBreak = false;
    bool highSurrogate = false;
    for (std::size_t i = 0; i < units; ++i)
    {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        const auto unit =
            static_cast<std::uint16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        if (low != highSurrogate || (high && highSurrogate))
        {
            return false;
        }
        highSurrogate = high;
        text += IsTextUnit(unit) ? 1 : 0;
        lineBreak = lineBreak || unit == '\n';
    }
    return units > 0 && !highSurrogate && text * 10 >= units * 9 && (lineBreak || text == units);
}

// "UTF-16 LE", "UTF-16 BE" or "UTF-16" when the file is 16-bit text; nullptr
// when it is not. bytes is the whole file, text the part before its NUL
// tail, which may have taken the last character's zero byte.
const char* SixteenBitEncoding(std::string_view bytes, std::string_view text)
{
    if (text.starts_with("\xFF\xFE"))
    {
        return "UTF-16 LE";
    }
    if (text.starts_with("\xFE\xFF"))
    {
        return "UTF-16 BE";
    }
    const std::string_view units =
        bytes.substr(0, std::min(bytes.size(), text.size() + text.size() % 2));
    // Latin text holds its zero bytes in the second byte of each unit when
    // little-endian, in the first when big-endian.
    std::size_t evenNuls = 0;
    for (std::size_t i = 0; i < units.size(); i += 2)
    {
        evenNuls += units[i] == '\0' ? 1 : 0;
    }
    const std::size_t oddNuls =
        static_cast<std::size_t>(std::count(units.begin(), units.end(), '\0')) - evenNuls;
    if (oddNuls + evenNuls < 2)
    {
        return nullptr;
    }
    return ReadsAsUtf16(units, evenNuls > oddNuls) ? "UTF-16" : nullptr;
}

// Control bytes other than white space, NUL among them.
std::size_t ControlBytes(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(),
                      [](char c)
                      {
                          const auto byte = static_cast<unsigned char>(c);
                          return (byte < 0x20 && !IsSettingsWhiteSpace(c)) || byte == 0x7F;
                      }));
}

Finding FileFinding(std::size_t line, FindingKind kind, Severity severity, std::string headline)
{
    return Finding{
        .lineNumber = line, .kind = kind, .severity = severity, .headline = std::move(headline)};
}

// What to do about a value that breaks the glide, true of that value.
std::string BreakFix(SettingKey key, float value, GlideBreak broken)
{
    const bool tooLarge =
        broken == GlideBreak::ForwardTooFast ||
        (broken != GlideBreak::NoForwardMovement && key != SettingKey::Falling_Speed);
    const char* advice = tooLarge
                             ? (value < 0.0f ? "use a number nearer 0" : "use a smaller number")
                         : value < 0.0f ? "use a positive number"
                                        : "use a larger number";
    GlideSettings defaults;
    return std::string(advice) + "; the default is " + NumberText(SettingOf(defaults, key));
}

} // namespace

GlideSettings SettingsOf(const EffectiveSettingsTable& effective)
{
    GlideSettings settings;
    for (std::size_t key = 0; key < effective.size(); ++key)
    {
        SettingOf(settings, static_cast<SettingKey>(key)) = effective[key].value;
    }
    return settings;
}

std::optional<Finding> SixteenBitText(std::string_view bytes, bool anyApplied)
{
    if (bytes.empty() || anyApplied)
    {
        return std::nullopt;
    }
    // Judged without a NUL tail, which a crash may add to any file.
    const char* encoding = SixteenBitEncoding(bytes, bytes.substr(0, TailStart(bytes)));
    if (encoding == nullptr)
    {
        return std::nullopt;
    }
    Finding finding = FileFinding(0, FindingKind::SixteenBitEncoding, Severity::Ignored,
                                  "the file is saved as Unicode, which the plug-in cannot "
                                  "read: nothing in it applies");
    finding.detail = std::string("(") + encoding + ": a zero byte beside every character)";
    finding.fix = FixOf(encodingFix);
    return finding;
}

bool IsNoText(std::string_view bytes, bool anyApplied)
{
    if (bytes.empty() || anyApplied)
    {
        return false;
    }
    const std::string_view text = bytes.substr(0, TailStart(bytes));
    const std::size_t controls = ControlBytes(text);
    // A stray control byte is a line's problem; this many is no text at all.
    return controls >= 8 && controls * 20 >= text.size();
}

std::optional<Finding> NulTail(std::string_view bytes)
{
    const std::size_t tail = TailStart(bytes);
    const auto nuls = static_cast<std::size_t>(
        std::count(bytes.begin() + static_cast<std::ptrdiff_t>(tail), bytes.end(), '\0'));
    if (nuls == 0)
    {
        return std::nullopt;
    }
    // Line feeds inside the tail move its start to the first NUL's line.
    const std::string_view before = bytes.substr(0, bytes.find('\0', tail));
    const auto line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    // The reader stops each line at its first NUL, so the tail reads as
    // nothing: it costs nothing.
    Finding finding =
        FileFinding(line, FindingKind::NulTail, Severity::Note,
                    "the file ends in " + std::to_string(nuls) +
                        (nuls == 1 ? " invisible character" : " invisible characters") +
                        ", as a crash may leave behind; harmless");
    finding.detail = "zero bytes (00): the plug-in stops reading a line at one";
    return finding;
}

Finding OverriddenFinding(std::size_t line, std::size_t winner, SettingKey key,
                          std::string_view number)
{
    return FileFinding(line, FindingKind::Overridden, Severity::Ignored,
                       "line " + std::to_string(winner) + " sets " +
                           std::string(SettingKeyName(key)) + " again (to " + std::string(number) +
                           "), and the last one wins");
}

std::optional<Finding> BreaksGlideFinding(SettingKey key, float value, std::size_t line)
{
    GlideSettings settings;
    SettingOf(settings, key) = value;
    const GlideVerdict verdict = JudgeGlide(settings);
    const GlideBandResult* broken = verdict.FirstBroken();
    if (broken == nullptr)
    {
        return std::nullopt;
    }
    Finding finding =
        FileFinding(line, FindingKind::BreaksGlide, Severity::Breaks, GlideBreakReason(verdict));
    finding.detail = GlideBreakConsequence(verdict);
    finding.fix = FixOf(BreakFix(key, value, *broken->broken));
    return finding;
}

std::vector<Finding> ValueFindings(const EffectiveSettingsTable& effective)
{
    std::vector<Finding> findings;
    std::array<bool, settingKeyNames.size()> breaks{};
    for (std::size_t key = 0; key < breaks.size(); ++key)
    {
        const EffectiveSetting& setting = effective[key];
        if (std::optional<Finding> breaker =
                BreaksGlideFinding(static_cast<SettingKey>(key), setting.value, setting.line))
        {
            findings.push_back(std::move(*breaker));
            breaks[key] = true;
        }
    }
    const GlideVerdict verdict = JudgeGlide(SettingsOf(effective));
    if (findings.empty() && verdict.FirstBroken() != nullptr)
    {
        Finding finding = FileFinding(0, FindingKind::BreaksGlide, Severity::Breaks,
                                      "together the settings break the glide");
        finding.detail = GlideBreakReason(verdict);
        finding.fix = FixOf("bring the values nearer the defaults");
        findings.push_back(std::move(finding));
    }
    // A lift the other way is the player's choice; it may still surprise.
    const struct
    {
        SettingKey key;
        std::size_t band; // in glideBands
        const char* what;
    } lifts[] = {{SettingKey::LiftUp_Speed, 1, "pulls down in lift-up"},
                 {SettingKey::LiftDown_Speed, 2, "lifts in lift-down"}};
    for (const auto& lift : lifts)
    {
        const auto key = static_cast<std::size_t>(lift.key);
        if (effective[key].value < 0.0f && !breaks[key])
        {
            findings.push_back(FileFinding(
                effective[key].line, FindingKind::LiftTheOtherWay, Severity::Note,
                "a negative " + std::string(SettingKeyName(lift.key)) + " " + lift.what +
                    ": a fall of " + PlayerNumberText(standardFallVelocity.z) + " becomes " +
                    PlayerNumberText(verdict.bands[lift.band].velocity.z)));
        }
    }
    return findings;
}
