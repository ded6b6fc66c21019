#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

// The lines vantrel-cfg writes, each within the width of a player's console.

// The widest line a console of 80 columns shows without wrapping it: one of
// 80 fills the row and the console adds a blank one after it.
inline constexpr std::size_t screenWidth = 79;

// text after the prefix shown (its columns those of prefix), wrapped at the
// spaces between words onto lines that begin with next. A player's quoted
// text is one word, never broken; one longer than a line is cut to fit,
// unless cutQuoted is false (a line to write stands alone whole).
void PrintWrapped(std::ostream& out, std::string_view prefix, std::string_view shownPrefix,
                  std::string_view text, std::string_view next = "    ", bool cutQuoted = true);

// before, path and after on one line when they fit; else instead, then the
// path on a line of its own, where a console that wraps it keeps it whole.
void PrintPathLine(std::ostream& out, std::string_view before, std::string_view path,
                   std::string_view after, std::string_view instead);

// "vantrel-cfg: " and message, wrapped; a quoted path in it stays whole.
void PrintError(std::ostream& err, std::string_view message);
