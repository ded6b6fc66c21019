#pragma once

#include <string>
#include <string_view>

// Shows bytes as a player can read them in any terminal: printable ASCII as
// it is, the white-space controls as \t \r \v \f \n, a backslash as \\ and
// every other byte (NUL, other controls, anything non-ASCII such as a
// byte-order mark) as \xHH. The output is plain ASCII whatever the input.
std::string VisibleText(std::string_view bytes);

// VisibleText in double quotes.
std::string Quoted(std::string_view bytes);
