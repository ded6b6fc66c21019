#pragma once

#include "settings/LineScanner.h"

#include <cstddef>
#include <optional>
#include <string_view>

// Guesses which of the four keys a token that names none of them was meant
// to be. Only a guess for the player's benefit: whether a token names a key
// is decided by ScanSettingsLine alone.

enum class KeyHint
{
    None,      // no key is near enough
    Exact,     // the token is a key
    Case,      // the token differs from a key only in upper and lower case
    Separator, // a key joined to what follows by '=' or ':' ("Forward_Speed=2")
    Typo,      // at most maxTypoEdits letters away from a key
    Space,     // the key's words with a space for the underscore ("Forward Speed")
};

inline constexpr std::size_t maxTypoEdits = 2;

struct KeySuggestion
{
    KeyHint hint = KeyHint::None;
    std::optional<SettingKey> key;
    std::string_view afterSeparator; // Separator: the part of the token after '=' or ':'
};

KeySuggestion SuggestKey(std::string_view token);

// Edits (insert, delete, replace, swap of neighbours) from a to b, ignoring
// ASCII case.
std::size_t EditDistanceIgnoringCase(std::string_view a, std::string_view b);
