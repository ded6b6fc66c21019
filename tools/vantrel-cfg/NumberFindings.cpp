#include "tools/vantrel-cfg/NumberFindings.h"

#include "tools/vantrel-cfg/LineFindings.h"
#include "tools/vantrel-cfg/LineText.h"
#include "tools/vantrel-cfg/NumberText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace
{

std::size_t DigitsAt(std::string_view text, std::size_t from)
{
    return static_cast<std::size_t>(
        std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), IsDigit) -
        text.begin() - static_cast<std::ptrdiff_t>(from));
}

// How many ",ddd" groups follow a number of one to three digits, as in
// 1,000 or 12,500,000; 0 when the commas cannot be thousands separators.
std::size_t ThousandsGroups(std::string_view number, std::string_view rest)
{
    if (number.starts_with('+') || number.starts_with('-'))
    {
        number.remove_prefix(1);
    }
    if (number.empty() || number.size() > 3 || DigitsAt(number, 0) != number.size())
    {
        return 0;
    }
    std::size_t groups = 0;
    while (rest.size() >= 4 && rest[0] == ',' && DigitsAt(rest, 1) == 3)
    {
        ++groups;
        rest.remove_prefix(4);
    }
    return rest.starts_with(',') && rest.size() > 1 && IsDigit(rest[1]) ? 0 : groups;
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
        if (groups == 1 && IsApplied(decimalReading))
        {
            finding.alternative = decimalReading;
        }
        findings.push_back(std::move(finding));
        return true;
    }

    Finding finding = FindingFor(lineNumber, FindingKind::DecimalComma, Severity::Changed, scanned);
    finding.meant =
        std::string(scanned.number) + std::string(rest.substr(0, 1 + DigitsAt(rest, 1)));
    if (IsApplied(decimalReading))
    {
        finding.suggestion = decimalReading;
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

    std::string_view number = scanned.number;
    const bool negative = number.starts_with('-');
    if (number.starts_with('+') || number.starts_with('-'))
    {
        number.remove_prefix(1);
    }
    if (number == "0" && rest.size() >= 2 && (rest[0] == 'x' || rest[0] == 'X') &&
        IsHexDigit(rest[1]))
    {
        const std::size_t digits =
            std::find_if_not(rest.begin() + 1, rest.end(), IsHexDigit) - rest.begin() - 1;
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

    if (scanned.value == 0.0f && WrittenAsNonZero(scanned.number))
    {
        findings.push_back(
            FindingFor(lineNumber, FindingKind::TooSmall, Severity::Changed, scanned));
    }
}
