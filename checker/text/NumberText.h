#pragma once

#include <string>
#include <string_view>

// The shortest text that reads back as exactly this single-precision value:
// 5.1f is "5.1", not "5.0999999", and 1e-7f is "1e-7" as a settings file
// writes it.
std::string NumberText(float value);

// The value as a player reads it, without exponents: "90000000" rather than
// "9e+07", "a 39-digit number" for one too long to write out, "nearly 0" for
// one too close to zero to show, "infinity" for an infinity.
std::string PlayerNumberText(float value);

// True when a number from the settings file is not zero as written, though
// it may become zero in single precision ("1e-50").
bool WrittenAsNonZero(std::string_view number);
