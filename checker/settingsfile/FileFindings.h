#pragma once

#include "checker/report/Finding.h"
#include "settings/GlideSettings.h"
#include "settings/LineScanner.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// What there is to say about a settings file as a whole, beyond its lines,
// and about the values it ends with.

struct EffectiveSetting
{
    float value = 0.0f;
    std::size_t line = 0; // 0: the default

    friend bool operator==(const EffectiveSetting&, const EffectiveSetting&) = default;
};

// A value for each key, in the order of settingKeyNames.
using EffectiveSettingsTable = std::array<EffectiveSetting, settingKeyNames.size()>;

GlideSettings SettingsOf(const EffectiveSettingsTable& effective);

// A file saved as Unicode (UTF-16), which the plug-in cannot read, as one
// finding in place of a finding on every line. Only when no line applied
// anything, so that it never contradicts the values.
std::optional<Finding> SixteenBitText(std::string_view bytes, bool anyApplied);

// Bytes that are no text in any encoding, so no settings file at all: many
// control characters, and no line that applies anything. Asked of bytes that
// SixteenBitText found no 16-bit text.
bool IsNoText(std::string_view bytes, bool anyApplied);

// NUL bytes that end the file, as a crash or some editors leave them.
std::optional<Finding> NulTail(std::string_view bytes);

// A line whose key a later line sets again.
Finding OverriddenFinding(std::size_t line, std::size_t winner, SettingKey key,
                          std::string_view number);

// One value alone, with the defaults for the rest, when it breaks the glide,
// as a finding at line.
std::optional<Finding> BreaksGlideFinding(SettingKey key, float value, std::size_t line);

// The values a file ends with, each at the line it comes from: those that
// break the glide, alone or together, and lift speeds that act the other way.
std::vector<Finding> ValueFindings(const EffectiveSettingsTable& effective);
