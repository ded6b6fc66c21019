#include "settings/GlideSettings.h"
#include "settings/SettingsReader.h"
#include "testing/SettingsFileByPath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

void ExpectSameBits(const GlideSettings& actual, const GlideSettings& expected)
{
    EXPECT_EQ(Bits(actual.Forward_Speed), Bits(expected.Forward_Speed))
        << "Forward_Speed " << actual.Forward_Speed;
    EXPECT_EQ(Bits(actual.Falling_Speed), Bits(expected.Falling_Speed))
        << "Falling_Speed " << actual.Falling_Speed;
    EXPECT_EQ(Bits(actual.LiftUp_Speed), Bits(expected.LiftUp_Speed))
        << "LiftUp_Speed " << actual.LiftUp_Speed;
    EXPECT_EQ(Bits(actual.LiftDown_Speed), Bits(expected.LiftDown_Speed))
        << "LiftDown_Speed " << actual.LiftDown_Speed;
}

// The shipped file, made by the build from plugin/Vantrel.cfg.in and the
// defaults in settings/GlideSettings.h, changes nothing: read over the
// defaults it leaves them, and read over other values it restores every one,
// so it spells out each default as the reader reads it back.
TEST(DefaultSettingsFile, IsEqualInEffectToNoFile)
{
    const GlideSettings startingPoints[] = {GlideSettings{}, GlideSettings{0.0f, 0.0f, 0.0f, 0.0f}};
    for (GlideSettings settings : startingPoints)
    {
        ASSERT_TRUE(ReadGlideSettingsFile(VANTREL_DEFAULT_SETTINGS_FILE, settings))
            << "cannot open " << VANTREL_DEFAULT_SETTINGS_FILE;
        ExpectSameBits(settings, GlideSettings{});
    }
}

// Every line is a setting, a note that the reader passes over as one, or
// blank: a note that lost its // would be a line the reader tries to use.
// Every line ends in CR LF: the Notepad of Windows 7 and 8 shows a file with
// bare line feeds as one long line.
TEST(DefaultSettingsFile, EveryLineIsASettingANoteOrBlankAndEndsInCrLf)
{
    std::ifstream raw(VANTREL_DEFAULT_SETTINGS_FILE, std::ios::binary);
    ASSERT_TRUE(raw.is_open()) << "cannot open " << VANTREL_DEFAULT_SETTINGS_FILE;
    const std::string bytes{std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes.ends_with("\r\n")) << VANTREL_DEFAULT_SETTINGS_FILE;
    for (std::size_t at = 0; at < bytes.size(); ++at)
    {
        const bool crLf = bytes[at] == '\r' ? at + 1 < bytes.size() && bytes[at + 1] == '\n'
                                            : at > 0 && bytes[at - 1] == '\r';
        if (bytes[at] == '\r' || bytes[at] == '\n')
        {
            ASSERT_TRUE(crLf) << VANTREL_DEFAULT_SETTINGS_FILE
                              << ": a line end other than CR LF at byte " << at;
        }
    }

    std::ifstream in(VANTREL_DEFAULT_SETTINGS_FILE);
    ASSERT_TRUE(in.is_open());
    int settingLines = 0;
    ForEachSettingsLine(
        in,
        [&](std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)
        {
            const bool note = scanned.token.starts_with("//");
            if (scanned.verdict == LineVerdict::Applied)
            {
                ++settingLines;
            }
            else
            {
                EXPECT_TRUE(note || scanned.verdict == LineVerdict::Blank)
                    << VANTREL_DEFAULT_SETTINGS_FILE << ":" << lineNumber << ": " << line;
            }
        });
    EXPECT_EQ(settingLines, 4);
}

} // namespace
