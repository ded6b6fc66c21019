#include "tools/vantrel-cfg/NumberFindings.h"

#include "tools/vantrel-cfg/LineFindings.h"
#include "tools/vantrel-cfg/LineText.h"
#include "tools/vantrel-cfg/NumberText.h"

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

// "5,1" is 5 to the plug-in; "1,000" is 1, and may mean a thousand or one.
bool CheckComma(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                std::vector<Finding>& findings)
{
    const std::string_view rest = scanned.rest;
    if (rest.size() < 2 || rest[0] != ',' || !IsDigit(rest[1]))
    {
        return false;
    }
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

    const std::size_t groups = ThousandsGroups(scanned.number, rest);
    if (groups > 0)
    {
        Finding finding =
            FindingFor(lineNumber, FindingKind::ThousandsSeparator, Severity::Changed, scanned);
        finding.meant = std::string(scanned.number) + std::string(rest.substr(0, 4 * groups));
        std::string thousandsReading(text.substr(0, restStart));
        for (std::size_t group = 0; group < groups; ++group)
        {
            thousandsReading += rest.substr(4 * group + 1, 3);
        }
        thousandsReading += rest.substr(4 * groups);
        if (IsApplied(thousandsReading))
        {
            finding.suggestion = thousandsReading;
        }
        // "1,000,000" has no decimal reading.
        if (groups == 1 && !decimalReading.empty() && IsApplied(decimalReading))
        {
            finding.alternative = decimalReading;
        }
        findings.push_back(std::move(finding));
        return true;
    }

    Finding finding = FindingFor(lineNumber, FindingKind::DecimalComma, Severity::Changed, scanned);
    finding.meant =
        std::string(scanned.number) + std::string(rest.substr(0, 1 + DigitsAt(rest, 1)));
    if (!decimalReading.empty() && IsApplied(decimalReading))
    {
        finding.suggestion = decimalReading;
    }
    findings.push_back(std::move(finding));
    return true;
}

struct CutShort
{
    FindingKind kind;
    std::size_t length = 0; // how much of rest the player meant as part of the number
    std::string reading;    // the number meant, when only one is possible; else empty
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
                                    WithoutCharacter(rest.substr(0, length), separator)};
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
        return CutShort{FindingKind::DigitGroups, length, reading};
    }
    if (rest.size() >= 2 && rest[0] == '.' && IsDigit(rest[1]))
    {
        return CutShort{FindingKind::SecondFullStop, 1 + DigitsAt(rest, 1), {}};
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
        return CutShort{FindingKind::Fraction, length, reading};
    }
    if (rest[0] == 'e' || rest[0] == 'E')
    {
        length = rest.size() >= 2 && (rest[1] == '+' || rest[1] == '-') ? 2 : 1;
        return CutShort{FindingKind::DanglingExponent, length, std::string(number)};
    }
    if (rest[0] == '%')
    {
        // 150% of what? The plug-in's factors are plain numbers, and which
        // one was meant is the player's to say.
        return CutShort{FindingKind::TrailingUnit, 1, {}};
    }
    if (rest[0] == 'x' || rest[0] == 'X')
    {
        return CutShort{FindingKind::TrailingUnit, 1, std::string(number)};
    }
    return std::nullopt;
}

bool CheckCutShort(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                   std::vector<Finding>& findings)
{
    const std::optional<CutShort> cut = ReadCutShort(scanned.number, scanned.rest);
    if (!cut)
    {
        return false;
    }
    Finding finding = FindingFor(lineNumber, cut->kind, Severity::Changed, scanned);
    finding.meant = std::string(scanned.number) + std::string(scanned.rest.substr(0, cut->length));
    if (!cut->reading.empty())
    {
        const std::string candidate = std::string(text.substr(0, StartIn(text, scanned.number))) +
                                      cut->reading + std::string(scanned.rest.substr(cut->length));
        if (IsApplied(candidate))
        {
            finding.suggestion = candidate;
        }
    }
    findings.push_back(std::move(finding));
    return true;
}

} // namespace

void CheckAppliedNumber(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                        std::vector<Finding>& findings)
{
    if (CheckComma(lineNumber, text, scanned, findings))
    {
        return;
    }
    const std::string_view rest = scanned.rest;

    const bool negative = scanned.number.starts_with('-');
    if (Unsigned(scanned.number) == "0" && rest.size() >= 2 && (rest[0] == 'x' || rest[0] == 'X') &&
        IsHexDigit(rest[1]))
    {
        const std::size_t digits = RunAt(rest, 1, IsHexDigit);
        Finding finding =
            FindingFor(lineNumber, FindingKind::Hexadecimal, Severity::Changed, scanned);
        finding.meant = std::string(scanned.number) + std::string(rest.substr(0, 1 + digits));
        unsigned long long meantValue = 0;
        const std::string_view hex = rest.substr(1, digits);
        if (std::from_chars(hex.data(), hex.data() + hex.size(), meantValue, 16).ec == std::errc{})
        {
            const std::size_t numberStart = StartIn(text, scanned.number);
            const std::string candidate = std::string(text.substr(0, numberStart)) +
                                          (negative ? "-" : "") + std::to_string(meantValue) +
                                          std::string(rest.substr(1 + digits));
            if (IsApplied(candidate))
            {
                finding.suggestion = candidate;
            }
        }
        findings.push_back(std::move(finding));
        return;
    }

    if (CheckCutShort(lineNumber, text, scanned, findings))
    {
        return;
    }
    if (scanned.value == 0.0f && WrittenAsNonZero(scanned.number))
    {
        findings.push_back(
            FindingFor(lineNumber, FindingKind::TooSmall, Severity::Changed, scanned));
    }
}
