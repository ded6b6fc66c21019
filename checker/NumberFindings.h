#pragma once

#include "checker/LineFindings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers for an applied line whose number the plug-in reads otherwise than
// written: each looks at the number the plug-in read and what follows it,
// and says what was probably meant.

struct NumberReading
{
    FindingKind kind;
    std::size_t length; // how much of what follows was meant as part of the number
    std::string why;    // why the plug-in stops where it does; UnitAfterNumber: the unit
    std::vector<std::string> numbers; // the numbers meant, likeliest first; "" when unclear
    std::string fix;                  // when no line can be offered, or to choose between two
};

using NumberReader = std::optional<NumberReading> (*)(std::string_view number,
                                                      std::string_view rest);

std::optional<NumberReading> ReadComma(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadHexadecimal(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadCutShort(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadGlued(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadTooSmall(std::string_view number, std::string_view rest);

// The row for one reader on an applied line: speaks, and settles the line,
// when read finds something.
bool SettleNumberReading(const LineContext& context, NumberReader read,
                         std::vector<Finding>& findings);
