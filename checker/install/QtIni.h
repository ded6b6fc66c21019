#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Mod Organizer 2 keeps its settings through Qt's QSettings, in Qt's own
// INI dialect: values carry C-like backslash escapes, a value holding "," ";"
// or "=" is written in double quotes (an unquoted "," makes a list, an
// unquoted ";" starts a comment), binary values are "@ByteArray(...)", and
// section and key names match without regard to case. Qt 6 (MO2 2.5 and
// later) writes the file in UTF-8; Qt 5 wrote every character past ASCII of
// a plain value as a "\x" escape of its UTF-16 code unit. Both read alike.

// The text that a value written in the file stands for, in valid UTF-8, as
// MO2 gets it from QSettings as a string or, for a @ByteArray, as bytes it
// takes for UTF-8: a sequence that is not UTF-8 becomes U+FFFD, as Qt's own
// conversion makes it. A list (an unquoted ",") reads as no text, which is
// what a list gives a program asking for a single string.
std::string IniValueText(std::string_view written);

struct IniKey
{
    std::string_view section; // "General" holds the keys outside any section
    std::string_view key;
};

// For each of keys, the text of its value in ini, or nothing when ini does
// not set it; of two lines that set one key, the later holds, as Qt reads it.
std::vector<std::optional<std::string>> IniValues(std::string_view ini,
                                                  std::span<const IniKey> keys);
