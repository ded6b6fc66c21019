#pragma once

#include "checker/Finding.h"
#include "settings/GlideSettings.h"
#include "settings/LineScanner.h"

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// What vantrel-cfg finds in a settings file: every line the plug-in does not
// apply as written, the values the plug-in ends up with and the exit status.

struct EffectiveSetting
{
    float value = 0.0f;
    std::size_t line = 0; // 0: the default

    friend bool operator==(const EffectiveSetting&, const EffectiveSetting&) = default;
};

struct CheckReport
{
    std::vector<std::string> lines; // as read, without line feeds; lines[0] is line 1
    std::vector<Finding> findings;  // in line order, file-wide ones first
    std::array<EffectiveSetting, settingKeyNames.size()> effective{};
    bool complete = true; // false when reading stopped before the end (a read error)

    GlideSettings EffectiveSettings() const;
    bool HasProblems() const; // anything ignored or changed
    int ExitStatus() const { return HasProblems() ? 1 : 0; }
};

// Reads a settings stream line by line with the plug-in's own reader.
CheckReport CheckSettings(std::istream& in);

// Opens path as the plug-in does, for reading only. On failure returns
// nothing and says why in error.
std::optional<CheckReport> CheckSettingsFile(const std::string& path, std::string& error);
