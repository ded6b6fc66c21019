#pragma once

#include "GlideSettings.h"
#include "SettingsLine.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <string_view>

// Splits a settings stream into lines the way the plug-in does (a carriage
// return directly before a line feed belongs to the line end; any other stays
// in the line) and scans each, numbering lines from 1. The empty line after a
// final line feed is not visited: it would change nothing. Stops at the end of
// the stream, on a read error, when a line cannot be held in memory, or when
// visit throws. Never throws; true when it stopped at the end of the stream.
using SettingsLineVisitor =
    std::function<void(std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)>;
bool ForEachSettingsLine(std::istream& in, const SettingsLineVisitor& visit) noexcept;

// The field of settings that key names.
float& SettingOf(GlideSettings& settings, SettingKey key) noexcept;

// Stores an Applied line's value in the setting it names; any other line
// changes nothing.
void ApplySettingsLine(const ScannedLine& scanned, GlideSettings& settings) noexcept;

// Reads the file at path over settings; false when it cannot be opened, in
// which case settings are untouched. Only reads: the file is never written,
// created or locked. Never throws.
bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept;
