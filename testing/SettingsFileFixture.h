#pragma once

#include "settings/GlideSettings.h"
#include "settings/LineScanner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the reader handed its visitor for one line, copied out of the views.
struct VisitedLine
{
    std::size_t lineNumber = 0;
    std::string line;
    LineVerdict verdict = LineVerdict::Blank;
    std::string token;
    std::string number;
    std::string rest;
    float value = 0.0f;
    bool cutAtNul = false;
};

// Each test gets a folder of its own under the system's temporary folder,
// removed afterwards, and writes its settings files there byte for byte.
class SettingsFileTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path WriteFile(std::string_view bytes,
                                    const std::string& name = "Vantrel.cfg");

    // Reads bytes, written to a file, over the default settings.
    GlideSettings Read(std::string_view bytes);

    // Every line the reader visits in bytes, written to a file.
    std::vector<VisitedLine> Visit(std::string_view bytes);

    // The one line bytes holds, as the reader scanned it.
    VisitedLine VisitOne(std::string_view bytes);

    std::filesystem::path folder;
};

// Compares all four settings by bit pattern, so that -0 and 0 differ and a
// last-bit difference shows.
void ExpectSettings(const GlideSettings& actual, const GlideSettings& expected);
