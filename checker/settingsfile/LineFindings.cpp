/*
 * Turns one line of a settings file into findings for the player: what keeps it from applying,
 * what to write instead and, where it can be worked out, the corrected line. LineContextFor takes
 * off a byte-order mark and scans the line; FindLineProblems then passes that context through an
 * ordered table of detectors, and once one settles the line only the rows marked "also" still run.
 * Detectors share nothing but the context and the list of findings. A corrected line that may have
 * a second fault goes through SuggestRebuilt, which runs the same table on it, so a detector can
 * be entered again from within another.
 */
#include "checker/settingsfile/LineFindings.h"

#include "checker/settingsfile/KeySuggestion.h"
#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"
#include "settings/DecimalNumber.h"
#include "settings/SettingsApply.h"

#include <algorithm>
#include <array>
#include <optional>

namespace
{

// A detector appends what it finds and says whether the line is settled.
using LineDetector = bool (*)(const LineContext& context, std::vector<Finding>& findings);

// Rows are tried from top to bottom, so a special case has to stand above the general one.
// DetectQuotedNumber, for instance, must come before DetectNoNumber, which settles whatever line
// it gets.
struct LineDetectorRow
{
    // The returned flag closes the line to later rows only when also is false; on an "also" row it
    // is ignored.
    LineDetector detect;
    // An "also" row speaks about its own part of the line and always runs.
    bool also;
    // The one verdict of the scan that the row speaks of, if it keeps to one.
    std::optional<LineVerdict> verdict;
};

// "\xEF\xBB\xBFForward_Speed 2": the rows after this one see the line
// without the mark; what the line would do without it decides what the mark
// costs.
bool DetectByteOrderMark(const LineContext& context, std::vector<Finding>& findings)
{
    if (!context.byteOrderMark)
    {
        return false;
    }
    const LineVerdict verdict = context.scanned.verdict;
    if (verdict == LineVerdict::Blank || verdict == LineVerdict::Comment)
    {
        Finding finding = LineFinding(
            context, FindingKind::ByteOrderMark, Severity::Note,
            "an invisible mark at the start of the file; harmless, as line 1 sets nothing");
        finding.detail = "it would hide a setting on line 1 (the bytes EF BB BF, a UTF-8 mark)";
        return AddAndSettle(findings, std::move(finding));
    }
    Finding finding =
        LineFinding(context, FindingKind::ByteOrderMark, Severity::Ignored,
                    "an invisible mark at the start of the file hides the first key from the "
                    "plug-in",
                    encodingFix);
    // Applied means that the line works once the mark is gone, and context.text has already lost
    // it, so that text is itself the corrected line.
    if (verdict == LineVerdict::Applied)
    {
        SuggestRebuilt(finding, std::string(context.text));
        return AddAndSettle(findings, std::move(finding));
    }
    // The line fails without the mark too: the next rows say why.
    findings.push_back(std::move(finding));
    return false;
}

// A key that the token was probably meant to be, and the corrected line.
struct KeyGuess
{
    // With None, key and line are empty, so the hint has to be checked before either is used.
    KeyHint hint = KeyHint::None;
    std::string key;
    std::string line;     // the key, a space and what the player wrote as its value
    char separator = '='; // Separator: the one the player wrote
};

// Asks SuggestKey about the token, then tries the token joined to the next word, and last looks
// for a separator that stands apart from the key. The last step replaces the hint but keeps the
// key: "forward_speed = 2" ends as Separator with the line "Forward_Speed 2", which mends the case
// as well.
KeyGuess GuessKey(const LineContext& context)
{
    const ScannedLine& scanned = context.scanned;
    // Taken from the whole text behind the token, so a remark after the number stays in the
    // corrected line.
    const std::string_view afterToken = context.text.substr(EndIn(context.text, scanned.token));
    KeySuggestion suggestion = SuggestKey(scanned.token);
    // "Forward_Speed=2 // fast" gives "2" and " // fast". For a token without a separator the
    // first part is empty.
    std::string value = std::string(suggestion.afterSeparator) + std::string(afterToken);
    char separator = '=';
    if (suggestion.hint == KeyHint::Separator)
    {
        // The separator is the character just before afterSeparator. In "Forward_Speed=2" the
        // token has 15 characters and 1 follows the separator, so the index is 15 - 1 - 1 = 13,
        // the "=".
        separator = scanned.token[scanned.token.size() - suggestion.afterSeparator.size() - 1];
    }
    else if (suggestion.hint == KeyHint::None)
    {
        // "Forward Speed 2": the words are the key's, with a space for the
        // underscore.
        const std::string_view next = FirstWordOf(TrimLeft(afterToken));
        // SuggestKey gets a temporary string here, so only the hint and the key of joined may be
        // used later; its afterSeparator would point into text that is gone.
        const KeySuggestion joined =
            SuggestKey(std::string(scanned.token) + "_" + std::string(next));
        // A near miss is not enough for two words: "Forward Sped 2" gets no guess, while "forward
        // speed 2" does.
        if (next.empty() || (joined.hint != KeyHint::Exact && joined.hint != KeyHint::Case))
        {
            return {};
        }
        suggestion = {KeyHint::Space, joined.key, {}};
        value = TrimLeft(afterToken).substr(next.size());
    }
    // The key can be dereferenced: every hint but None comes with one, and None has either
    // returned above or become Space.
    KeyGuess guess{suggestion.hint, std::string(SettingKeyName(*suggestion.key)), {}, separator};
    // "Forward_Speed = 2": white space around the separator.
    std::string_view trimmed = TrimLeft(value);
    // In "Forward_Speed = 2" the token is an exact key and the value starts with "= 2". Dropping
    // the sign and the space after it leaves "2", and the hint becomes Separator, since that is
    // now the fault to explain.
    if (trimmed.starts_with('=') || trimmed.starts_with(':'))
    {
        guess.separator = trimmed.front();
        trimmed = TrimLeft(trimmed.substr(1));
        guess.hint = KeyHint::Separator;
    }
    guess.line = guess.key + " " + std::string(trimmed);
    return guess;
}

// What to say of a token that is no key, after the headline, and what to
// write; unguessed is the fix when no key is near.
void AdviseOnKey(const KeyGuess& guess, Finding& finding, const std::string& unguessed)
{
    switch (guess.hint)
    {
    case KeyHint::Case:
        finding.headline += ": keys are case-sensitive";
        break;
    case KeyHint::Separator:
        finding.headline += std::string(": use a space for the \"") + guess.separator + "\"";
        break;
    case KeyHint::Typo:
        finding.headline += ": did you mean " + guess.key + "?";
        break;
    case KeyHint::Space:
        finding.headline += ": keys are written with an underscore";
        break;
    // Exact arrives here when the key is right and the trouble lies behind it, as in
    // "Forward_Speed fast". There is no key to mend, so the caller's advice is used and no line is
    // suggested.
    case KeyHint::Exact:
    case KeyHint::None:
        finding.fix = FixOf(unguessed);
        return;
    }
    // Only the key and the separator are mended in guess.line; the value may still be wrong, so
    // the line is tested before it is offered.
    SuggestRebuilt(finding, guess.line);
}

// Written out by hand, not built from settingKeyNames, so a change to the keys has to be made here
// too.
constexpr const char* theKeys =
    "the keys are Forward_Speed, Falling_Speed, LiftUp_Speed and LiftDown_Speed";

// A word near none of the keys, such as another mod's or the game's own
// setting ("bEnableGlide"): it is said to be none of this plug-in's.
std::string NoKeyHeadline(std::string_view word, KeyHint hint)
{
    return Quoted(word) + (hint == KeyHint::None ? " is no key of Vantrel" : " is no key");
}

// "forward_speed 2" yields the hint Case, which adds the reason to the headline, and the line
// "Forward_Speed 2" as the suggestion. When no key is near, the fix lists the keys instead.
bool DetectUnknownKey(const LineContext& context, std::vector<Finding>& findings)
{
    const KeyGuess guess = GuessKey(context);
    Finding finding = LineFinding(context, FindingKind::UnknownKey, Severity::Ignored,
                                  NoKeyHeadline(context.scanned.token, guess.hint));
    AdviseOnKey(guess, finding, theKeys);
    return AddAndSettle(findings, std::move(finding));
}

// "7.5" alone, most often the end of the line above, wrapped by an editor
// or a forum post.
bool DetectLoneNumber(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view token = scanned.token;
    // The number has to fill the whole token. A token that only begins with digits is left to the
    // rows below.
    if ((scanned.verdict != LineVerdict::NoNumber && scanned.verdict != LineVerdict::UnknownKey) ||
        DecimalNumberLength(token) != token.size())
    {
        return false;
    }
    const ScannedLine above = ScanSettingsLine(context.previous);
    // The line above must hold an exact key and nothing else; with a misspelt key or other text
    // there, joining the two lines would be a guess.
    const bool keyAbove = above.verdict == LineVerdict::NoNumber && IsBlank(above.rest) &&
                          SuggestKey(above.token).hint == KeyHint::Exact;
    if (keyAbove)
    {
        Finding finding = LineFinding(context, FindingKind::LoneNumber, Severity::Ignored,
                                      "a number alone does nothing: it belongs after " +
                                          std::string(above.token) + " on line " +
                                          std::to_string(context.lineNumber - 1),
                                      "join the two lines into one");
        SuggestIfApplied(finding,
                         std::string(above.token) + " " + std::string(TrimLeft(context.text)));
        return AddAndSettle(findings, std::move(finding));
    }
    return AddAndSettle(findings,
                        LineFinding(context, FindingKind::LoneNumber, Severity::Ignored,
                                    context.lineNumber > 1
                                        ? "a number alone does nothing: did it belong to line " +
                                              std::to_string(context.lineNumber - 1) + "?"
                                        : "a number alone does nothing: a setting needs its key",
                                    "write the key and the number on one line, as in " +
                                        DefaultSettingText(SettingKey::Forward_Speed)));
}

bool DetectTokenTooLong(const LineContext& context, std::vector<Finding>& findings)
{
    Finding finding =
        LineFinding(context, FindingKind::TokenTooLong, Severity::Ignored,
                    "a first word of " + std::to_string(context.scanned.token.size()) +
                        " characters (over " + std::to_string(maxKeyTokenLength) + ") is skipped");
    // A key joined to a long value by "=" can exceed the limit as one token, so a guess is still
    // worth making.
    AdviseOnKey(GuessKey(context), finding, "");
    return AddAndSettle(findings, std::move(finding));
}

// "[Glide]": the habit of INI files, which this one is not.
bool DetectSectionHeader(const LineContext& context, std::vector<Finding>& findings)
{
    const std::string_view token = context.scanned.token;
    // The header has to be a single word with nothing behind it. "[My Glide]" splits into two
    // words and is left to the later rows.
    if (!token.starts_with('[') || !token.ends_with(']') || !IsBlank(context.scanned.rest))
    {
        return false;
    }
    Finding finding =
        LineFinding(context, FindingKind::SectionHeader, Severity::Ignored,
                    "a section header such as " + Quoted(token) + " is not used in this file",
                    "delete the line: the settings below it apply without it");
    return AddAndSettle(findings, std::move(finding));
}

// The quotes players put around a value, straight and typographic (as
// UTF-8 and as Windows-1252).
constexpr std::array<std::string_view, 10> quoteMarks = {
    "\"",           "'",    "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x98",
    "\xE2\x80\x99", "\x93", "\x94",         "\x91",         "\x92"};

// Takes out quotes wherever they stand, so the closing one goes along with the opening one. A
// typographic quote in UTF-8 is skipped as a whole, all three bytes at once.
std::string WithoutQuotes(std::string_view text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::string_view from = text.substr(i);
        const auto mark = std::find_if(quoteMarks.begin(), quoteMarks.end(),
                                       [from](std::string_view m) { return from.starts_with(m); });
        if (mark != quoteMarks.end())
        {
            i += mark->size();
        }
        else
        {
            kept += text[i++];
        }
    }
    return kept;
}

// Forward_Speed "7": the quote is where the number should begin.
bool DetectQuotedNumber(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view value = TrimLeft(scanned.rest);
    const bool quoted = std::any_of(quoteMarks.begin(), quoteMarks.end(),
                                    [value](std::string_view m) { return value.starts_with(m); });
    // Only an exact key is handled here. With a misspelt one, DetectNoNumber mends the key first,
    // and this row then meets the mended line through SuggestRebuilt.
    if (!quoted || SuggestKey(scanned.token).hint != KeyHint::Exact)
    {
        return false;
    }
    Finding finding = LineFinding(context, FindingKind::QuotedNumber, Severity::Ignored,
                                  "the quotes hide the number from the plug-in",
                                  "write the number without quotes");
    SuggestRebuilt(finding, std::string(scanned.token) + " " + WithoutQuotes(value));
    return AddAndSettle(findings, std::move(finding));
}

bool DetectNotANumberWord(const LineContext& context, std::vector<Finding>& findings)
{
    const std::string_view value = FirstWordOf(TrimLeft(context.scanned.rest));
    // Three letters are enough to catch the long forms too, such as "Infinity".
    const std::string_view word = Unsigned(value).substr(0, 3);
    if (!EqualIgnoringCase(word, "inf") && !EqualIgnoringCase(word, "nan"))
    {
        return false;
    }
    std::string fix = "write a plain number";
    // SuggestKey leaves the key unset when none is near, and then the advice does without an
    // example.
    if (const std::optional<SettingKey> key = SuggestKey(context.scanned.token).key)
    {
        fix += ", as in " + DefaultSettingText(*key);
    }
    return AddAndSettle(findings,
                        LineFinding(context, FindingKind::NotANumberWord, Severity::Ignored,
                                    Quoted(value) + " is not a number to the plug-in, so "
                                                    "it skips the line",
                                    std::move(fix)));
}

// The last of the NoNumber rows, for what the special cases above it left over. It settles the
// line on both of its paths: a word that names no key is reported as UnknownKey, the rest as
// NoNumber.
bool DetectNoNumber(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view next = FirstWordOf(TrimLeft(scanned.rest));
    const KeyGuess guess = GuessKey(context);
    std::string headline;
    // The hint alone does not tell where the separator stands. "Forward_Speed=2" is one token and
    // gets this headline; in "Forward_Speed = 2" the token holds no separator, so the headline
    // speaks of the "=" after the key.
    if (guess.hint == KeyHint::Separator && scanned.token.find_first_of("=:") != std::string::npos)
    {
        headline = Quoted(scanned.token) + " is read as one word, which is no key";
    }
    else if (next.empty())
    {
        headline = "nothing follows " + Quoted(scanned.token) + ": a key needs a number";
    }
    else
    {
        headline = Quoted(next) + " after " + Quoted(scanned.token) + " is not a number";
    }
    // A word cut short by a zero byte is the cut's to speak of.
    const bool cut = context.text.size() < context.line.size() &&
                     context.line.find('\0') != std::string_view::npos;
    if (guess.hint == KeyHint::None && SuggestKey(scanned.token).hint != KeyHint::Exact && !cut)
    {
        // "bEnableGlide=1": the word before any separator is what names no key.
        const std::size_t separator = scanned.token.find_first_of("=:");
        // In "=5" the separator comes first and the word before it would be empty, so the whole
        // token is named instead.
        const std::string_view word =
            separator == 0 ? scanned.token : scanned.token.substr(0, separator);
        return AddAndSettle(findings,
                            LineFinding(context, FindingKind::UnknownKey, Severity::Ignored,
                                        NoKeyHeadline(word, KeyHint::None), theKeys));
    }
    Finding finding = LineFinding(context, FindingKind::NoNumber, Severity::Ignored, headline);
    // May be unset here, when a zero byte cut the word and what is left resembles no key.
    const std::optional<SettingKey> key = SuggestKey(scanned.token).key;
    AdviseOnKey(guess, finding,
                key ? "write a number after the key, as in " + DefaultSettingText(*key)
                    : std::string("write a number after the key"));
    return AddAndSettle(findings, std::move(finding));
}

bool DetectOutOfRange(const LineContext& context, std::vector<Finding>& findings)
{
    // The 39 digits are those of the largest float, about 3.4e38, written out in full.
    Finding finding = LineFinding(
        context, FindingKind::OutOfRange, Severity::Ignored,
        Clipped(context.scanned.number) + " is too large for the plug-in, so it skips the line",
        "write a smaller number: the largest a setting holds has 39 digits");
    return AddAndSettle(findings, std::move(finding));
}

bool DetectZeroFallingSpeed(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view rest = scanned.rest;
    Finding finding = LineFinding(context, FindingKind::ZeroFallingSpeed, Severity::Ignored,
                                  "a Falling_Speed of 0 is refused, as the fall is divided by it",
                                  "1 keeps the game's own falling speed; more than 1 falls slower");
    // In "Falling_Speed 0,5" the number is "0" and the rest starts with ",5", so meant becomes
    // "0,5". This is tested before the near-zero case because the comma explains the zero.
    if (MarkThenDigit(rest, ','))
    {
        // "Falling_Speed 0,5": the zero is the comma's doing.
        const std::string meant =
            std::string(scanned.number) + std::string(rest.substr(0, 1 + DigitsAt(rest, 1)));
        finding.headline = "the plug-in reads 0, not " + Clipped(meant) +
                           ": a comma is no decimal mark, and 0 is refused";
        std::string decimal(context.text);
        // The rest begins at the comma, so its start is the one character to change:
        // "Falling_Speed 0,5" becomes "Falling_Speed 0.5".
        decimal[StartIn(context.text, rest)] = '.';
        // A number that already has a point, as in "0.0,5", would end up with two, so no line is
        // built and the general fix stays.
        if (scanned.number.find('.') == std::string_view::npos)
        {
            finding.fix.clear();
            SuggestIfApplied(finding, decimal);
        }
    }
    else if (WrittenAsNonZero(scanned.number))
    {
        finding.headline = Clipped(scanned.number) +
                           " is so near 0 that the plug-in reads 0, and it refuses 0 here";
    }
    return AddAndSettle(findings, std::move(finding));
}

// "//LiftUp_Speed 3": would the text after the slashes be a setting?
bool DetectCommentedOutSetting(const LineContext& context, std::vector<Finding>& findings)
{
    // Starts at the token, past any white space before the slashes. The loop then takes off every
    // leading slash, so "////LiftUp_Speed 3" is recognised as well.
    std::string_view body = context.text.substr(StartIn(context.text, context.scanned.token));
    while (body.starts_with('/'))
    {
        body.remove_prefix(1);
    }
    const ScannedLine inner = ScanSettingsLine(TrimLeft(body));
    if (inner.verdict == LineVerdict::Applied)
    {
        findings.push_back(
            LineFinding(context, FindingKind::CommentedOutSetting, Severity::Note,
                        "a comment: without the \"//\" it would set " + SettingText(inner)));
    }
    return true;
}

// Makes the reader a template argument, so that each one yields a plain function with the
// signature of LineDetector and fits into the table.
template <NumberReader Read>
bool DetectNumber(const LineContext& context, std::vector<Finding>& findings)
{
    return SettleNumberReading(context, Read, findings);
}

// The rows, in the order they run. The line's own verdict first, from the
// scan; then what the number says on an applied line; then what else the
// line holds.
constexpr LineDetectorRow lineDetectors[] = {
    {DetectCutAtNul, true, {}},
    {DetectByteOrderMark, false, {}},
    {DetectDisabledSetting, false, {}},
    {DetectNonBreakingSpace, false, {}},
    {DetectInvisibleCharacters, false, {}},
    {DetectLoneNumber, false, {}},
    {DetectSectionHeader, false, LineVerdict::NoNumber},
    {DetectQuotedNumber, false, LineVerdict::NoNumber},
    {DetectNotANumberWord, false, LineVerdict::NoNumber},
    {DetectNoNumber, false, LineVerdict::NoNumber},
    {DetectTokenTooLong, false, LineVerdict::TokenTooLong},
    {DetectUnknownKey, false, LineVerdict::UnknownKey},
    {DetectOutOfRange, false, LineVerdict::OutOfRange},
    {DetectZeroFallingSpeed, false, LineVerdict::ZeroFallingSpeed},
    {DetectCommentedOutSetting, false, LineVerdict::Comment},
    {DetectNumber<ReadComma>, false, LineVerdict::Applied},
    {DetectNumber<ReadHexadecimal>, false, LineVerdict::Applied},
    {DetectNumber<ReadCutShort>, false, LineVerdict::Applied},
    {DetectNumber<ReadGlued>, false, LineVerdict::Applied},
    {DetectNumber<ReadTooSmall>, false, LineVerdict::Applied},
    {DetectLaterSettings, true, {}},
    {DetectSettingInRemark, true, {}},
    {DetectBareCarriageReturn, true, {}},
};

} // namespace

// The text is a view that is narrowed in place, so the characters of line have to outlive the
// context.
LineContext LineContextFor(std::size_t lineNumber, std::string_view line, std::string_view previous)
{
    LineContext context;
    context.lineNumber = lineNumber;
    context.line = line;
    context.previous = previous;
    context.text = ScannedPartOf(line);
    context.byteOrderMark = lineNumber == 1 && context.text.starts_with(utf8ByteOrderMark);
    if (context.byteOrderMark)
    {
        context.text.remove_prefix(utf8ByteOrderMark.size());
    }
    // Scanned after the mark is off, so the verdict is that of the line without it, which
    // DetectByteOrderMark relies on.
    context.scanned = ScanSettingsLine(context.text);
    return context;
}

// With alsoRows false only the rows that can settle the line run, which is what ProblemOfLine
// needs to judge a line by its main trouble.
void FindLineProblems(const LineContext& context, std::vector<Finding>& findings, bool alsoRows)
{
    bool settled = false;
    for (const LineDetectorRow& row : lineDetectors)
    {
        const bool runs = row.also ? alsoRows : !settled;
        // A row without a verdict is tried on every line and has to decide for itself whether it
        // applies.
        if (runs && (!row.verdict || *row.verdict == context.scanned.verdict))
        {
            // What an "also" row says settles nothing.
            const bool settles = row.detect(context, findings);
            settled = settled || (settles && !row.also);
        }
    }
}

Finding LineFinding(const LineContext& context, FindingKind kind, Severity severity,
                    std::string headline, std::string fix)
{
    return Finding{.lineNumber = context.lineNumber,
                   .kind = kind,
                   .severity = severity,
                   .headline = std::move(headline),
                   .fix = FixOf(std::move(fix))};
}

// Returns true in every case, so a detector can end with this call and settle the line in one
// step.
bool AddAndSettle(std::vector<Finding>& findings, Finding finding)
{
    findings.push_back(std::move(finding));
    return true;
}

// Guards the suggestions: a line that the scanner would not apply is dropped without a word, and
// the finding keeps whatever fix it has.
void SuggestIfApplied(Finding& finding, const std::string& line)
{
    if (ScanSettingsLine(line).verdict == LineVerdict::Applied)
    {
        finding.suggestedLines.push_back(line);
    }
}

// Tests a line as if it stood at lineNumber. No previous line is passed, so a lone number in it is
// not matched with a key above.
std::optional<Finding> ProblemOfLine(std::size_t lineNumber, const std::string& line)
{
    std::vector<Finding> own;
    FindLineProblems(LineContextFor(lineNumber, line), own, false);
    // Only the first finding counts, so the order of the rows decides which trouble is returned. A
    // Note costs the player nothing and is not taken as trouble.
    if (own.empty() || own.front().severity == Severity::Note)
    {
        return std::nullopt;
    }
    return own.front();
}

// Forward_Sped "7" is first rebuilt as Forward_Speed "7". That line has trouble of its own, the
// quotes, whose finding already suggests Forward_Speed 7, and this is what the first finding takes
// over. The calls nest once for each fault, so a detector must pass a line that is free of the
// fault it reports, or the nesting would not end.
void SuggestRebuilt(Finding& finding, const std::string& line)
{
    if (const std::optional<Finding> trouble = ProblemOfLine(finding.lineNumber, line))
    {
        finding.suggestedLines = trouble->suggestedLines;
    }
    else
    {
        SuggestIfApplied(finding, line);
    }
}

// Reads the value from a fresh GlideSettings, so the text follows a changed default. It is worded
// to come after "as in".
std::string DefaultSettingText(SettingKey key)
{
    GlideSettings defaults;
    return std::string(SettingKeyName(key)) + " " + NumberText(SettingOf(defaults, key)) +
           ", its default";
}

// Repeats the number as the player wrote it, not the value it was read as.
std::string SettingText(const ScannedLine& scanned)
{
    return std::string(scanned.token) + " " + std::string(scanned.number);
}
