#include "checker/settingsfile/LineFindings.h"

#include "checker/settingsfile/FileFindings.h"
#include "checker/settingsfile/KeySuggestion.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"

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

// The comment marks players bring from other formats, which the plug-in does
// not know; "/*" comes before the "/" it begins with.
constexpr std::array<std::string_view, 6> commentMarkers = {"/*", "--", "#", ";", "'", "/"};

// The mark a line's first word begins with, if it is a comment in some other
// format: "#", ";", "--", "'", "/*", a single "/", or the word REM.
std::string_view LineCommentMarker(std::string_view token)
{
    if (EqualIgnoringCase(token, "REM"))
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

// The comment mark that begins the first word of text, looking no further
// than the longest mark, so that a long word costs no more than a short one.
std::string_view CommentMarkerAt(std::string_view text)
{
    constexpr std::size_t longestMark = 3; // REM
    return LineCommentMarker(FirstWordOf(text.substr(0, longestMark + 1)));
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
        const std::string_view marker = CommentMarkerAt(word);
        if (word.starts_with("//") || (!marker.empty() && marker != "/"))
        {
            return i;
        }
    }
    return std::string_view::npos;
}

// A key, in any letter case, a number after it, and the line that sets it.
struct LaterSetting
{
    std::string line;     // the key as the plug-in spells it, a space and the number
    std::size_t end = 0;  // where the number ends in the text it was read from
    std::string written;  // the text from the key to the end of the number, as written
    std::string moved;    // the key and the whole word of the number, as on a line of its own
    bool respelt = false; // the key is in another letter case, or a separator follows it
};

// "Falling_Speed 2", "falling_speed 2", "Falling_Speed=2", "(Falling_Speed: 2":
// whatever the player wrote around it, a key and a number later on a line
// look like a setting that does nothing.
std::optional<LaterSetting> ReadLaterSetting(std::string_view word)
{
    constexpr std::string_view keyCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
    const auto isKeyCharacter = [keyCharacters](char c)
    { return keyCharacters.find(c) != std::string_view::npos; };
    // Only marks such as "(" before the key, and nothing past the word: a
    // search that ran on over the rest of the line for every word would cost
    // a long line the square of its length.
    std::size_t nameStart = 0;
    while (nameStart < word.size() && !isKeyCharacter(word[nameStart]) &&
           !IsDecimalDigit(word[nameStart]) && !IsSettingSeparator(word[nameStart]))
    {
        ++nameStart;
    }
    if (nameStart == word.size() || !isKeyCharacter(word[nameStart]))
    {
        return std::nullopt;
    }
    std::size_t nameEnd = nameStart;
    while (nameEnd < word.size() && isKeyCharacter(word[nameEnd]))
    {
        ++nameEnd;
    }
    const KeySuggestion name = SuggestKey(word.substr(nameStart, nameEnd - nameStart));
    if (name.hint != KeyHint::Exact && name.hint != KeyHint::Case)
    {
        return std::nullopt;
    }
    std::size_t valueStart = nameEnd + RunAt(word, nameEnd, IsSettingsWhiteSpace);
    const bool separator =
        valueStart < word.size() && (word[valueStart] == '=' || word[valueStart] == ':');
    valueStart += separator ? 1 : 0;
    const std::string key = std::string(SettingKeyName(*name.key)) + " ";
    // The number is in the word that follows; the rest of the line is not
    // needed to read it.
    const std::size_t numberAt = valueStart + RunAt(word, valueStart, IsSettingsWhiteSpace);
    const std::string candidate =
        key + std::string(word.substr(valueStart, numberAt - valueStart +
                                                      RunAt(word, numberAt, IsNotWhiteSpace)));
    const ScannedLine scanned = ScanSettingsLine(candidate);
    if (scanned.verdict != LineVerdict::Applied)
    {
        return std::nullopt;
    }
    LaterSetting later;
    later.line = SettingText(scanned);
    later.end = valueStart + EndIn(candidate, scanned.number) - key.size();
    later.written = word.substr(nameStart, later.end - nameStart);
    // "LiftUp_Speed 1,000, ...": the number as the player wrote it, without
    // the comma that lists the next setting.
    const std::size_t numberStart = StartIn(candidate, scanned.number);
    later.moved = candidate.substr(0, numberStart + RunAt(candidate, numberStart, IsNotWhiteSpace));
    while (later.moved.ends_with(','))
    {
        later.moved.pop_back();
    }
    later.respelt = name.hint == KeyHint::Case || separator;
    return later;
}

// The first key and number that begins a word of text at from or after it;
// from is left where it begins.
std::optional<LaterSetting> NextLaterSetting(std::string_view text, std::size_t& from)
{
    for (; from < text.size(); ++from)
    {
        const bool startsWord =
            !IsSettingSeparator(text[from]) && (from == 0 || IsSettingSeparator(text[from - 1]));
        if (std::optional<LaterSetting> later =
                startsWord ? ReadLaterSetting(text.substr(from)) : std::nullopt)
        {
            return later;
        }
    }
    return std::nullopt;
}

// The body of a line after another format's comment mark: what the player
// switched off.
std::string_view DisabledBody(std::string_view text, std::string_view token,
                              std::string_view marker)
{
    std::string_view body = text.substr(StartIn(text, token) + marker.size());
    // "##", ";;" and "----" are one mark, as their writer meant.
    if (std::string_view("#;'-").find(marker.back()) != std::string_view::npos)
    {
        body.remove_prefix(std::min(body.find_first_not_of(marker.back()), body.size()));
    }
    // A closing "*/" after the number changes nothing the plug-in reads.
    return TrimLeft(body);
}

// What follows the number (or the token) on a line that holds a setting, up
// to a bare carriage return, whose lines are the joined-lines row's. Nothing
// on a blank line, a comment, or a line that another format's mark disables.
std::string_view AfterSetting(const LineContext& context)
{
    const LineVerdict verdict = context.scanned.verdict;
    if (verdict == LineVerdict::Blank || verdict == LineVerdict::Comment ||
        !LineCommentMarker(context.scanned.token).empty())
    {
        return {};
    }
    const std::string_view rest = context.scanned.rest;
    return rest.substr(0, rest.find('\r'));
}

} // namespace

// "#Forward_Speed 9", "-- LiftUp_Speed 3", "REM ...": no key begins with the
// comment marks of other file formats, so the plug-in skips the line, which
// is what a player who writes it means.
bool DetectDisabledSetting(const LineContext& context, std::vector<Finding>& findings)
{
    const std::string_view token = context.scanned.token;
    const std::string_view marker = LineCommentMarker(token);
    if (marker.empty())
    {
        return false;
    }
    const ScannedLine inner = ScanSettingsLine(DisabledBody(context.text, token, marker));
    std::string headline;
    if (marker == "/")
    {
        // "/Forward_Speed 9": a slash short of a comment, so the line is off
        // only because the word is no key.
        headline = "skipped: a single \"/\" is no comment mark, but " + Quoted(token) +
                   " is no key either";
    }
    else if (inner.verdict == LineVerdict::Applied)
    {
        headline = "skipped, as meant: " + Quoted(token) + " is no key, so " + SettingText(inner) +
                   " is off";
    }
    else
    {
        headline = "skipped, as meant: \"" + std::string(marker) +
                   "\" starts no key (comments here begin with \"//\")";
    }
    return AddAndSettle(findings, LineFinding(context, FindingKind::DisabledSetting, Severity::Note,
                                              std::move(headline)));
}

namespace
{

// A later setting on a line, which does nothing, said in headline, with the
// line that would apply it and what it would do to the glide there.
void AddLaterSetting(const LineContext& context, const LaterSetting& later, std::string headline,
                     std::vector<Finding>& findings)
{
    Finding finding =
        LineFinding(context, FindingKind::LaterSetting, Severity::Ignored, std::move(headline));
    // On a line of its own the number keeps its own troubles: "1,000" is
    // still 1 there, so the fix offers the readings, never a silent 1.
    if (const std::optional<Finding> trouble = ProblemOfLine(context.lineNumber, later.moved))
    {
        finding.detail = "on a line of its own: " + trouble->headline;
        finding.suggestedLines = trouble->suggestedLines;
        finding.fix = finding.suggestedLines.empty() ? trouble->fix : std::vector<FixLine>{};
    }
    else
    {
        finding.fix = FixOf("put it on a line of its own");
        SuggestIfApplied(finding, later.line);
    }
    findings.push_back(std::move(finding));
    const ScannedLine alone = ScanSettingsLine(later.line);
    if (std::optional<Finding> breaker =
            BreaksGlideFinding(alone.key, alone.value, context.lineNumber))
    {
        breaker->detail = "once " + later.line + " is on a line of its own";
        findings.push_back(std::move(*breaker));
    }
}

// The marks a player lists settings with as readily as with a comma; a key
// right after one of them was meant to set something.
bool ListsSettings(std::string_view marker)
{
    return marker == ";" || marker == "#" || marker == "//";
}

std::string_view RemarkMarker(std::string_view remark)
{
    return remark.starts_with("//") ? remark.substr(0, 2) : CommentMarkerAt(remark);
}

} // namespace

// "Forward_Speed 6 Falling_Speed 2": the plug-in reads one key and one number
// per line and ignores the rest, so every later key and number does nothing.
bool DetectLaterSettings(const LineContext& context, std::vector<Finding>& findings)
{
    std::string_view after = AfterSetting(context);
    after = after.substr(0, TrailingCommentStart(after));
    std::size_t i = 0;
    for (std::optional<LaterSetting> later; (later = NextLaterSetting(after, i)); i += later->end)
    {
        const std::string shown = later->respelt ? later->written : later->moved;
        AddLaterSetting(context, *later,
                        "one setting per line: " + Quoted(shown) + " after the first does nothing",
                        findings);
    }
    return false;
}

// "Forward_Speed 7.5; Falling_Speed 3": after a line's setting, a key right
// after ";", "#" or "//" was listed, not remarked on, and it does nothing.
// Any other setting in a remark does nothing, as meant; a note says so, and
// never offers to switch it on. A remark after "//" is the player's own.
bool DetectSettingInRemark(const LineContext& context, std::vector<Finding>& findings)
{
    const std::string_view after = AfterSetting(context);
    const std::size_t start = TrailingCommentStart(after);
    if (start == std::string_view::npos)
    {
        return false;
    }
    const std::string_view remark = after.substr(start);
    bool listed = false;
    for (std::string_view rest = remark; context.scanned.verdict == LineVerdict::Applied;)
    {
        const std::string_view marker = RemarkMarker(rest);
        const std::string_view body = TrimLeft(rest.substr(marker.size()));
        const std::optional<LaterSetting> later =
            ListsSettings(marker) ? ReadLaterSetting(body) : std::nullopt;
        if (!later)
        {
            break;
        }
        const std::string shown = later->respelt ? later->written : later->moved;
        AddLaterSetting(context, *later,
                        "one setting per line: " + Quoted(shown) + " after the \"" +
                            std::string(marker) + "\" does nothing",
                        findings);
        listed = true;
        rest = TrimLeft(body.substr(later->end));
    }
    if (listed || remark.starts_with("//"))
    {
        return false;
    }
    std::size_t from = 0;
    if (const std::optional<LaterSetting> later = NextLaterSetting(remark, from))
    {
        Finding finding =
            LineFinding(context, FindingKind::SettingInRemark, Severity::Note,
                        "after the \"" + std::string(CommentMarkerAt(remark)) + "\", " +
                            Quoted(later->written) + " is a remark: it does nothing");
        finding.detail = "if it is meant as a setting, put it on a line of its own";
        findings.push_back(std::move(finding));
    }
    return false;
}

// "Forward_Speed\xC2\xA06": a non-breaking space, pasted from a web page,
// looks like a space but is no white space to the plug-in.
bool DetectNonBreakingSpace(const LineContext& context, std::vector<Finding>& findings)
{
    constexpr std::string_view utf8NonBreakingSpace = "\xC2\xA0";
    const std::string_view text = context.text;
    if (context.scanned.verdict == LineVerdict::Applied ||
        text.find('\xA0') == std::string_view::npos)
    {
        return false;
    }
    const bool utf8 = text.find(utf8NonBreakingSpace) != std::string_view::npos;
    // Each one a space, in the UTF-8 form (C2 A0) or the 8-bit one (A0).
    std::string candidate;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool pair = text.substr(i).starts_with(utf8NonBreakingSpace);
        candidate += pair || text[i] == '\xA0' ? ' ' : text[i];
        i += pair ? 1 : 0;
    }
    const ScannedLine meant = ScanSettingsLine(candidate);
    if (meant.verdict != LineVerdict::Applied)
    {
        return false;
    }
    Finding finding = LineFinding(context, FindingKind::NonBreakingSpace, Severity::Ignored,
                                  "a space pasted from a web page is no space to the plug-in: " +
                                      std::string(meant.token) + " gets no number");
    finding.detail = std::string("it is a non-breaking space (the bytes ") +
                     (utf8 ? "C2 A0" : "A0") + "); type a plain space instead";
    SuggestRebuilt(finding, candidate);
    return AddAndSettle(findings, std::move(finding));
}

// Carriage returns that no line feed follows are white space to the plug-in,
// so whatever comes after the number is never read as a line of its own.
bool DetectBareCarriageReturn(const LineContext& context, std::vector<Finding>& findings)
{
    const std::string_view text = context.text;
    const ScannedLine& scanned = context.scanned;
    // Where the plug-in stops reading: after the number, or the token.
    const std::size_t readUpTo = scanned.token.empty() ? 0 : StartIn(text, scanned.rest);
    std::size_t hidden = 0;
    std::string unread = "it never reads";
    // A few show what happened; a file of thousands would drown the report.
    constexpr std::size_t shownAtMost = 3;
    bool costs = false;
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;)
    {
        const std::size_t start = cr + 1;
        const std::size_t next = text.find('\r', start);
        const std::string_view segment = text.substr(start, next - start);
        if (start >= readUpTo && !IsBlank(segment))
        {
            if (hidden < shownAtMost)
            {
                unread += (hidden == 0 ? " " : ", ") + Quoted(segment);
            }
            ++hidden;
            const LineVerdict verdict = ScanSettingsLine(segment).verdict;
            costs = costs || (verdict != LineVerdict::Blank && verdict != LineVerdict::Comment);
        }
        cr = next;
    }
    if (hidden == 0)
    {
        return false;
    }
    Finding finding = LineFinding(context, FindingKind::BareCarriageReturn,
                                  costs ? Severity::Ignored : Severity::Note,
                                  "line breaks the plug-in does not see join " +
                                      std::to_string(hidden + 1) + " lines into this one",
                                  costs ? "save with Windows line ends (Notepad++: Edit > EOL "
                                          "Conversion > Windows)"
                                        : "");
    if (hidden > shownAtMost)
    {
        unread += " and " + std::to_string(hidden - shownAtMost) + " more";
    }
    finding.detail = std::move(unread);
    findings.push_back(std::move(finding));
    return false;
}

bool DetectCutAtNul(const LineContext& context, std::vector<Finding>& findings)
{
    // What the plug-in does not read; a line padded with NUL bytes loses
    // nothing.
    const std::string_view lost = context.line.substr(EndIn(context.line, context.text));
    if (std::all_of(lost.begin(), lost.end(), IsBlankOrNul))
    {
        return false;
    }
    Finding finding = LineFinding(
        context, FindingKind::CutAtNul,
        context.scanned.verdict == LineVerdict::Applied ? Severity::Changed : Severity::Ignored,
        "an invisible character ends the line early: the plug-in reads only " +
            Quoted(context.text));
    finding.detail = "a zero byte (00) after " + Quoted(context.text);
    finding.fix = FixOf("delete the line and type it again");
    findings.push_back(std::move(finding));
    return false;
}
