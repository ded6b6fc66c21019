/*
 * Turns one Finding into an Explanation: a label, a reason, a list of hidden lines and advice.
 * Explain switches on the kind of finding and passes the kinds with more branches to helpers of
 * their own, which share the small text builders at the top. What the plug-in reads, what was
 * written and what to write instead arrive in the Finding. Optional fields steer the wording: an
 * empty suggestion, alternative, meant or detail drops or replaces part of a sentence. No state is
 * kept between calls.
 */
#include "tools/vantrel-cfg/Explain.h"

#include "tools/vantrel-cfg/NumberText.h"
#include "tools/vantrel-cfg/VisibleText.h"

#include <algorithm>
#include <string_view>

namespace
{

constexpr const char* byteOrderMarkFix =
    "save the file without a byte-order mark (in Notepad: File > Save As, Encoding \"UTF-8\" "
    "rather than \"UTF-8 with BOM\")";

// "Forward_Speed, Falling_Speed, LiftUp_Speed or LiftDown_Speed"
std::string KeyList()
{
    std::string list;
    for (std::size_t i = 0; i < settingKeyNames.size(); ++i)
    {
        // The separator goes in front of a name: with four keys, the second and third get ", ",
        // the last gets " or ", and the first gets nothing.
        list += i == 0 ? "" : i + 1 == settingKeyNames.size() ? " or " : ", ";
        list += settingKeyNames[i];
    }
    return list;
}

// Returns a view into text, so it is valid only as long as that text. For "  fast 9" the word
// starts at 2 and ends at 6, giving "fast"; blank text gives an empty view.
std::string_view FirstWord(std::string_view text)
{
    const auto start = std::find_if_not(text.begin(), text.end(), IsSettingsWhiteSpace);
    const auto end = std::find_if(start, text.end(), IsSettingsWhiteSpace);
    return text.substr(static_cast<std::size_t>(start - text.begin()),
                       static_cast<std::size_t>(end - start));
}

// The fallback keeps the sentences readable when the finding carries no key.
std::string Name(const std::optional<SettingKey>& key)
{
    return key ? std::string(KeyName(*key)) : std::string("the setting");
}

// "did you mean ...", for a token that names no key.
std::string KeyAdvice(const Finding& finding)
{
    const std::string key = Name(finding.key);
    // A hint about the key returns at once, so the test for a foreign comment mark below is
    // reached only for None and Exact.
    switch (finding.hint)
    {
    case KeyHint::Case:
        return "keys are case-sensitive: write " + key;
    case KeyHint::Separator:
        return "write the key, white space (a space or a tab) and the number, with no \"=\" or "
               "\":\"";
    case KeyHint::Typo:
        return "did you mean " + key + "?";
    case KeyHint::Space:
        return "keys are written with an underscore: " + key;
    case KeyHint::None:
    case KeyHint::Exact:
        break;
    }
    if (finding.token.starts_with('#') || finding.token.starts_with(';'))
    {
        return "comments in this file begin with \"//\"";
    }
    // Empty means there is nothing to advise; ExplainNoNumber tests for this before it adds to the
    // text.
    return {};
}

// Shared by the negative and the tiny Falling_Speed, which have the same remedy.
constexpr const char* fallingSpeedFix =
    "use a positive number: 1 keeps the game's own falling speed, more than 1 falls slower";

constexpr const char* settingsFileName = "Vantrel.cfg";

// "1,000" as "1000".
std::string MeantWithoutCommas(std::string_view meant)
{
    std::string digits;
    for (const char c : meant)
    {
        if (c != ',')
        {
            digits += c;
        }
    }
    return digits;
}

// "C2 A0"
std::string HexBytes(std::string_view bytes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes)
    {
        // Where char is signed, 0xC2 would be negative and the shift would index before the table.
        // As an unsigned byte it gives 12 and 2, so "C2".
        const auto byte = static_cast<unsigned char>(c);
        text += text.empty() ? "" : " ";
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0x0F];
    }
    return text;
}

// The start of every "changed" reason: what the plug-in reads against what
// the line says.
std::string ReadsInsteadOf(const Finding& finding)
{
    // For "1,5" the value is 1 and meant is the text as written, giving "reads 1, not 1,5".
    return "the plug-in reads " + NumberText(finding.value) + ", not " + finding.meant;
}

// Covers a line that is off because a mark is stuck to its first word. detail holds the mark, and
// suggestion the line to write instead. When suggestion is empty, the key and number are left out
// of the text, since there is no setting to name.
Explanation ExplainDisabledSetting(const Finding& finding)
{
    // "/Forward_Speed 9": a slash short of a comment, so the line is off
    // only because the word is no key; "//" was probably meant.
    if (finding.detail == "/")
    {
        std::string reason = "the plug-in skips this line: a single \"/\" is no comment mark, "
                             "but " +
                             Quoted(finding.token) + " is no key either";
        if (!finding.suggestion.empty())
        {
            reason += ", so " + Name(finding.key) + " " + finding.number + " is not applied";
        }
        return {"note",
                reason,
                {},
                "comments begin with \"//\", which may have been meant" +
                    (finding.suggestion.empty() ? std::string()
                                                : ": write " + Quoted(finding.suggestion))};
    }
    // Marks other than a single "/" arrive here. Without a suggestion only the mark itself can be
    // explained.
    if (finding.suggestion.empty())
    {
        return {"note",
                "the plug-in skips this line, as meant: no key begins with \"" + finding.detail +
                    "\"",
                {},
                "comments in this file begin with \"//\""};
    }
    // The line is off merely because the marked word matches no key, which is why the advice
    // offers a real comment to keep it off.
    return {"note",
            "the plug-in skips this line, as meant: " + Quoted(finding.token) + " is no key, so " +
                Name(finding.key) + " " + finding.number + " is not applied",
            {},
            "comments in this file begin with \"//\"; to keep it off for sure, write " +
                Quoted(finding.suggestion)};
}

// Covers a second setting on a line that already holds one. The reason quotes meant when it is
// filled and otherwise rebuilds the setting from token and number.
Explanation ExplainLaterSetting(const Finding& finding)
{
    std::string reason =
        "the plug-in reads one key and one number per line and ignores the rest, so " +
        Quoted(finding.meant.empty() ? finding.token + " " + finding.number : finding.meant) +
        " here does nothing";
    std::string fix = "one setting per line: put it on a line of its own";
    // A filled detail says that moving the setting is not enough: value is what the plug-in would
    // read on the new line, and detail is what was written.
    if (!finding.detail.empty())
    {
        // The number would not read as written on its own line either.
        reason += "; on a line of its own the plug-in would read " + NumberText(finding.value) +
                  ", not " + finding.detail;
        // Three cases: an alternative means the number has two readings and both lines are
        // offered; a suggestion alone means one line is offered; with neither, the user is told to
        // write the number plainly. The words "below" and "first line" count on suggestion being
        // shown before alternative.
        fix += finding.alternative.empty() ? finding.suggestion.empty()
                                                 ? ", with the number written plainly"
                                                 : ", written as below"
                                           : "; the first line below for one reading of the "
                                             "number, the second for the other";
    }
    else if (!finding.meant.empty())
    {
        fix += ", written as below";
    }
    return {"ignored", reason, {}, fix};
}

// The mark sticks to the first word of the first line, so no other line is affected. The severity
// tells whether that line lost a setting or had none to lose.
Explanation ExplainByteOrderMark(const Finding& finding)
{
    const std::string mark = "the file starts with a byte-order mark (the bytes EF BB BF that "
                             "some editors put in front of UTF-8 text)";
    if (finding.severity == Severity::Note)
    {
        return {"note",
                mark + "; harmless here because the first line holds no setting, but a setting "
                       "on the first line would be lost",
                {},
                byteOrderMarkFix};
    }
    std::string reason = mark + ", which the plug-in reads as part of the first word, so " +
                         Quoted(finding.token) + " is no key";
    // Key and value are named only when there is a suggestion, that is, when the line would work
    // without the mark.
    if (!finding.suggestion.empty())
    {
        reason += ": without the mark this line would set " + Name(finding.key) + " to " +
                  NumberText(finding.value);
    }
    return {"ignored", reason, {}, byteOrderMarkFix};
}

// Tells apart a separator inside the word, a word that is not a number, and a line that ends after
// its first word. Only the first case returns early; the other two share the advice at the end.
Explanation ExplainNoNumber(const Finding& finding)
{
    const std::string_view next = FirstWord(finding.rest);
    // In "Forward_Speed=2" the number is inside the first word, so saying that nothing follows it
    // would mislead. "Forward_Speed = 2" does not match here, because its first word holds no
    // separator; it is explained below with "=" as the word that is not a number.
    if (finding.hint == KeyHint::Separator &&
        finding.token.find_first_of("=:") != std::string::npos)
    {
        return {"ignored",
                Quoted(finding.token) +
                    " is read as one word, since it holds no white space; that word is no key" +
                    (next.empty() ? ", and no number follows it" : ""),
                {},
                KeyAdvice(finding)};
    }
    // "Forward_Speed" alone takes the first wording; "Forward_Speed fast" takes the second and
    // quotes "fast".
    const std::string reason =
        next.empty() ? "nothing follows " + Quoted(finding.token) + ": a key needs a number"
                     : Quoted(next) + " after " + Quoted(finding.token) +
                           " is not a number (a number is written like 2, -0.5 or 1.5e1)";
    std::string fix = KeyAdvice(finding);
    // With a Separator hint the first word may well be a key, as in "Forward_Speed = 2", so it
    // must not be called "not a key either". An exact key gets no advice at all, which leaves fix
    // empty.
    if (!fix.empty() && finding.hint != KeyHint::Separator)
    {
        fix = Quoted(finding.token) + " is not a key either; " + fix;
    }
    return {"ignored", reason, {}, fix};
}

} // namespace

// Each case relies on the fields its kind fills, such as otherLine for Overridden or hiddenLines
// for BareCarriageReturn. A new kind needs a case here, or it gets an empty Explanation.
Explanation Explain(const Finding& finding)
{
    switch (finding.kind)
    {
    case FindingKind::CommentedOutSetting:
        return {"note",
                "a comment: the plug-in skips lines whose first word begins with \"//\"; without "
                "the slashes this line would set " +
                    Name(finding.key) + " to " + NumberText(finding.value),
                {},
                {}};
    case FindingKind::ByteOrderMark:
        return ExplainByteOrderMark(finding);
    // In a 16-bit encoding an ASCII letter takes two bytes, one of them zero: "F" is 46 00 or 00
    // 46, depending on the byte order that detail names.
    case FindingKind::SixteenBitEncoding:
        return {"ignored",
                "the file is saved in a 16-bit encoding (" + finding.detail +
                    "); the plug-in reads 8-bit text, finds a NUL byte beside every character and "
                    "applies nothing from this file",
                {},
                "save it with the encoding \"UTF-8\" (without BOM) or \"ANSI\""};
    case FindingKind::NoNumber:
        return ExplainNoNumber(finding);
    // Kept apart from NoNumber because inf and nan are numbers to many parsers, so the user needs
    // to hear that they are not accepted here.
    case FindingKind::NotANumberWord:
        return {"ignored",
                Quoted(FirstWord(finding.rest)) +
                    " is not a number to the plug-in: it reads digits only, no inf, infinity or "
                    "nan",
                {},
                "write a plain number, such as 1000"};
    // A word of exactly maxKeyTokenLength is still accepted. size() counts bytes, so a letter
    // outside ASCII counts more than once in UTF-8.
    case FindingKind::TokenTooLong:
        return {"ignored",
                "the first word is " + std::to_string(finding.token.size()) +
                    " characters long; the plug-in skips a line whose first word has more than " +
                    std::to_string(maxKeyTokenLength),
                {},
                KeyAdvice(finding)};
    case FindingKind::UnknownKey:
        return {"ignored",
                Quoted(finding.token) + " is not one of the keys " + KeyList(),
                {},
                KeyAdvice(finding)};
    // The text is quoted as written, since it has no usable value: 1e39, for example, lies above
    // the 3.4e38 limit.
    case FindingKind::OutOfRange:
        return {"ignored",
                finding.number +
                    " is too large for a single-precision number (the largest is about 3.4e38), so "
                    "the plug-in does not use it",
                {},
                {}};
    // A zero comes about in three ways, each with its own wording: a comma cut the number short,
    // the number was too small to store, or 0 was written.
    case FindingKind::ZeroFallingSpeed:
        // "0,5" ends at the comma and reads as 0, so the remedy is the decimal mark and not
        // another value.
        if (!finding.meant.empty())
        {
            return {"ignored",
                    "the plug-in reads 0, not " + finding.meant +
                        ": a comma is no decimal mark and ends the number, and a Falling_Speed "
                        "of 0 is refused, because the descent is divided by it",
                    {},
                    "write a full stop for the decimal mark"};
        }
        // 1e-50 is not zero as written but becomes 0 in single precision; the extra words explain
        // why a number other than 0 is refused as 0.
        return {"ignored",
                "a Falling_Speed of 0 is refused, because the descent is divided by it" +
                    (WrittenAsNonZero(finding.number)
                         ? " (" + finding.number +
                               " is too small for a single-precision number "
                               "and becomes 0)"
                         : std::string()),
                {},
                "1 keeps the game's own falling speed; more than 1 falls slower"};
    // "1,5" has no full stop, so replacing the comma is enough. In "1.234,5" the full stop
    // separates thousands and must go as well; left alone, the number reads as 1.234.
    case FindingKind::DecimalComma:
        return {"changed",
                ReadsInsteadOf(finding) + ": a comma is no decimal mark and ends the number",
                {},
                finding.meant.find('.') == std::string::npos
                    ? "write a full stop for the decimal mark"
                    : "write the number without separators between the thousands, and a full "
                      "stop for the decimal mark"};
    // "0x10" reads as 0, the digit before the "x".
    case FindingKind::Hexadecimal:
        return {"changed",
                ReadsInsteadOf(finding) +
                    ": hexadecimal is not understood, so the number ends before the \"x\"",
                {},
                "write the number in decimal"};
    // The same underflow as in ZeroFallingSpeed, but here the resulting 0 is used as the value, so
    // the label is "changed" and not "ignored".
    case FindingKind::TooSmall:
        return {"changed",
                "the plug-in reads 0, not " + finding.number +
                    ": the number is too close to zero for a single-precision number",
                {},
                "the smallest a setting can be, other than 0, is about 1.4e-45"};
    case FindingKind::Overridden:
        return {"overridden",
                "line " + std::to_string(finding.otherLine) + " sets " + Name(finding.key) +
                    " again (to " + finding.detail + ") and the last one wins, so " +
                    finding.number + " from this line is not used",
                {},
                {}};
    // The one kind that fills the list of hidden lines; the reason ends in a colon to lead into
    // it. The severity must pick the label and the remark in parentheses together, or the two
    // would contradict each other.
    case FindingKind::BareCarriageReturn:
        return {
            finding.severity == Severity::Note ? "note" : "ignored",
            "carriage returns (\\r) without a line feed after them join lines here; the "
            "plug-in reads them all as this one line and never reads" +
                std::string(finding.severity == Severity::Note ? " (no setting among them)" : "") +
                ":",
            finding.hiddenLines, "save the file with Windows (CR LF) or Unix (LF) line endings"};
    case FindingKind::LaterSetting:
        return ExplainLaterSetting(finding);
    case FindingKind::DisabledSetting:
        return ExplainDisabledSetting(finding);
    case FindingKind::NulTail:
        return {"note",
                "the file ends in " + finding.detail +
                    " NUL bytes (\\x00), as a crash or some editors leave behind; the plug-in "
                    "stops reading a line at a NUL byte, so they change nothing",
                {},
                "harmless; to be rid of them, copy the text into a new file"};
    // "1,000" reads as 1 but may mean 1000 or 1.000. A filled alternative means both readings are
    // offered, the one without commas first, so the advice depends on suggestion and alternative
    // keeping that order.
    case FindingKind::ThousandsSeparator:
        return {"changed",
                ReadsInsteadOf(finding) +
                    ": a comma ends the number, as a thousands separator or as a decimal mark",
                {},
                finding.alternative.empty()
                    ? "write the number without commas"
                    : "if you mean " + MeantWithoutCommas(finding.meant) +
                          ", write the first line below; if the comma is a decimal mark, the "
                          "second"};
    // detail holds the raw bytes, shown in hexadecimal because the character looks like a plain
    // space: C2 A0 in UTF-8, a single A0 in Windows-1252.
    case FindingKind::NonBreakingSpace:
        return {"ignored",
                "the line holds a non-breaking space (the bytes " + HexBytes(finding.detail) +
                    ", as a web page or a word processor pastes it): it looks like a space, but "
                    "to the plug-in it is part of a word, so " +
                    Name(finding.key) + " gets no number",
                {},
                "retype the space"};
    // detail is an amount already put into text, and meant, when filled, says what sort of file
    // was recognized.
    case FindingKind::NotText:
        return {"ignored",
                "this is not a text file" +
                    (finding.meant.empty() ? std::string() : " (it is " + finding.meant + ")") +
                    ": " + finding.detail +
                    " bytes are control bytes; the plug-in finds no setting in it",
                {},
                "name the settings file, " + std::string(settingsFileName) + ", a plain text file"};
    // This number is accepted and used, so the label tells its effect on the glide. Dividing a
    // fall of -9 by -2 gives 4.5, a climb; detail carries such a result for the number in the
    // file.
    case FindingKind::NegativeFallingSpeed:
        return {"breaks the glide",
                "a negative Falling_Speed turns every glide's fall into a climb: in a plain "
                "glide, a fall of -9 becomes " +
                    finding.detail,
                {},
                fallingSpeedFix};
    // Searching for "inf" also finds "-inf". In single precision -9 / 1e-38 passes the 3.4e38
    // limit and overflows, while -9 / 1e-30 stays finite at -9e30, so the two need different
    // wording.
    case FindingKind::TinyFallingSpeed:
        return {"breaks the glide",
                "Falling_Speed " + finding.number +
                    (finding.detail.find("inf") != std::string::npos
                         ? " is so close to 0 that the descent divided by it overflows: in a "
                           "plain glide, a fall of -9 becomes " +
                               finding.detail
                         : " is so close to 0 that the descent divided by it is enormous: in a "
                           "plain glide, a fall of -9 becomes " +
                               finding.detail + ", far beyond any speed the game can use"),
                {},
                fallingSpeedFix};
    case FindingKind::NegativeForwardSpeed:
        return {"breaks the glide",
                "a negative Forward_Speed turns the glide around, so it runs backwards: in a "
                "plain glide, a step of 1 becomes " +
                    finding.detail,
                {},
                "use a positive number: 1 keeps the game's own speed, more glides faster"};
    // "1'000'000" reads as 1, because the first separator already ends the number.
    case FindingKind::DigitGroups:
        return {"changed",
                ReadsInsteadOf(finding) +
                    ": a number is digits with at most one full stop, so it ends at the first "
                    "separator between digit groups",
                {},
                "write the number without separators"};
    // "1.5.2" reads as 1.5.
    case FindingKind::SecondFullStop:
        return {"changed",
                ReadsInsteadOf(finding) +
                    ": a number has at most one full stop, and the second ends it",
                {},
                "write one number, with at most one full stop"};
    // "1/2" reads as 1, twice what was meant.
    case FindingKind::Fraction:
        return {"changed",
                ReadsInsteadOf(finding) + ": fractions are not read, so the \"/\" ends the number",
                {},
                "write the fraction as a decimal number"};
    // "2e" reads as 2, whereas "2e3" is a complete exponent and reads as 2000.
    case FindingKind::DanglingExponent:
        return {"changed",
                ReadsInsteadOf(finding) +
                    ": an \"e\" with no digits after it is no exponent, so the number ends "
                    "before it",
                {},
                "write the number without the \"e\", or with the exponent's digits (as in 1e3)"};
    // meant must begin with number, because the unit is whatever is left after it: "150%" with
    // number "150" leaves "%". An empty suggestion marks the percentage, where dropping the sign
    // would give 150 in place of 1.5.
    case FindingKind::TrailingUnit:
        return {"changed",
                ReadsInsteadOf(finding) + ": a setting is a plain number, and the \"" +
                    finding.meant.substr(finding.number.size()) + "\" ends it",
                {},
                finding.suggestion.empty()
                    ? "write the plain number the setting should be: a percentage is no factor "
                      "(150% would be 1.5)"
                    : "write the plain number"};
    // In "Forward_Speed 2 # Falling_Speed 3" meant is the second setting and detail is "#". The
    // mark makes a remark likely, so this is a note, while LaterSetting reports an unmarked second
    // setting as ignored.
    case FindingKind::SettingInRemark:
        return {"note",
                "the plug-in ignores everything after the number, so " + Quoted(finding.meant) +
                    " after the \"" + finding.detail +
                    "\" does nothing: as meant, if it is a remark",
                {},
                "if it is meant as a setting, put it on a line of its own; comments in this "
                "file begin with \"//\""};
    // What stands before the NUL byte may still be a setting: "Forward_Speed 12" cut between the
    // digits sets 1, which counts as changed. If nothing usable is left, the line is ignored.
    case FindingKind::CutAtNul:
        return {finding.severity == Severity::Changed ? "changed" : "ignored",
                "a NUL byte (\\x00) ends the line for the plug-in: it reads only " +
                    Quoted(finding.detail),
                {},
                "delete the line and type it again"};
    }
    // Each case above returns, so only a kind without a case gets this empty result.
    return {};
}
