#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Shows bytes as a player can read them in any terminal: printable ASCII as
// it is, the white-space controls as \t \r \v \f \n, a backslash as \\ and
// every other byte (NUL, other controls, anything non-ASCII such as a
// byte-order mark) as \xHH. The output is plain ASCII whatever the input.
std::string VisibleText(std::string_view bytes);

// A line of a settings file has no length limit; a five-megabyte one would
// drown the report. Longer text is cut, with its length shown.
inline constexpr std::size_t maxQuotedBytes = 120;

// VisibleText in double quotes, cut after maxQuotedBytes bytes.
std::string Quoted(std::string_view bytes);
