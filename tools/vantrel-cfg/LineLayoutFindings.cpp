#include "tools/vantrel-cfg/LineLayoutFindings.h"

#include "tools/vantrel-cfg/FileFindings.h"
#include "tools/vantrel-cfg/LineFindings.h"
#include "tools/vantrel-cfg/LineText.h"
#include "tools/vantrel-cfg/NumberFindings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace
{

bool IsSettingSeparator(char c)
{
    return IsSettingsWhiteSpace(c) || c == ',';
}

bool IsRem(std::string_view word)
{
    return word.size() == 3 && (word[0] == 'R' || word[0] == 'r') &&
           (word[1] == 'E' || word[1] == 'e') && (word[2] == 'M' || word[2] == 'm');
}

// The comment marks players bring from other formats, which the plug-in does
// not know; "/*" comes before the "/" it begins with.
constexpr std::array<std::string_view, 6> commentMarkers = {"/*", "--", "#", ";", "'", "/"};

// The mark a line's first word begins with, if it is a comment in some other
// format: "#", ";", "--", "'", "/*", a single "/", or the word REM.
std::string_view LineCommentMarker(std::string_view token)
{
    if (IsRem(token))
    {
        return token;
    }
    if (token.starts_with("//"))
    {
        return {};
    }
    for (const std::string_view marker : commentMarkers)
    {
        if (token.starts_with(marker))
        {
            return marker;
        }
    }
    return {};
}

// text up to its first white space.
std::string_view FirstWordOf(std::string_view text)
{
    return text.substr(
        0, static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsSettingsWhiteSpace) -
                                    text.begin()));
}

// Where a remark begins in what follows the number: at "#" or ";" anywhere,
// or at a word that begins with "//" or another comment mark (a lone "/"
// aside, which after a number is more likely a fraction) or is REM.
std::size_t TrailingCommentStart(std::string_view after)
{
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        if (after[i] == '#' || after[i] == ';')
        {
            return i;
        }
        if (i > 0 && !IsSettingSeparator(after[i - 1]))
        {
            continue;
        }
        const std::string_view word = after.substr(i);
        const std::string_view marker = LineCommentMarker(FirstWordOf(word));
        if (word.starts_with("//") || (!marker.empty() && marker != "/"))
        {
            return i;
        }
    }
    return std::string_view::npos;
}

bool IsKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A key, in any letter case, a number after it, and the line that sets it.
struct LaterSetting
{
    SettingKey key;
    KeyHint hint = KeyHint::None;
    std::string line;    // the key as the plug-in spells it, a space and the number
    std::size_t end = 0; // where the number ends in the text it was read from
    std::string written; // the text from the key to the end of the number, as written
    std::string moved;   // the key and the whole word of the number, as on a line of its own
};

// "Falling_Speed 2", "falling_speed 2", "Falling_Speed=2", "(Falling_Speed: 2":
// whatever the player wrote around it, a key and a number later on a line
// look like a setting that does nothing.
std::optional<LaterSetting> ReadLaterSetting(std::string_view word)
{
    const std::size_t nameStart = static_cast<std::size_t>(
        std::find_if(word.begin(), word.end(),
                     [](char c) { return IsKeyCharacter(c) || IsDigit(c); }) -
        word.begin());
    const std::string_view before = word.substr(0, nameStart);
    if (nameStart == word.size() || IsDigit(word[nameStart]) ||
        std::any_of(before.begin(), before.end(), IsSettingsWhiteSpace))
    {
        return std::nullopt;
    }
    const std::size_t nameEnd = static_cast<std::size_t>(
        std::find_if_not(word.begin() + static_cast<std::ptrdiff_t>(nameStart), word.end(),
                         IsKeyCharacter) -
        word.begin());
    const KeySuggestion name = SuggestKey(word.substr(nameStart, nameEnd - nameStart));
    if (name.hint != KeyHint::Exact && name.hint != KeyHint::Case)
    {
        return std::nullopt;
    }
    LaterSetting later{
        *name.key, name.hint == KeyHint::Case ? KeyHint::Case : KeyHint::None, {}, 0, {}, {}};
    std::size_t valueStart = nameEnd;
    while (valueStart < word.size() && IsSettingsWhiteSpace(word[valueStart]))
    {
        ++valueStart;
    }
    if (valueStart < word.size() && (word[valueStart] == '=' || word[valueStart] == ':'))
    {
        ++valueStart;
        if (later.hint == KeyHint::None)
        {
            later.hint = KeyHint::Separator;
        }
    }
    const std::string candidate =
        std::string(KeyName(later.key)) + " " + std::string(word.substr(valueStart));
    const ScannedLine scanned = ScanSettingsLine(candidate);
    if (scanned.verdict != LineVerdict::Applied)
    {
        return std::nullopt;
    }
    const std::size_t numberEnd = EndIn(candidate, scanned.number);
    later.line = std::string(KeyName(later.key)) + " " + std::string(scanned.number);
    later.end = valueStart + numberEnd - KeyName(later.key).size() - 1;
    later.written = word.substr(nameStart, later.end - nameStart);
    // "LiftUp_Speed 1,000, ...": the number as the player wrote it, without
    // the comma that lists the next setting.
    const std::size_t numberStart = StartIn(candidate, scanned.number);
    const auto wordEnd = std::find_if(candidate.begin() + static_cast<std::ptrdiff_t>(numberStart),
                                      candidate.end(), IsSettingsWhiteSpace);
    later.moved = candidate.substr(0, static_cast<std::size_t>(wordEnd - candidate.begin()));
    while (later.moved.ends_with(','))
    {
        later.moved.pop_back();
    }
    return later;
}

void NoteSettingInRemark(std::size_t lineNumber, std::string_view remark,
                         std::vector<Finding>& findings)
{
    for (std::size_t i = 0; i < remark.size(); ++i)
    {
        if (i > 0 && !IsSettingSeparator(remark[i - 1]))
        {
            continue;
        }
        const std::optional<LaterSetting> later = ReadLaterSetting(remark.substr(i));
        if (later)
        {
            Finding finding = FindingFor(lineNumber, FindingKind::SettingInRemark, Severity::Note,
                                         ScanSettingsLine(later->line));
            finding.meant = later->written;
            finding.detail = LineCommentMarker(FirstWordOf(remark));
            findings.push_back(std::move(finding));
            return;
        }
    }
}

} // namespace

// "#Forward_Speed 9", "-- LiftUp_Speed 3", "REM ...": no key begins with the
// comment marks of other file formats, so the plug-in skips the line, which
// is what a player who writes it means. The mark the plug-in knows is "//",
// and that is the only fix worth offering.
bool CheckDisabledSetting(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                          std::vector<Finding>& findings)
{
    const std::string_view marker = LineCommentMarker(scanned.token);
    if (marker.empty())
    {
        return false;
    }
    std::string_view body = text.substr(StartIn(text, scanned.token) + marker.size());
    // "##", ";;" and "----" are one mark, as their writer meant.
    if (marker.size() == 1 && marker != "/")
    {
        while (body.starts_with(marker))
        {
            body.remove_prefix(1);
        }
    }
    else if (marker == "--")
    {
        while (body.starts_with('-'))
        {
            body.remove_prefix(1);
        }
    }
    body = TrimLeft(body);
    if (marker == "/*")
    {
        const std::size_t close = body.rfind("*/");
        if (close != std::string_view::npos)
        {
            body = body.substr(0, close);
        }
        while (!body.empty() && IsSettingsWhiteSpace(body.back()))
        {
            body.remove_suffix(1);
        }
    }
    const ScannedLine inner = ScanSettingsLine(body);
    Finding finding = FindingFor(lineNumber, FindingKind::DisabledSetting, Severity::Note, inner);
    finding.token = scanned.token;
    finding.detail = marker;
    if (inner.verdict == LineVerdict::Applied)
    {
        finding.suggestion = "// " + std::string(body);
    }
    findings.push_back(std::move(finding));
    return true;
}

// "Forward_Speed 6 Falling_Speed 2": the plug-in reads one key and one number
// per line and ignores the rest, so every later key and number does nothing.
void CheckLaterSettings(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                        std::vector<Finding>& findings)
{
    if (scanned.verdict == LineVerdict::Blank || scanned.verdict == LineVerdict::Comment)
    {
        return;
    }
    std::string_view after = scanned.number.empty() ? AfterToken(text, scanned)
                                                    : text.substr(EndIn(text, scanned.number));
    // What follows a bare carriage return is the joined-lines finding's.
    after = after.substr(0, after.find('\r'));
    // "Forward_Speed 6 # Falling_Speed 2": the player wrote a remark, and
    // what is in it does nothing, as meant; a note says so, in case the
    // mark was meant to list settings ("6; Falling_Speed 2"), and never
    // offers to switch it on.
    const std::size_t remark = TrailingCommentStart(after);
    if (remark != std::string_view::npos && !after.substr(remark).starts_with("//"))
    {
        NoteSettingInRemark(lineNumber, after.substr(remark), findings);
    }
    after = after.substr(0, remark);
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        const bool startsWord =
            !IsSettingSeparator(after[i]) && (i == 0 || IsSettingSeparator(after[i - 1]));
        if (!startsWord)
        {
            continue;
        }
        const std::string_view word = after.substr(i);
        const std::optional<LaterSetting> later = ReadLaterSetting(word);
        if (!later)
        {
            continue;
        }
        const ScannedLine moved = ScanSettingsLine(later->line);
        Finding finding =
            FindingFor(lineNumber, FindingKind::LaterSetting, Severity::Ignored, moved);
        finding.hint = later->hint;
        finding.suggestion = later->line;
        if (later->hint != KeyHint::None)
        {
            finding.meant = later->written;
        }
        // On a line of its own the number keeps its own troubles: "1,000" is
        // still 1 there, so the fix offers the readings, never a silent 1.
        std::vector<Finding> own;
        CheckAppliedNumber(lineNumber, later->moved, ScanSettingsLine(later->moved), own);
        if (!own.empty())
        {
            finding.detail = own.front().meant.empty()
                                 ? later->moved.substr(later->moved.find(' ') + 1)
                                 : own.front().meant;
            if (later->hint == KeyHint::None)
            {
                finding.meant = later->moved;
            }
            finding.suggestion = own.front().suggestion;
            finding.alternative = own.front().alternative;
        }
        const std::optional<Finding> breaker =
            GlideBreaker(later->key, {moved.value, lineNumber, std::string(moved.number)});
        findings.push_back(std::move(finding));
        if (breaker)
        {
            findings.push_back(*breaker);
        }
        i += later->end - 1;
    }
}

// "Forward_Speed\xC2\xA06": a non-breaking space, pasted from a web page,
// looks like a space but is no white space to the plug-in.
bool CheckNonBreakingSpace(std::size_t lineNumber, std::string_view text,
                           const ScannedLine& scanned, std::vector<Finding>& findings)
{
    constexpr std::string_view utf8NonBreakingSpace = "\xC2\xA0";
    if (text.find('\xA0') == std::string_view::npos)
    {
        return false;
    }
    const bool utf8 = text.find(utf8NonBreakingSpace) != std::string_view::npos;
    std::string candidate;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text.substr(i).starts_with(utf8NonBreakingSpace))
        {
            candidate += ' ';
            ++i;
        }
        else
        {
            candidate += text[i] == '\xA0' ? ' ' : text[i];
        }
    }
    const ScannedLine meant = ScanSettingsLine(candidate);
    if (meant.verdict != LineVerdict::Applied)
    {
        return false;
    }
    Finding finding =
        FindingFor(lineNumber, FindingKind::NonBreakingSpace, Severity::Ignored, scanned);
    finding.key = meant.key;
    finding.detail = utf8 ? utf8NonBreakingSpace : "\xA0";
    finding.suggestion = candidate;
    findings.push_back(std::move(finding));
    return true;
}
