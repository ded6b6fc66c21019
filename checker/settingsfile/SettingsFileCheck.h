#pragma once

#include "checker/report/Finding.h"
#include "checker/settingsfile/FileFindings.h"
#include "settings/GlideSettings.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What vantrel-cfg finds in a settings file: every line the plug-in does not
// apply as written, the values the plug-in ends up with and the exit status.

struct SettingsFileCheck
{
    // Where a line lies in bytes, without its line end.
    struct LineSpan
    {
        std::size_t start = 0;
        std::size_t length = 0;
    };

    std::string bytes;               // the file as read, every byte of it
    std::vector<LineSpan> lineSpans; // lineSpans[0] is line 1
    std::vector<Finding> findings;   // in line order, file-wide ones first
    EffectiveSettingsTable effective{};
    bool complete = true; // false when the lines could not be held in memory
    bool noText = false;  // the bytes are no text at all: this is no settings file

    std::size_t LineCount() const { return lineSpans.size(); }
    // Line lineNumber (from 1) as the plug-in's reader hands it over.
    std::string_view Line(std::size_t lineNumber) const;
    GlideSettings EffectiveSettings() const;
    bool HasProblems() const; // anything ignored or changed
};

// Judges a settings file's bytes with the plug-in's own splitter and reader,
// line by line in one pass.
SettingsFileCheck CheckSettingsBytes(std::string bytes);

// Opens path as the plug-in does, for reading only, and reads it once. On
// failure returns nothing and says why in error.
std::optional<SettingsFileCheck> ReadSettingsFile(const std::filesystem::path& file,
                                                  std::string& error);
