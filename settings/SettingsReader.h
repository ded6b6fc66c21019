#pragma once

#include "settings/LineScanner.h"
#include "settings/SettingsApply.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <string_view>

// The tools' way into a settings file (the checker's, the tests' and the
// fuzzers'; the plug-in has its own, settings/PluginSettings.h), over a
// stream: the plug-in's own line splitter (settings/LineSplitter.h) and
// scanner, fed from in; ApplySettingsLine takes up what a line sets. Lines
// are split as the plug-in splits them (a carriage return directly before a
// line feed belongs to the line end; any other stays in the line) and
// numbered from 1. The empty line after a final line feed is not visited: it
// would change nothing. Stops at the end of the stream, on a read error (the
// line it cut short is not visited), when a line cannot be held in memory, or
// when visit throws. Honours the stream's exception mask as a read error.
// Never throws; true when it stopped at the end of the stream.
using SettingsLineVisitor =
    std::function<void(std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)>;
bool ForEachSettingsLine(std::istream& in, const SettingsLineVisitor& visit) noexcept;
