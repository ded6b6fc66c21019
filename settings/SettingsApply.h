#pragma once

#include "settings/GlideSettings.h"
#include "settings/LineScanner.h"
#include "settings/LineSplitter.h"

#include <cstddef>
#include <string_view>

// The field of settings that key names.
float& SettingOf(GlideSettings& settings, SettingKey key) noexcept;

// Stores an Applied line's value in the setting it names; any other line
// changes nothing.
void ApplySettingsLine(const ScannedLine& scanned, GlideSettings& settings) noexcept;

// Applies every line of source over settings, in file order, so that the last
// line naming a key wins. False when a read error or a line too long for
// memory ended the reading early; the lines before it stay applied.
template <class Source, class Memory>
bool ApplySettingsFrom(Source& source, Memory& memory, GlideSettings& settings) noexcept
{
    return SplitSettingsLines(source, memory,
                              [&settings](std::size_t, std::string_view, const ScannedLine& scanned)
                              {
                                  ApplySettingsLine(scanned, settings);
                                  return true;
                              });
}
