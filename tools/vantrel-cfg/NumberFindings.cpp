#include "tools/vantrel-cfg/NumberFindings.h"

#include "tools/vantrel-cfg/LineText.h"
#include "tools/vantrel-cfg/NumberText.h"
#include "tools/vantrel-cfg/VisibleText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace
{

std::string_view Unsigned(std::string_view number)
{
    return number.starts_with('+') || number.starts_with('-') ? number.substr(1) : number;
}

// 1 to 3 digits and nothing else: the first group of a grouped number.
bool IsLeadingGroup(std::string_view digits)
{
    return !digits.empty() && digits.size() <= 3 && DigitsAt(digits, 0) == digits.size();
}

// "1.234" as the plug-in reads it from "1.234.567" or "1.234,5": a leading
// group, then one full stop and three digits, and nothing more.
bool IsFullStopGrouped(std::string_view digits)
{
    const std::size_t stop = digits.find('.');
    return stop != std::string_view::npos && IsLeadingGroup(digits.substr(0, stop)) &&
           digits.size() == stop + 4 && DigitsAt(digits, stop + 1) == 3;
}

// How much of rest is groups of separator and three digits ("_000_000"),
// with no digit after the last; 0 when none.
std::size_t GroupsLength(std::string_view rest, char separator)
{
    std::size_t length = 0;
    while (rest.size() >= length + 4 && rest[length] == separator &&
           DigitsAt(rest, length + 1) == 3)
    {
        length += 4;
    }
    return length;
}

// How many ",ddd" groups follow a number of one to three digits, as in
// 1,000 or 12,500,000; 0 when the commas cannot be thousands separators.
std::size_t ThousandsGroups(std::string_view number, std::string_view rest)
{
    if (!IsLeadingGroup(Unsigned(number)))
    {
        return 0;
    }
    const std::size_t length = GroupsLength(rest, ',');
    rest.remove_prefix(length);
    return rest.starts_with(',') && rest.size() > 1 && IsDigit(rest[1]) ? 0 : length / 4;
}

std::string WithoutCharacter(std::string_view text, char removed)
{
    std::string kept;
    for (const char c : text)
    {
        if (c != removed)
        {
            kept += c;
        }
    }
    return kept;
}

// "5.000.000": groups of three digits behind full stops; the plug-in takes
// the first full stop for the decimal mark. length: how much of rest.
bool FullStopGroups(std::string_view number, std::string_view rest, std::size_t& length)
{
    if (!IsFullStopGrouped(Unsigned(number)))
    {
        return false;
    }
    length = GroupsLength(rest, '.');
    return length > 0;
}

bool IsAppliedLine(const LineContext& context)
{
    return context.scanned.verdict == LineVerdict::Applied;
}

// The start of every "changed" headline: what the plug-in reads against what
// the line says.
std::string ReadsInsteadOf(const ScannedLine& scanned, std::string_view meant)
{
    return "the plug-in reads " + PlayerNumberText(scanned.value) + ", not " + Clipped(meant);
}

// The line with the number as written replaced by reading, the rest kept.
std::string WithNumber(const LineContext& context, std::string_view reading, std::size_t replaced)
{
    const ScannedLine& scanned = context.scanned;
    return std::string(context.text.substr(0, StartIn(context.text, scanned.number))) +
           std::string(reading) + std::string(scanned.rest.substr(replaced));
}

} // namespace

// "5,1" is 5 to the plug-in; "1,000" is 1, and may mean a thousand or one.
bool DetectComma(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view rest = scanned.rest;
    if (!IsAppliedLine(context) || rest.size() < 2 || rest[0] != ',' || !IsDigit(rest[1]))
    {
        return false;
    }
    const std::string_view text = context.text;
    const std::size_t restStart = StartIn(text, rest);
    std::string decimalReading(text);
    decimalReading[restStart] = '.';
    const std::string_view number = scanned.number;
    if (number.find('.') != std::string_view::npos)
    {
        // "12.000,5": full stops between the thousands and a decimal comma.
        // Never a number with two full stops.
        decimalReading.clear();
        if (IsFullStopGrouped(Unsigned(number)))
        {
            decimalReading = std::string(text.substr(0, StartIn(text, number))) +
                             WithoutCharacter(number, '.') + "." + std::string(rest.substr(1));
        }
    }

    const std::size_t groups = ThousandsGroups(number, rest);
    if (groups > 0)
    {
        const std::string meant = std::string(number) + std::string(rest.substr(0, 4 * groups));
        Finding finding = LineFinding(context, FindingKind::ThousandsSeparator, Severity::Changed,
                                      ReadsInsteadOf(scanned, meant) + ": a comma ends the number");
        std::string thousandsReading(text.substr(0, restStart));
        for (std::size_t group = 0; group < groups; ++group)
        {
            thousandsReading += rest.substr(4 * group + 1, 3);
        }
        thousandsReading += rest.substr(4 * groups);
        Offer(finding, thousandsReading);
        // "1,000,000" has no decimal reading.
        if (groups == 1 && !decimalReading.empty())
        {
            Offer(finding, decimalReading);
        }
        finding.fix = finding.write.size() == 2
                          ? "the first if you mean " + WithoutCharacter(meant, ',') +
                                ", the second if the comma is a decimal mark"
                          : "write the number without commas";
        findings.push_back(std::move(finding));
        return true;
    }

    const std::string meant =
        std::string(number) + std::string(rest.substr(0, 1 + DigitsAt(rest, 1)));
    Finding finding = LineFinding(context, FindingKind::DecimalComma, Severity::Changed,
                                  ReadsInsteadOf(scanned, meant) + ": a comma is no decimal mark");
    if (!decimalReading.empty())
    {
        Offer(finding, decimalReading);
    }
    if (finding.write.empty())
    {
        finding.fix = "write the number with no separators between the thousands, and a full "
                      "stop for the decimal mark";
    }
    findings.push_back(std::move(finding));
    return true;
}

bool DetectHexadecimal(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view rest = scanned.rest;
    if (!IsAppliedLine(context) || Unsigned(scanned.number) != "0" || rest.size() < 2 ||
        (rest[0] != 'x' && rest[0] != 'X') || !IsHexDigit(rest[1]))
    {
        return false;
    }
    const std::size_t digits = RunAt(rest, 1, IsHexDigit);
    Finding finding =
        LineFinding(context, FindingKind::Hexadecimal, Severity::Changed,
                    ReadsInsteadOf(scanned, std::string(scanned.number) +
                                                std::string(rest.substr(0, 1 + digits))) +
                        ": it reads no hexadecimal");
    unsigned long long meantValue = 0;
    const std::string_view hex = rest.substr(1, digits);
    if (std::from_chars(hex.data(), hex.data() + hex.size(), meantValue, 16).ec == std::errc{})
    {
        const bool negative = scanned.number.starts_with('-');
        Offer(finding,
              WithNumber(context, (negative ? "-" : "") + std::to_string(meantValue), 1 + digits));
    }
    if (finding.write.empty())
    {
        finding.fix = "write the number in decimal";
    }
    findings.push_back(std::move(finding));
    return true;
}

namespace
{

struct CutShort
{
    FindingKind kind;
    std::size_t length = 0; // how much of rest the player meant as part of the number
    std::string reading;    // the number meant, when only one is possible; else empty
    const char* why;        // why the number ends there
    const char* fix;        // what to do when no reading is offered
};

// A number the plug-in stops reading early, and what it was probably meant
// to be, when that is beyond doubt.
std::optional<CutShort> ReadCutShort(std::string_view number, std::string_view rest)
{
    if (rest.empty())
    {
        return std::nullopt;
    }
    const std::string_view digits = Unsigned(number);
    const std::string sign(number.substr(0, number.size() - digits.size()));
    constexpr const char* groupsWhy = "a separator ends the number";
    constexpr const char* groupsFix = "write the number without separators";
    std::size_t length = 0;
    if (IsLeadingGroup(digits))
    {
        for (const char separator : {' ', '_', '\''})
        {
            length = GroupsLength(rest, separator);
            if (length > 0)
            {
                return CutShort{FindingKind::DigitGroups, length,
                                std::string(number) +
                                    WithoutCharacter(rest.substr(0, length), separator),
                                groupsWhy, groupsFix};
            }
        }
    }
    if (FullStopGroups(number, rest, length))
    {
        std::string reading =
            WithoutCharacter(std::string(number) + std::string(rest.substr(0, length)), '.');
        // "5.000.000,5": and a decimal comma after them.
        if (rest.size() > length + 1 && rest[length] == ',' && IsDigit(rest[length + 1]))
        {
            const std::size_t fraction = DigitsAt(rest, length + 1);
            reading += "." + std::string(rest.substr(length + 1, fraction));
            length += 1 + fraction;
        }
        return CutShort{FindingKind::DigitGroups, length, reading, groupsWhy, groupsFix};
    }
    if (rest.size() >= 2 && rest[0] == '.' && IsDigit(rest[1]))
    {
        return CutShort{FindingKind::SecondFullStop,
                        1 + DigitsAt(rest, 1),
                        {},
                        "a second full stop ends it",
                        "write one number, with one full stop at most"};
    }
    if (DigitsAt(digits, 0) == digits.size() && rest.size() >= 2 && rest[0] == '/' &&
        IsDigit(rest[1]))
    {
        length = 1 + DigitsAt(rest, 1);
        // strtod, not stod: a denominator of a hundred digits is no error here.
        const double numerator = std::strtod(std::string(digits).c_str(), nullptr);
        const double divisor =
            std::strtod(std::string(rest.substr(1, length - 1)).c_str(), nullptr);
        const float quotient = static_cast<float>(numerator / divisor);
        // Only a quotient a setting can hold as it is: never a fraction
        // that single precision turns into 0 or infinity.
        std::string reading;
        if (divisor != 0.0 && std::isfinite(quotient) && (quotient != 0.0f || numerator == 0.0))
        {
            reading = sign + NumberText(quotient);
        }
        return CutShort{FindingKind::Fraction, length, reading, "it reads no fractions",
                        "write the fraction as a decimal number"};
    }
    if (rest[0] == 'e' || rest[0] == 'E')
    {
        length = rest.size() >= 2 && (rest[1] == '+' || rest[1] == '-') ? 2 : 1;
        return CutShort{FindingKind::DanglingExponent, length, std::string(number),
                        "an \"e\" needs digits after it", "write the exponent's digits, as in 1e3"};
    }
    return std::nullopt;
}

} // namespace

bool DetectCutShort(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    if (!IsAppliedLine(context))
    {
        return false;
    }
    const std::optional<CutShort> cut = ReadCutShort(scanned.number, scanned.rest);
    if (!cut)
    {
        return false;
    }
    const std::string meant =
        std::string(scanned.number) + std::string(scanned.rest.substr(0, cut->length));
    Finding finding = LineFinding(context, cut->kind, Severity::Changed,
                                  ReadsInsteadOf(scanned, meant) + ": " + cut->why);
    if (!cut->reading.empty())
    {
        Offer(finding, WithNumber(context, cut->reading, cut->length));
    }
    if (finding.write.empty())
    {
        finding.fix = cut->fix;
    }
    findings.push_back(std::move(finding));
    return true;
}

namespace
{

// Letters a quick hand types for a digit: O and o for 0, l and I for 1.
char DigitForSlip(char c)
{
    switch (c)
    {
    case 'O':
    case 'o':
        return '0';
    case 'l':
    case 'I':
        return '1';
    default:
        return '\0';
    }
}

// Characters that read as part of a number to a player; the plug-in stops
// at each of them.
constexpr std::string_view partsOfNumbers = ",.ex/%";

} // namespace

// One rule for whatever touches the number with no white space between: a
// slip of the keyboard or a piece of a number changes what was meant; a
// unit or a suffix is ignored as the player expects, and only noted.
bool DetectGluedToNumber(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    const std::string_view rest = scanned.rest;
    if (!IsAppliedLine(context) || rest.empty() || IsSettingsWhiteSpace(rest[0]))
    {
        return false;
    }
    // A remark glued to the number is the remark rows' to speak of.
    if (rest.starts_with("//") || ((rest[0] == '#' || rest[0] == ';') && rest.size() > 1))
    {
        return false;
    }
    const std::string_view glued = rest.substr(
        0, static_cast<std::size_t>(std::find_if(rest.begin(), rest.end(), IsSettingsWhiteSpace) -
                                    rest.begin()));
    const std::string written = std::string(scanned.number) + std::string(glued);
    const std::string shownGlued = Quoted(glued.substr(0, 1));
    if (DigitForSlip(glued[0]) != '\0')
    {
        // "2O": every glued letter that can stand for a digit, and digits.
        std::string digits;
        for (const char c : glued)
        {
            digits += IsDigit(c) ? c : DigitForSlip(c);
        }
        Finding finding = LineFinding(context, FindingKind::GluedToNumber, Severity::Changed,
                                      ReadsInsteadOf(scanned, written) + ": the letter " +
                                          shownGlued + " ends the number");
        if (digits.find('\0') == std::string::npos)
        {
            Offer(finding, WithNumber(context, std::string(scanned.number) + digits, glued.size()));
        }
        if (finding.write.empty())
        {
            finding.fix = "write the number with digits only";
        }
        findings.push_back(std::move(finding));
        return true;
    }
    // "Forward_Speed 7, Falling_Speed 2": a comma that lists the next
    // setting, which the later-settings row speaks of.
    if (glued == "," && !IsBlank(rest.substr(1)))
    {
        return false;
    }
    if (partsOfNumbers.find(glued[0]) != std::string_view::npos)
    {
        Finding finding = LineFinding(context, FindingKind::GluedToNumber, Severity::Changed,
                                      ReadsInsteadOf(scanned, written) + ": the " + shownGlued +
                                          " ends the number");
        if (glued[0] == '%')
        {
            // 150% of what? The plug-in's factors are plain numbers, and
            // which one was meant is the player's to say.
            finding.fix = "write the factor as a plain number: 150% would be 1.5";
        }
        else if (glued.size() == 1)
        {
            Offer(finding, WithNumber(context, scanned.number, 1));
        }
        if (finding.write.empty() && finding.fix.empty())
        {
            finding.fix = "write the number the setting should be, digits only";
        }
        findings.push_back(std::move(finding));
        return true;
    }
    findings.push_back(LineFinding(context, FindingKind::UnitAfterNumber, Severity::Note,
                                   "the plug-in reads " + PlayerNumberText(scanned.value) +
                                       " and ignores the " + Quoted(glued) + " after it"));
    return true;
}

bool DetectTooSmall(const LineContext& context, std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    if (!IsAppliedLine(context) || scanned.value != 0.0f || !WrittenAsNonZero(scanned.number))
    {
        return false;
    }
    Finding finding = LineFinding(context, FindingKind::TooSmall, Severity::Changed,
                                  "the plug-in reads 0, not " + Clipped(scanned.number) +
                                      ": it is too close to 0 to hold");
    finding.fix = "write 0, or a number with at most 44 zeros after the full stop";
    findings.push_back(std::move(finding));
    return true;
}
