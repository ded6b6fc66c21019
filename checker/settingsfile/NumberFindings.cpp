#include "checker/settingsfile/LineFindings.h"

#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "checker/text/VisibleText.h"
#include "settings/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace
{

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
    return MarkThenDigit(rest, ',') ? 0 : length / 4;
}

std::string WithoutCharacter(std::string_view text, char removed)
{
    std::string kept(text);
    std::erase(kept, removed);
    return kept;
}

// Letters a quick hand types for a digit: O and o for 0, l and I for 1.
char DigitForSlip(char c)
{
    return c == 'O' || c == 'o' ? '0' : c == 'l' || c == 'I' ? '1' : '\0';
}

// Characters that read as part of a number to a player; the plug-in stops
// at each of them.
constexpr std::string_view partsOfNumbers = ",.ex/%";

} // namespace

// "5,1" is 5 to the plug-in; "1,000" is 1, and may mean a thousand or one.
std::optional<NumberReading> ReadComma(std::string_view number, std::string_view rest)
{
    if (!MarkThenDigit(rest, ','))
    {
        return std::nullopt;
    }
    const std::string fraction(rest.substr(1, DigitsAt(rest, 1)));
    // "12.000,5": full stops between the thousands and a decimal comma.
    // Never a number with two full stops.
    std::string decimal;
    if (number.find('.') == std::string_view::npos)
    {
        decimal = std::string(number) + "." + fraction;
    }
    else if (IsFullStopGrouped(Unsigned(number)))
    {
        decimal = WithoutCharacter(number, '.') + "." + fraction;
    }
    const std::size_t groups = ThousandsGroups(number, rest);
    if (groups == 0)
    {
        return NumberReading{FindingKind::DecimalComma,
                             1 + fraction.size(),
                             "a comma is no decimal mark",
                             {decimal},
                             "write the number with no separators between the thousands, and a "
                             "full stop for the decimal mark"};
    }
    const std::string thousands =
        std::string(number) + WithoutCharacter(rest.substr(0, 4 * groups), ',');
    NumberReading reading{FindingKind::ThousandsSeparator,
                          4 * groups,
                          "a comma ends the number",
                          {thousands},
                          "write the number without commas"};
    // "1,000,000" has no decimal reading.
    if (groups == 1 && !decimal.empty())
    {
        reading.numbers.push_back(decimal);
        reading.fix =
            "the first if you mean " + thousands + ", the second if the comma is a decimal mark";
    }
    return reading;
}

std::optional<NumberReading> ReadHexadecimal(std::string_view number, std::string_view rest)
{
    if (Unsigned(number) != "0" || rest.size() < 2 || (rest[0] != 'x' && rest[0] != 'X') ||
        !IsHexDigit(rest[1]))
    {
        return std::nullopt;
    }
    const std::size_t digits = RunAt(rest, 1, IsHexDigit);
    unsigned long long value = 0;
    const std::string_view hex = rest.substr(1, digits);
    std::string reading;
    if (std::from_chars(hex.data(), hex.data() + hex.size(), value, 16).ec == std::errc{})
    {
        reading = std::string(number.starts_with('-') ? "-" : "") + std::to_string(value);
    }
    return NumberReading{FindingKind::Hexadecimal,
                         1 + digits,
                         "it reads no hexadecimal",
                         {reading},
                         "write the number in decimal"};
}

// A number the plug-in stops reading early at a separator, a second full
// stop, a fraction's "/" or an "e" without digits, and what it was probably
// meant to be, when that is beyond doubt.
std::optional<NumberReading> ReadCutShort(std::string_view number, std::string_view rest)
{
    const std::string_view digits = Unsigned(number);
    // "1 000", "1_000", "1'000", and "5.000.000", where the plug-in takes the
    // first full stop for the decimal mark.
    for (const char separator : {' ', '_', '\'', '.'})
    {
        const bool grouped = separator == '.' ? IsFullStopGrouped(digits) : IsLeadingGroup(digits);
        std::size_t length = grouped ? GroupsLength(rest, separator) : 0;
        if (length == 0)
        {
            continue;
        }
        std::string reading =
            WithoutCharacter(std::string(number) + std::string(rest.substr(0, length)), separator);
        // "5.000.000,5": and a decimal comma after them.
        if (separator == '.' && MarkThenDigit(rest, ',', length))
        {
            const std::size_t fraction = DigitsAt(rest, length + 1);
            reading += "." + std::string(rest.substr(length + 1, fraction));
            length += 1 + fraction;
        }
        return NumberReading{FindingKind::DigitGroups,
                             length,
                             "a separator ends the number",
                             {reading},
                             "write the number without separators"};
    }
    if (MarkThenDigit(rest, '.'))
    {
        return NumberReading{FindingKind::SecondFullStop,
                             1 + DigitsAt(rest, 1),
                             "a second full stop ends it",
                             {},
                             "write one number, with one full stop at most"};
    }
    if (DigitsAt(digits, 0) == digits.size() && MarkThenDigit(rest, '/'))
    {
        const std::size_t length = 1 + DigitsAt(rest, 1);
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
            reading =
                std::string(number.substr(0, number.size() - digits.size())) + NumberText(quotient);
        }
        return NumberReading{FindingKind::Fraction,
                             length,
                             "it reads no fractions",
                             {reading},
                             "write the fraction as a decimal number"};
    }
    if (rest.starts_with('e') || rest.starts_with('E'))
    {
        return NumberReading{FindingKind::DanglingExponent,
                             rest.size() >= 2 && (rest[1] == '+' || rest[1] == '-') ? 2u : 1u,
                             "an \"e\" needs digits after it",
                             {std::string(number)},
                             "write the exponent's digits, as in 1e3"};
    }
    return std::nullopt;
}

// One rule for whatever touches the number with no white space between: a
// slip of the keyboard or a piece of a number changes what was meant; a
// unit or a suffix is ignored as the player expects, and only noted.
std::optional<NumberReading> ReadGlued(std::string_view number, std::string_view rest)
{
    // A remark glued to the number is the remark rows' to speak of;
    // "Forward_Speed 7, Falling_Speed 2" a list, the later-settings row's.
    if (rest.empty() || IsSettingsWhiteSpace(rest[0]) || rest.starts_with("//") ||
        ((rest[0] == '#' || rest[0] == ';' || rest[0] == ',') && rest.size() > 1 &&
         !(rest[0] == ',' && IsBlank(rest.substr(1)))))
    {
        return std::nullopt;
    }
    const std::string_view glued = FirstWordOf(rest);
    const std::string shown = Quoted(glued.substr(0, 1));
    if (DigitForSlip(glued[0]) != '\0')
    {
        // "2O": every glued letter that can stand for a digit, and digits.
        std::string digits(number);
        for (const char c : glued)
        {
            digits += IsDecimalDigit(c) ? c : DigitForSlip(c);
        }
        return NumberReading{FindingKind::GluedToNumber,
                             glued.size(),
                             "the letter " + shown + " ends the number",
                             {digits.find('\0') == std::string::npos ? digits : ""},
                             "write the number with digits only"};
    }
    if (partsOfNumbers.find(glued[0]) == std::string_view::npos)
    {
        return NumberReading{FindingKind::UnitAfterNumber, 0, {}, {}, {}, Quoted(glued)};
    }
    // 150% of what? The plug-in's factors are plain numbers, and which one
    // was meant is the player's to say.
    const bool percent = glued[0] == '%';
    return NumberReading{FindingKind::GluedToNumber,
                         glued.size(),
                         "the " + shown + " ends the number",
                         {glued.size() == 1 && !percent ? std::string(number) : ""},
                         percent ? "write the factor as a plain number: 150% would be 1.5"
                                 : "write the number the setting should be, digits only"};
}

bool SettleNumberReading(const LineContext& context, NumberReader read,
                         std::vector<Finding>& findings)
{
    const ScannedLine& scanned = context.scanned;
    std::optional<NumberReading> reading = read(scanned.number, scanned.rest);
    if (!reading)
    {
        return false;
    }
    const std::string_view text = context.text;
    const std::string reads = "the plug-in reads " + PlayerNumberText(scanned.value);
    const bool unit = reading->kind == FindingKind::UnitAfterNumber;
    Finding finding =
        LineFinding(context, reading->kind, unit ? Severity::Note : Severity::Changed,
                    unit ? reads + " and ignores the " + reading->unit + " after it"
                         : reads + ", not " +
                               Clipped(std::string(scanned.number) +
                                       std::string(scanned.rest.substr(0, reading->length))) +
                               ": " + reading->stopReason);
    for (const std::string& number : reading->numbers)
    {
        if (!number.empty())
        {
            SuggestIfApplied(finding, std::string(text.substr(0, StartIn(text, scanned.number))) +
                                          number +
                                          std::string(scanned.rest.substr(reading->length)));
        }
    }
    if (finding.suggestedLines.empty() || finding.suggestedLines.size() == 2)
    {
        finding.fix = FixOf(reading->fix);
    }
    return AddAndSettle(findings, std::move(finding));
}

std::optional<NumberReading> ReadTooSmall(std::string_view number, std::string_view)
{
    if (DecimalToFloat(number) != 0.0f || !WrittenAsNonZero(number))
    {
        return std::nullopt;
    }
    return NumberReading{FindingKind::TooSmall,
                         0,
                         "it is too close to 0 to hold",
                         {},
                         "write 0, or a number with at most 44 zeros after the full stop"};
}
