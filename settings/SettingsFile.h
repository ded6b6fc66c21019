#pragma once

#include "settings/GlideSettings.h"
#include "settings/LineSplitter.h"
#include "settings/SettingsApply.h"

#include <cstddef>
#include <string_view>

// How the plug-in's reader takes its opened settings file, over whichever
// file API the system has (settings/SettingsFileWindows.h,
// settings/SettingsFileStdio.h). Bytes are taken as they are, in binary: the
// line splitter folds a carriage return before a line feed, and a 0x1A byte
// is an ordinary byte, as it would not be in msvcrt's text mode.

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
