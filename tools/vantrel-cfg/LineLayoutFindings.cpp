#include "tools/vantrel-cfg/LineLayoutFindings.h"

#include "tools/vantrel-cfg/LineFindings.h"
#include "tools/vantrel-cfg/LineText.h"

#include <string>

namespace
{

bool IsSettingSeparator(char c)
{
    return IsSettingsWhiteSpace(c) || c == ',' || c == ';';
}

} // namespace

// "#Forward_Speed 9": no key begins with # or ;, so the plug-in skips the
// line, which is what a player who writes it means. The mark the plug-in
// knows is "//", and that is the only fix worth offering.
bool CheckDisabledSetting(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                          std::vector<Finding>& findings)
{
    if (!scanned.token.starts_with('#') && !scanned.token.starts_with(';'))
    {
        return false;
    }
    std::string_view body = text.substr(StartIn(text, scanned.token));
    while (body.starts_with('#') || body.starts_with(';'))
    {
        body.remove_prefix(1);
    }
    body = TrimLeft(body);
    const ScannedLine inner = ScanSettingsLine(body);
    Finding finding = FindingFor(lineNumber, FindingKind::DisabledSetting, Severity::Note, inner);
    finding.token = scanned.token;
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
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        const bool startsWord =
            !IsSettingSeparator(after[i]) && (i == 0 || IsSettingSeparator(after[i - 1]));
        if (!startsWord)
        {
            continue;
        }
        const std::string_view word = after.substr(i);
        if (word.starts_with("//"))
        {
            return;
        }
        const ScannedLine later = ScanSettingsLine(word);
        if (later.verdict != LineVerdict::Applied)
        {
            continue;
        }
        Finding finding =
            FindingFor(lineNumber, FindingKind::LaterSetting, Severity::Ignored, later);
        finding.suggestion = std::string(later.token) + " " + std::string(later.number);
        findings.push_back(std::move(finding));
        i = EndIn(after, later.number) - 1;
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
