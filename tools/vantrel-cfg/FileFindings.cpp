#include "tools/vantrel-cfg/FileFindings.h"

#include "settings/SettingsReader.h"
#include "tools/vantrel-cfg/KeySuggestion.h"
#include "tools/vantrel-cfg/NumberText.h"
#include "tools/vantrel-cfg/Preview.h"

#include <algorithm>
#include <string_view>

namespace
{

constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";

// Falling_Speed divides the descent; below this, a fall of a few units per
// step already overflows single precision or comes close to it.
constexpr float smallestSafeFallingSpeed = 1e-30f;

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
    const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), firstNul);
    file.tailLine = static_cast<std::size_t>(line - lineStarts.begin());
    return file;
}

std::optional<std::string> SixteenBitEncoding(const std::vector<std::string>& lines,
                                              const FileBytes& file)
{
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
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && !IsSettingsWhiteSpace(c) && c != '\n') || byte == 0x7F;
        }));
}

Finding FileFinding(FindingKind kind, std::string detail)
{
    Finding finding;
    finding.kind = kind;
    finding.severity = Severity::Ignored;
    finding.detail = std::move(detail);
    return finding;
}

Finding ValueFinding(FindingKind kind, SettingKey key, const SettingSource& source,
                     std::string detail)
{
    Finding finding;
    finding.lineNumber = source.line;
    finding.kind = kind;
    finding.severity = Severity::Breaks;
    finding.key = key;
    finding.token = KeyName(key);
    finding.number = source.number;
    finding.value = source.value;
    finding.detail = std::move(detail);
    return finding;
}

} // namespace

std::optional<Finding> UnreadableAsText(const std::vector<std::string>& lines, bool anyApplied)
{
    if (lines.empty() || anyApplied)
    {
        return std::nullopt;
    }
    const FileBytes file = Bytes(lines);
    if (const std::optional<std::string> encoding = SixteenBitEncoding(lines, file))
    {
        return FileFinding(FindingKind::SixteenBitEncoding, *encoding);
    }
    const std::string_view text = std::string_view(file.bytes).substr(0, file.tailStart);
    const std::size_t controls = ControlBytes(text);
    // A stray control byte is a line's problem; this many is no text at all.
    if (controls >= 8 && controls * 20 >= text.size())
    {
        Finding finding = FileFinding(FindingKind::NotText, std::to_string(controls) + " of its " +
                                                                std::to_string(text.size()));
        if (text.starts_with("MZ"))
        {
            finding.meant = "a Windows program or DLL";
        }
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
    Finding finding = FileFinding(FindingKind::NulTail, std::to_string(file.tailNuls));
    finding.lineNumber = file.tailLine;
    // The reader stops each line at its first NUL, so the tail reads as
    // nothing: it costs nothing.
    finding.severity = Severity::Note;
    return finding;
}

std::optional<Finding> GlideBreaker(SettingKey key, const SettingSource& source)
{
    // What the plug-in's own glide step makes of the preview's example, a
    // fall of 9 with a step of (1, 0.5), in a plain glide. There the descent
    // depends on Falling_Speed alone and the step on Forward_Speed alone.
    GlideSettings settings;
    SettingOf(settings, key) = source.value;
    const BandStep glide = PreviewGlide(settings, {3.0f, -2.0f, -9.0f}, {1.0f, 0.5f}).steps[0];
    if (key == SettingKey::Falling_Speed && source.value < 0.0f)
    {
        return ValueFinding(FindingKind::NegativeFallingSpeed, key, source,
                            NumberText(glide.velocity.z));
    }
    if (key == SettingKey::Falling_Speed && source.value > 0.0f &&
        source.value < smallestSafeFallingSpeed)
    {
        return ValueFinding(FindingKind::TinyFallingSpeed, key, source,
                            NumberText(glide.velocity.z));
    }
    if (key == SettingKey::Forward_Speed && source.value < 0.0f)
    {
        return ValueFinding(FindingKind::NegativeForwardSpeed, key, source,
                            NumberText(glide.movement.x));
    }
    return std::nullopt;
}

void FindGlideBreakers(const std::array<SettingSource, settingKeyNames.size()>& sources,
                       std::vector<Finding>& findings)
{
    for (const SettingKey key : {SettingKey::Falling_Speed, SettingKey::Forward_Speed})
    {
        if (std::optional<Finding> breaker =
                GlideBreaker(key, sources[static_cast<std::size_t>(key)]))
        {
            findings.push_back(std::move(*breaker));
        }
    }
}
