#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Shows a player's bytes as the player wrote them, in UTF-8 for the
// console: text that is valid UTF-8 as those characters, any other in the
// ANSI code page that Notepad saves in. What cannot be seen is a code
// instead: the white-space controls as \t \r \v \f \n, a backslash as \\,
// and every other control, invisible character (a zero-width space, a
// non-breaking space, a byte-order mark) or byte that stands for no
// character as \xHH, byte by byte.
std::string VisibleText(std::string_view bytes);

// A line of a settings file has no length limit; a five-megabyte one would
// drown the report. Longer text is cut, with its length shown.
inline constexpr std::size_t maxQuotedBytes = 120;

// VisibleText in double quotes, cut after about maxQuotedBytes bytes, never
// inside a character.
std::string Quoted(std::string_view bytes);

// Quoted, cut further so that it takes at most columns columns.
std::string QuotedWithin(std::string_view bytes, std::size_t columns);

// The character that starts text (not empty), and its length in bytes, when text
// starts with a well-formed UTF-8 sequence: the shortest form, no
// surrogate, nothing beyond U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> Utf8At(std::string_view text);

// c in UTF-8, after what text already holds.
void AppendUtf8(std::string& text, char32_t c);

// The columns UTF-8 text takes on a console: one for each character.
std::size_t Columns(std::string_view text);

// "E2 80 8B": each byte in hexadecimal, for a detail that names bytes.
std::string ByteCodes(std::string_view bytes);

// The character the ANSI code page gives a byte above 0x7F, or 0 when it
// gives none (VisibleTextWindows.cpp, VisibleTextPosix.cpp).
char32_t AnsiCharacter(unsigned char byte);
