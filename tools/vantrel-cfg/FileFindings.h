#pragma once

#include "settings/SettingsLine.h"
#include "tools/vantrel-cfg/Finding.h"

#include <array>
#include <cstddef>

#include <optional>
#include <string>
#include <vector>

// What there is to say about a settings file as a whole, beyond its lines.

// A file the plug-in cannot read as text at all (16-bit encoded, or not
// text), as one finding in place of a finding on every line. Only when no
// line applied anything, so that it never contradicts the values.
std::optional<Finding> UnreadableAsText(const std::vector<std::string>& lines, bool anyApplied);

// NUL bytes that end the file, as a crash or some editors leave them.
std::optional<Finding> NulTail(const std::vector<std::string>& lines);

// The value of one setting and the line it comes from (0: the default).
struct SettingSource
{
    float value = 0.0f;
    std::size_t line = 0;
    std::string number; // as written on that line
};

// What one value does to the glide, as a finding at the line it comes from,
// when it makes the glide go wrong.
std::optional<Finding> GlideBreaker(SettingKey key, const SettingSource& source);

// Values the plug-in applies that make the glide go wrong, at the line each
// comes from: a fall turned into a climb, a descent divided into infinity, a
// glide that runs backwards.
void FindGlideBreakers(const std::array<SettingSource, settingKeyNames.size()>& sources,
                       std::vector<Finding>& findings);
