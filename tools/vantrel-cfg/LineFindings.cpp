/*
 * Explains why a scanned line does not do what it seems to say, and adds the findings to the
 * caller's list. FindLineProblems is the way in: it sends the line through the NUL, byte order
 * mark, disabled setting, verdict and carriage return checks. The verdict comes from a
 * ScannedLine; where a correction is considered, the corrected text goes through the scanner again
 * before it is suggested. The views in a ScannedLine must point into the text passed along with
 * it, because offsets are taken from them.
 */
#include "tools/vantrel-cfg/LineFindings.h"

#include "tools/vantrel-cfg/LineLayoutFindings.h"
#include "tools/vantrel-cfg/LineText.h"
#include "tools/vantrel-cfg/NumberFindings.h"

#include <algorithm>

namespace
{

constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Blank lines and comments apply nothing, and are meant not to.
bool AppliesNothingByDesign(const ScannedLine& scanned)
{
    return scanned.verdict == LineVerdict::Blank || scanned.verdict == LineVerdict::Comment;
}

// "//Forward_Speed 2": would the text after the slashes be a setting?
void CheckCommentedOutSetting(std::size_t lineNumber, std::string_view text,
                              const ScannedLine& scanned, std::vector<Finding>& findings)
{
    std::string_view body = text.substr(StartIn(text, scanned.token));
    // Takes off any number of slashes, so "///Forward_Speed 2" is treated like "//Forward_Speed
    // 2".
    while (body.starts_with('/'))
    {
        body.remove_prefix(1);
    }
    body = TrimLeft(body);
    // Ordinary remarks drop out here: only a comment whose text would apply as a setting is worth
    // a note.
    const ScannedLine inner = ScanSettingsLine(body);
    if (inner.verdict != LineVerdict::Applied)
    {
        return;
    }
    Finding finding =
        FindingFor(lineNumber, FindingKind::CommentedOutSetting, Severity::Note, inner);
    // The inner scan saw the text without its slashes; the finding shows the token as it stands in
    // the file.
    finding.token = scanned.token;
    finding.suggestion = body;
    findings.push_back(std::move(finding));
}

// Which key the token was probably meant to be, and a corrected line that
// the plug-in applies, when there is one.
void SuggestSetting(std::string_view text, const ScannedLine& scanned, Finding& finding)
{
    // Finds the key first, then the text that should follow it, and last tries both together as a
    // line. If no key comes to mind, the finding stays as it was.
    const std::string_view afterToken = AfterToken(text, scanned);
    KeySuggestion suggestion = SuggestKey(scanned.token);
    std::string valuePart;
    if (suggestion.hint == KeyHint::None)
    {
        // "Forward Speed 2": the words are the key's, with a space for the
        // underscore.
        const std::string_view next = TrimLeft(afterToken);
        const std::string_view nextWord = next.substr(
            0, std::find_if(next.begin(), next.end(), IsSettingsWhiteSpace) - next.begin());
        // For "Forward Speed 2" the token is "Forward" and nextWord is "Speed"; joined they give
        // "Forward_Speed", and " 2" is left as the value.
        const KeySuggestion joined =
            SuggestKey(std::string(scanned.token) + "_" + std::string(nextWord));
        // Joining words is a guess already, so the result must match a key exactly or but for
        // letter case.
        if (!nextWord.empty() && (joined.hint == KeyHint::Exact || joined.hint == KeyHint::Case))
        {
            suggestion = {KeyHint::Space, joined.key, {}};
            valuePart = next.substr(nextWord.size());
        }
    }
    else if (suggestion.hint == KeyHint::Separator)
    {
        // The token swallowed the separator and what came after it, so that piece is put back in
        // front of the rest of the line.
        valuePart = std::string(suggestion.afterSeparator) + std::string(afterToken);
    }
    else
    {
        valuePart = afterToken;
    }
    if (suggestion.hint == KeyHint::None)
    {
        return;
    }

    // "Forward_Speed = 2": white space around the separator.
    std::string_view value = TrimLeft(valuePart);
    if (value.starts_with('=') || value.starts_with(':'))
    {
        // The value "= 2" becomes "2". Setting the hint also carries a correctly spelled key past
        // the Exact test below.
        value = TrimLeft(value.substr(1));
        suggestion.hint = KeyHint::Separator;
    }
    if (suggestion.hint == KeyHint::Exact)
    {
        // The key is right; the trouble is what follows it.
        return;
    }
    finding.key = suggestion.key;
    finding.hint = suggestion.hint;
    const std::string candidate = std::string(KeyName(*suggestion.key)) + " " + std::string(value);
    // Key and hint are kept even if the corrected line would not apply; only the suggestion is
    // left out then.
    if (IsApplied(candidate))
    {
        finding.suggestion = candidate;
    }
}

// Looks at three letters after an optional sign, in either case, so "-Infinity" counts as well as
// "nan". It is asked only when the scan found no number.
bool StartsWithNotANumberWord(std::string_view text)
{
    if (text.starts_with('+') || text.starts_with('-'))
    {
        text.remove_prefix(1);
    }
    std::string word(text.substr(0, 3));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return word == "inf" || word == "nan";
}

// Why one scanned line does not apply as written. text is what was scanned.
void ExplainVerdict(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                    std::vector<Finding>& findings)
{
    // A non-breaking space that accounts for the trouble replaces the finding the verdict would
    // give.
    if (scanned.verdict != LineVerdict::Applied &&
        CheckNonBreakingSpace(lineNumber, text, scanned, findings))
    {
        return;
    }
    FindingKind kind = FindingKind::NoNumber;
    switch (scanned.verdict)
    {
    case LineVerdict::Applied:
        CheckAppliedNumber(lineNumber, text, scanned, findings);
        return;
    case LineVerdict::Blank:
        return;
    case LineVerdict::Comment:
        CheckCommentedOutSetting(lineNumber, text, scanned, findings);
        return;
    case LineVerdict::NoNumber:
        kind = StartsWithNotANumberWord(TrimLeft(AfterToken(text, scanned)))
                   ? FindingKind::NotANumberWord
                   : FindingKind::NoNumber;
        break;
    case LineVerdict::TokenTooLong:
        kind = FindingKind::TokenTooLong;
        break;
    case LineVerdict::UnknownKey:
        kind = FindingKind::UnknownKey;
        break;
    case LineVerdict::OutOfRange:
        kind = FindingKind::OutOfRange;
        break;
    case LineVerdict::ZeroFallingSpeed:
        kind = FindingKind::ZeroFallingSpeed;
        break;
    }
    Finding finding = FindingFor(lineNumber, kind, Severity::Ignored, scanned);
    // With these two verdicts the key was recognised and only the value refused, so there is no
    // key to guess.
    if (kind != FindingKind::OutOfRange && kind != FindingKind::ZeroFallingSpeed)
    {
        SuggestSetting(text, scanned, finding);
    }
    const std::string_view rest = scanned.rest;
    if (kind == FindingKind::ZeroFallingSpeed && rest.size() >= 2 && rest[0] == ',' &&
        IsDigit(rest[1]))
    {
        // "Falling_Speed 0,5": the zero is the comma's doing.
        const std::size_t digits = 1 + DigitsAt(rest, 1);
        // In "Falling_Speed 0,5" the number is "0" and the rest ",5": the comma and one digit make
        // 2 characters, so meant is "0,5". The comma is then turned into a full stop in a copy of
        // the line, giving "Falling_Speed 0.5".
        finding.meant = std::string(scanned.number) + std::string(rest.substr(0, digits));
        std::string decimalReading(text);
        decimalReading[StartIn(text, rest)] = '.';
        // A number that already has a full stop would end up with two, so it gets no suggestion.
        if (scanned.number.find('.') == std::string_view::npos && IsApplied(decimalReading))
        {
            finding.suggestion = decimalReading;
        }
    }
    findings.push_back(std::move(finding));
}

// "\xEF\xBB\xBFForward_Speed 2": what the first line would do without the
// mark decides whether the mark costs anything.
void ExplainByteOrderMark(std::string_view line, const ScannedLine& scanned,
                          std::vector<Finding>& findings)
{
    const std::string_view withoutMark = line.substr(utf8ByteOrderMark.size());
    const ScannedLine inner = ScanSettingsLine(withoutMark);
    // In front of a blank line or a comment the mark spoils nothing, so it is only a note.
    const bool costsNothing = AppliesNothingByDesign(inner);
    Finding finding = FindingFor(1, FindingKind::ByteOrderMark,
                                 costsNothing ? Severity::Note : Severity::Ignored, inner);
    finding.token = scanned.token;
    if (inner.verdict == LineVerdict::Applied)
    {
        finding.suggestion = withoutMark;
        findings.push_back(std::move(finding));
        return;
    }
    // Taking the mark away would not make this line apply, so the finding names no key. The line's
    // own trouble follows as a second finding.
    finding.key.reset();
    findings.push_back(std::move(finding));
    if (!costsNothing)
    {
        ExplainVerdict(1, withoutMark, inner, findings);
    }
}

// Carriage returns that no line feed follows are white space to the plug-in,
// so whatever comes after the number is never read as a line of its own.
void CheckBareCarriageReturns(std::size_t lineNumber, std::string_view text,
                              const ScannedLine& scanned, std::vector<Finding>& findings)
{
    if (text.find('\r') == std::string_view::npos)
    {
        return;
    }
    // The scan used the text up to here, the end of the number or, without one, of the key. In
    // "Forward_Speed", a carriage return and "2", the second piece was read as the number and is
    // not hidden.
    std::size_t readUpTo = 0;
    if (!scanned.number.empty())
    {
        readUpTo = EndIn(text, scanned.number);
    }
    else if (!scanned.token.empty())
    {
        readUpTo = EndIn(text, scanned.token);
    }

    Finding finding =
        FindingFor(lineNumber, FindingKind::BareCarriageReturn, Severity::Note, scanned);
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;)
    {
        const std::size_t start = cr + 1;
        const std::size_t next = text.find('\r', start);
        const std::string_view segment = text.substr(
            start, next == std::string_view::npos ? std::string_view::npos : next - start);
        // In "Forward_Speed 2", a carriage return and "Falling_Speed 3", the number ends at 15 and
        // the second piece starts at 16, so it is hidden.
        if (start >= readUpTo && !IsBlank(segment))
        {
            finding.hiddenLines.emplace_back(segment);
            if (!AppliesNothingByDesign(ScanSettingsLine(segment)))
            {
                // One hidden piece that is more than a comment is enough to raise the whole
                // finding from a note.
                finding.severity = Severity::Ignored;
            }
        }
        cr = next;
    }
    if (!finding.hiddenLines.empty())
    {
        findings.push_back(std::move(finding));
    }
}

void CheckNul(std::size_t lineNumber, std::string_view line, const ScannedLine& scanned,
              std::vector<Finding>& findings)
{
    if (!scanned.cutAtNul)
    {
        return;
    }
    // cutAtNul has to mean that line holds a NUL: without one, substr would throw.
    const std::size_t nul = line.find('\0');
    const std::string_view lost = line.substr(nul);
    // A line padded with NUL bytes loses nothing.
    if (std::all_of(lost.begin(), lost.end(),
                    [](char c) { return c == '\0' || IsSettingsWhiteSpace(c); }))
    {
        return;
    }
    // If the part before the NUL still applies, the line was merely changed; otherwise it does
    // nothing.
    Finding finding = FindingFor(
        lineNumber, FindingKind::CutAtNul,
        scanned.verdict == LineVerdict::Applied ? Severity::Changed : Severity::Ignored, scanned);
    finding.detail = line.substr(0, nul);
    findings.push_back(std::move(finding));
}

} // namespace

Finding FindingFor(std::size_t lineNumber, FindingKind kind, Severity severity,
                   const ScannedLine& scanned)
{
    Finding finding;
    finding.lineNumber = lineNumber;
    finding.kind = kind;
    finding.severity = severity;
    finding.token = scanned.token;
    finding.number = scanned.number;
    finding.value = scanned.value;
    finding.rest = scanned.rest;
    // Only these verdicts come with a recognised key; for the rest the finding's key stays empty.
    if (scanned.verdict == LineVerdict::Applied || scanned.verdict == LineVerdict::OutOfRange ||
        scanned.verdict == LineVerdict::ZeroFallingSpeed)
    {
        finding.key = scanned.key;
    }
    return finding;
}

void FindLineProblems(std::size_t lineNumber, std::string_view line, const ScannedLine& scanned,
                      std::vector<Finding>& findings)
{
    // The plug-in scans up to the first NUL byte; the views point into that.
    const std::string_view scannedText = line.substr(0, line.find('\0'));
    // This check needs the whole line, to see what was lost after the NUL; the ones below get the
    // scanned part.
    CheckNul(lineNumber, line, scanned, findings);
    if (lineNumber == 1 && scannedText.starts_with(utf8ByteOrderMark))
    {
        ExplainByteOrderMark(scannedText, scanned, findings);
    }
    else if (!CheckDisabledSetting(lineNumber, scannedText, scanned, findings))
    {
        ExplainVerdict(lineNumber, scannedText, scanned, findings);
        CheckLaterSettings(lineNumber, scannedText, scanned, findings);
    }
    // Runs whichever branch was taken, since lost lines are a separate matter from the verdict on
    // this one.
    CheckBareCarriageReturns(lineNumber, scannedText, scanned, findings);
}
