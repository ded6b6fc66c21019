#include "checker/settingsfile/LineFindings.h"

#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"

#include <array>
#include <optional>
#include <string>

namespace
{

// A character that is not what a player sees, and what it stands for: the
// invisible ones stand for nothing, the full-width ones for their ASCII
// twin. A non-breaking space has a row of its own.
struct LookAlike
{
    std::string_view bytes;
    const char* name;
    std::string_view meant;
};

constexpr std::array<LookAlike, 23> lookAlikes = {{
    {"\xE2\x80\x8B", "a zero-width space", ""},
    {"\xE2\x80\x8C", "a zero-width non-joiner", ""},
    {"\xE2\x80\x8D", "a zero-width joiner", ""},
    {"\xE2\x81\xA0", "a word joiner", ""},
    {"\xE2\x80\x8E", "a left-to-right mark", ""},
    {"\xE2\x80\x8F", "a right-to-left mark", ""},
    {"\xEF\xBB\xBF", "a byte-order mark, out of place", ""},
    {"\xC2\xAD", "a soft hyphen", ""},
    {"\xE3\x80\x80", "a full-width space", " "},
    {"\xEF\xBC\x90", "a full-width digit", "0"},
    {"\xEF\xBC\x91", "a full-width digit", "1"},
    {"\xEF\xBC\x92", "a full-width digit", "2"},
    {"\xEF\xBC\x93", "a full-width digit", "3"},
    {"\xEF\xBC\x94", "a full-width digit", "4"},
    {"\xEF\xBC\x95", "a full-width digit", "5"},
    {"\xEF\xBC\x96", "a full-width digit", "6"},
    {"\xEF\xBC\x97", "a full-width digit", "7"},
    {"\xEF\xBC\x98", "a full-width digit", "8"},
    {"\xEF\xBC\x99", "a full-width digit", "9"},
    {"\xEF\xBC\x8E", "a full-width full stop", "."},
    {"\xEF\xBC\x8D", "a full-width minus", "-"},
    {"\xEF\xBC\x8B", "a full-width plus", "+"},
    {"\xEF\xBD\x85", "a full-width e", "e"},
}};

// A control byte other than white space and NUL, which the reader cuts at.
bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\0' && !IsSettingsWhiteSpace(c)) || byte == 0x7F;
}

// "Ctrl-Z", as a player types it, for the control bytes that have a letter.
std::string ControlName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x01 && byte <= 0x1A)
    {
        return "Ctrl-" + std::string(1, static_cast<char>('A' + byte - 1));
    }
    return "a control character";
}

// The line as the player meant it, and the first character that was not.
struct Cleaned
{
    std::string text;
    std::string first;      // what the first one is, for the player
    std::string bytes;      // its bytes, as in "E2 80 8B"
    std::string_view meant; // what it looks like, when it looks like something
    bool lookAlike = false; // one of them looks like something
};

std::optional<Cleaned> Clean(std::string_view text)
{
    Cleaned cleaned;
    const auto note = [&cleaned](std::string name, std::string_view bytes, std::string_view meant)
    {
        if (cleaned.first.empty())
        {
            cleaned.first = std::move(name);
            cleaned.meant = meant;
            cleaned.bytes = ByteCodes(bytes);
        }
    };
    for (std::size_t i = 0; i < text.size();)
    {
        const std::string_view from = text.substr(i);
        const LookAlike* found = nullptr;
        // Every one of them begins with a byte above 0x7F; plain text is
        // passed without a look at the table.
        for (const LookAlike& lookAlike : lookAlikes)
        {
            if (static_cast<unsigned char>(text[i]) > 0x7F && from.starts_with(lookAlike.bytes))
            {
                found = &lookAlike;
            }
        }
        if (found != nullptr)
        {
            note(found->name, found->bytes, found->meant);
            cleaned.lookAlike = cleaned.lookAlike || !found->meant.empty();
            cleaned.text += found->meant;
            i += found->bytes.size();
        }
        else if (IsControl(text[i]))
        {
            note(ControlName(text[i]), text.substr(i, 1), {});
            ++i;
        }
        else
        {
            cleaned.text += text[i++];
        }
    }
    if (cleaned.first.empty())
    {
        return std::nullopt;
    }
    return cleaned;
}

bool SameReading(const ScannedLine& a, const ScannedLine& b)
{
    return a.verdict == b.verdict && a.key == b.key && a.number == b.number;
}

} // namespace

// "Forward_Speed\xE2\x80\x8B 2", "Forward_Speed \xEF\xBC\x97", a Ctrl-Z on
// the last line: each looks like what the player meant, and is not to the
// plug-in.
bool DetectInvisibleCharacters(const LineContext& context, std::vector<Finding>& findings)
{
    const std::optional<Cleaned> cleaned = Clean(context.text);
    if (!cleaned)
    {
        return false;
    }
    const ScannedLine& scanned = context.scanned;
    const ScannedLine meant = ScanSettingsLine(cleaned->text);
    const bool oneByte = cleaned->bytes.find(' ') == std::string::npos;
    std::string what = "it is " + cleaned->first + (oneByte ? " (the byte " : " (the bytes ") +
                       cleaned->bytes + ")";
    if (!cleaned->meant.empty())
    {
        what += ", which only looks like " + Quoted(cleaned->meant);
    }
    const bool setsNothing =
        meant.verdict == LineVerdict::Blank || meant.verdict == LineVerdict::Comment;
    if (!setsNothing && SameReading(scanned, meant) && scanned.verdict != LineVerdict::Applied)
    {
        // The line fails without it too: the next rows say why.
        return false;
    }
    if (setsNothing || SameReading(scanned, meant))
    {
        // Nothing is lost by it, but a player should know it is there. On a
        // line that sets nothing this is all there is to say; elsewhere the
        // other rows still speak of the rest of the line.
        Finding finding = LineFinding(context, FindingKind::InvisibleCharacter, Severity::Note,
                                      setsNothing ? "an invisible character on a line that sets "
                                                    "nothing; harmless"
                                                  : "an invisible character in the line; "
                                                    "harmless, as the plug-in reads past it");
        finding.detail = what + ": you may delete it";
        findings.push_back(std::move(finding));
        return setsNothing;
    }
    Finding finding = LineFinding(
        context, FindingKind::InvisibleCharacter,
        scanned.verdict == LineVerdict::Applied ? Severity::Changed : Severity::Ignored,
        std::string(cleaned->lookAlike ? "a full-width character" : "an invisible character") +
            " keeps the plug-in from reading " +
            (meant.verdict == LineVerdict::Applied ? Clipped(SettingText(meant)) : "the line"));
    finding.detail = what + (cleaned->meant.empty() ? ": delete it" : ": type it again");
    SuggestRebuilt(finding, cleaned->text);
    if (finding.suggestedLines.empty())
    {
        finding.fix = FixOf(cleaned->lookAlike ? "type the line again in plain digits and spaces"
                                               : "delete the line and type it again");
    }
    return AddAndSettle(findings, std::move(finding));
}
