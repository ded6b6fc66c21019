/*
 * Turns what concerns a settings file as a whole, or the values it ends up with, into findings.
 * UnreadableAsText and NulTail take the lines, join them again through Bytes and count NUL and
 * control bytes; the part before a NUL tail is what gets judged as text. BreaksGlideFinding and
 * FindValueFindings take values instead and ask JudgeGlide what the glide does with them. Both
 * paths build their results with FileFinding, and nothing is shared between calls.
 */
#include "tools/vantrel-cfg/FileFindings.h"

#include "settings/SettingsApply.h"
#include "settings/SettingsReader.h"
#include "tools/vantrel-cfg/GlideVerdict.h"
#include "tools/vantrel-cfg/KeySuggestion.h"
#include "tools/vantrel-cfg/LineFindings.h"
#include "tools/vantrel-cfg/NumberText.h"

#include <algorithm>
#include <string_view>

namespace
{

constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";

// The line feed counts because Bytes puts one after each line, so a tail that spans several lines
// is still one unbroken run.
bool IsTailByte(char c)
{
    return c == '\0' || IsSettingsWhiteSpace(c) || c == '\n';
}

// The file's bytes again, its lines joined by line feeds (whether the last
// line had one matters to no count here), and where its NUL tail starts.
struct FileBytes
{
    std::string bytes;
    std::size_t tailStart = 0; // the NUL tail, if any, is bytes[tailStart, end)
    std::size_t tailNuls = 0;  // NUL bytes in it
    std::size_t tailLine = 0;  // the line it starts on, from 1
};

// Walks back from the end over tail bytes, then counts the NULs passed. For the lines "A 1" and
// two NULs, the bytes are "A 1", a line feed, two NULs and a line feed: the walk stops at offset
// 3, tailNuls is 2, and the first NUL at offset 4 gives tailLine 2.
FileBytes Bytes(const std::vector<std::string>& lines)
{
    FileBytes file;
    std::vector<std::size_t> lineStarts;
    for (const std::string& line : lines)
    {
        lineStarts.push_back(file.bytes.size());
        file.bytes += line;
        file.bytes += '\n';
    }
    std::size_t start = file.bytes.size();
    while (start > 0 && IsTailByte(file.bytes[start - 1]))
    {
        --start;
    }
    file.tailNuls = static_cast<std::size_t>(std::count(
        file.bytes.begin() + static_cast<std::ptrdiff_t>(start), file.bytes.end(), '\0'));
    // Without a NUL in it, trailing white space is no tail.
    file.tailStart = file.tailNuls == 0 ? file.bytes.size() : start;
    // Line feeds inside the tail move its start to the first NUL's line.
    const std::size_t firstNul = file.bytes.find('\0', file.tailStart);
    // The first line that starts after the NUL has, counted from 0, the same index as the NUL's
    // own line counted from 1. Without a tail the search finds no NUL and tailLine means nothing,
    // so check tailNuls first.
    const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), firstNul);
    file.tailLine = static_cast<std::size_t>(line - lineStarts.begin());
    return file;
}

// "UTF-16 LE", "UTF-16 BE" or "UTF-16" when the file is 16-bit text.
std::optional<std::string> SixteenBitEncoding(const std::vector<std::string>& lines,
                                              const FileBytes& file)
{
    // front() needs at least one line; UnreadableAsText returns early on an empty list.
    if (lines.front().starts_with(utf16LittleEndianMark))
    {
        return "UTF-16 LE";
    }
    if (lines.front().starts_with(utf16BigEndianMark))
    {
        return "UTF-16 BE";
    }
    // Every other byte NUL; a NUL tail is not part of the text.
    const std::string_view text = std::string_view(file.bytes).substr(0, file.tailStart);
    const auto nuls = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
    // Plain English text in UTF-16 is about half NUL bytes; asking for a quarter leaves room for
    // characters whose two bytes are both non-zero. In "a", "b" and "c", each followed by a NUL,
    // the last NUL goes to the tail, which leaves 2 NULs in 5 bytes: 8 >= 5, so it counts as
    // UTF-16.
    if (nuls >= 2 && nuls * 4 >= text.size())
    {
        return "UTF-16";
    }
    return std::nullopt;
}

// Control bytes other than white space, NUL among them, outside the tail.
std::size_t ControlBytes(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(),
        [](char c)
        {
            // Where char is signed, bytes from 0x80 up are negative and would pass the test
            // against 0x20, so accented letters would count as control bytes without this cast.
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && !IsSettingsWhiteSpace(c) && c != '\n') || byte == 0x7F;
        }));
}

Finding FileFinding(FindingKind kind, Severity severity, std::string headline)
{
    return Finding{0, kind, severity, std::move(headline), {}, {}, {}};
}

// What to do about a value that breaks the glide, true of that value.
std::string BreakFix(SettingKey key, float value, GlideBreak broken)
{
    // A default-constructed GlideSettings supplies the standard value that each piece of advice
    // ends with.
    GlideSettings defaults;
    const std::string standard = NumberText(SettingOf(defaults, key));
    // Decides which way the value has to move. Too much forward speed always means too large, and
    // no forward movement never does. For the other breaks it depends on the key: Falling_Speed is
    // a divisor, so there a small value does the damage, while any other key is too far from 0.
    const bool tooLarge =
        broken == GlideBreak::ForwardTooFast ||
        (broken != GlideBreak::NoForwardMovement && key != SettingKey::Falling_Speed);
    if (value < 0.0f && !tooLarge)
    {
        return "use a positive number; the default is " + standard;
    }
    // Too large is a matter of distance from 0: for a negative value "smaller" would send the
    // player the wrong way, so the advice says "nearer 0".
    if (tooLarge)
    {
        return (value < 0.0f ? "use a number nearer 0" : "use a smaller number") +
               std::string("; the default is ") + standard;
    }
    // What is left is zero or above and too small, such as a tiny Falling_Speed.
    return "use a larger number; the default is " + standard;
}

} // namespace

std::optional<Finding> UnreadableAsText(const std::vector<std::string>& lines, bool anyApplied)
{
    if (lines.empty() || anyApplied)
    {
        return std::nullopt;
    }
    const FileBytes file = Bytes(lines);
    // This has to come before the control byte count: the NULs of 16-bit text are control bytes
    // too, and such a file would be reported as no text at all.
    if (const std::optional<std::string> encoding = SixteenBitEncoding(lines, file))
    {
        Finding finding = FileFinding(FindingKind::SixteenBitEncoding, Severity::Ignored,
                                      "the file is saved as Unicode, which the plug-in cannot "
                                      "read: nothing in it applies");
        finding.detail = "(" + *encoding + ": a zero byte beside every character)";
        finding.fix = encodingFix;
        return finding;
    }
    const std::string_view text = std::string_view(file.bytes).substr(0, file.tailStart);
    // Both limits below must be met: at least 8 control bytes, and at least one byte in twenty.
    // With 8 of them, a text of 160 bytes is reported and one of 161 is not.
    const std::size_t controls = ControlBytes(text);
    // A stray control byte is a line's problem; this many is no text at all.
    if (controls >= 8 && controls * 20 >= text.size())
    {
        Finding finding =
            FileFinding(FindingKind::NotText, Severity::Ignored,
                        std::string("this is not a text file") +
                            (text.starts_with("MZ") ? " (it is a Windows program or DLL)" : "") +
                            ": no setting in it applies");
        finding.detail = std::to_string(controls) + " of its " + std::to_string(text.size()) +
                         " bytes are control characters";
        finding.fix = "the settings file, Vantrel.cfg, is plain text: write it in Notepad";
        return finding;
    }
    return std::nullopt;
}

std::optional<Finding> NulTail(const std::vector<std::string>& lines)
{
    const FileBytes file = Bytes(lines);
    if (file.tailNuls == 0)
    {
        return std::nullopt;
    }
    // The reader stops each line at its first NUL, so the tail reads as
    // nothing: it costs nothing.
    Finding finding = FileFinding(FindingKind::NulTail, Severity::Note,
                                  "the file ends in " + std::to_string(file.tailNuls) +
                                      " invisible characters, as a crash leaves them; harmless");
    // Replaces the 0 from FileFinding, so the note points at the line with the first NUL of the
    // tail.
    finding.lineNumber = file.tailLine;
    finding.detail = "zero bytes (00): the plug-in stops reading a line at one";
    return finding;
}

// The finding sits on the losing line; the winning line and its number appear only in the
// headline.
Finding OverriddenFinding(std::size_t line, std::size_t winner, SettingKey key,
                          std::string_view number)
{
    Finding finding =
        FileFinding(FindingKind::Overridden, Severity::Ignored,
                    "line " + std::to_string(winner) + " sets " + std::string(KeyName(key)) +
                        " again (to " + std::string(number) + "), and the last one wins");
    finding.lineNumber = line;
    return finding;
}

std::optional<Finding> BreaksGlideFinding(SettingKey key, float value, std::size_t line)
{
    // Every other setting stays at its default, so a break found here is the doing of this one
    // value.
    GlideSettings settings;
    SettingOf(settings, key) = value;
    const GlideVerdict verdict = JudgeGlide(settings);
    const GlideBandResult* broken = verdict.FirstBroken();
    if (broken == nullptr)
    {
        return std::nullopt;
    }
    Finding finding =
        FileFinding(FindingKind::BreaksGlide, Severity::Breaks, GlideBreakReason(verdict));
    finding.lineNumber = line;
    // Relies on FirstBroken returning a band whose broken member is set.
    finding.fix = BreakFix(key, value, *broken->broken);
    return finding;
}

// Works in three passes: each value alone among defaults, then all values together, then the lifts
// that act the other way. The later passes read breaks, filled by the first, to avoid saying the
// same thing twice.
void FindValueFindings(const GlideSettings& settings,
                       const std::array<std::size_t, settingKeyNames.size()>& lines,
                       std::vector<Finding>& findings)
{
    // Indexed by the number of the SettingKey, as lines is; the casts below depend on that shared
    // order.
    std::array<bool, settingKeyNames.size()> breaks{};
    for (std::size_t key = 0; key < lines.size(); ++key)
    {
        const auto settingKey = static_cast<SettingKey>(key);
        GlideSettings copy = settings;
        if (std::optional<Finding> breaker =
                BreaksGlideFinding(settingKey, SettingOf(copy, settingKey), lines[key]))
        {
            findings.push_back(std::move(*breaker));
            breaks[key] = true;
        }
    }
    const GlideVerdict verdict = JudgeGlide(settings);
    const bool anyBreaks = std::find(breaks.begin(), breaks.end(), true) != breaks.end();
    if (!anyBreaks && verdict.FirstBroken() != nullptr)
    {
        Finding finding = FileFinding(FindingKind::BreaksGlide, Severity::Breaks,
                                      "together the settings break the glide");
        finding.detail = GlideBreakReason(verdict);
        finding.fix = "bring the values nearer the defaults";
        findings.push_back(std::move(finding));
    }
    // A lift the other way is the player's choice; it may still surprise.
    const struct
    {
        bool other;
        SettingKey key;
        std::size_t band; // in glideBands
        const char* what;
    } lifts[] = {{verdict.liftUpPullsDown, SettingKey::LiftUp_Speed, 1, "pulls down in lift-up"},
                 {verdict.liftDownLifts, SettingKey::LiftDown_Speed, 2, "lifts in lift-down"}};
    for (const auto& lift : lifts)
    {
        const auto key = static_cast<std::size_t>(lift.key);
        // A lift value that already has a breaking finding gets no milder note on top.
        if (lift.other && !breaks[key])
        {
            // The index comes from the table above, so a change to the order of the bands must be
            // made there too.
            const GlideBandResult& band = verdict.bands[lift.band];
            Finding finding =
                FileFinding(FindingKind::LiftTheOtherWay, Severity::Note,
                            "a negative " + std::string(KeyName(lift.key)) + " " + lift.what +
                                ": a fall of " + PlayerNumberText(standardFallVelocity.z) +
                                " becomes " + PlayerNumberText(band.velocity.z));
            finding.lineNumber = lines[key];
            findings.push_back(std::move(finding));
        }
    }
}
