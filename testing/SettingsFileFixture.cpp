/*
 * Gives each test a temporary folder and takes settings bytes through a real file there. Read
 * passes the file's path to ReadGlideSettingsFile and returns the resulting settings, while Visit
 * streams the file through ForEachSettingsLine and keeps a copy of what each line was scanned as.
 * Both write through WriteFile, under the same default name, so a later call in one test replaces
 * the earlier file.
 */
#include "testing/SettingsFileFixture.h"

#include "settings/SettingsReader.h"
#include "testing/SettingsFileByPath.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

void SettingsFileTest::SetUp()
{
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const fs::path candidate = base / ("vantrel-settings-" + std::to_string(random()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another random number rather than a shared folder.
        if (fs::create_directory(candidate))
        {
            folder = candidate;
            return;
        }
    }
    FAIL() << "could not make a temporary folder under " << base;
}

void SettingsFileTest::TearDown()
{
    // folder is set only once SetUp has created it, so a failed SetUp leaves nothing to remove.
    if (!folder.empty())
    {
        std::error_code ignored;
        // The error_code overload keeps a file that cannot be deleted from throwing out of the
        // teardown.
        fs::remove_all(folder, ignored);
    }
}

fs::path SettingsFileTest::WriteFile(std::string_view bytes, const std::string& name)
{
    const fs::path path = folder / name;
    // name may contain subfolders, which the stream would not create itself.
    fs::create_directories(path.parent_path());
    // Binary mode keeps Windows from turning each \n into \r\n, which would change the bytes under
    // test.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so that a failure while flushing the last bytes is noticed too.
    EXPECT_TRUE(out) << "could not write " << path;
    return path;
}

GlideSettings SettingsFileTest::Read(std::string_view bytes)
{
    const std::string path = WriteFile(bytes).string();
    GlideSettings settings;
    EXPECT_TRUE(ReadGlideSettingsFile(path.c_str(), settings));
    return settings;
}

std::vector<VisitedLine> SettingsFileTest::Visit(std::string_view bytes)
{
    std::ifstream in(WriteFile(bytes), std::ios::binary);
    EXPECT_TRUE(in.is_open());
    std::vector<VisitedLine> lines;
    const bool reachedEnd = ForEachSettingsLine(
        in,
        [&lines](std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)
        {
            // The strings are copied because the views need not outlast this call.
            lines.push_back({lineNumber, std::string(line), scanned.verdict,
                             std::string(scanned.token), std::string(scanned.number),
                             std::string(scanned.rest), scanned.value, scanned.cutAtNul});
        });
    EXPECT_TRUE(reachedEnd);
    return lines;
}

VisitedLine SettingsFileTest::VisitOne(std::string_view bytes)
{
    std::vector<VisitedLine> lines = Visit(bytes);
    EXPECT_EQ(lines.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty result must not reach front().
    return lines.empty() ? VisitedLine{} : lines.front();
}

void ExpectSettings(const GlideSettings& actual, const GlideSettings& expected)
{
    // Comparing bits also lets a NaN match the same NaN, which == would refuse.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    EXPECT_EQ(bits(actual.Forward_Speed), bits(expected.Forward_Speed))
        << "Forward_Speed " << actual.Forward_Speed << ", expected " << expected.Forward_Speed;
    EXPECT_EQ(bits(actual.Falling_Speed), bits(expected.Falling_Speed))
        << "Falling_Speed " << actual.Falling_Speed << ", expected " << expected.Falling_Speed;
    EXPECT_EQ(bits(actual.LiftUp_Speed), bits(expected.LiftUp_Speed))
        << "LiftUp_Speed " << actual.LiftUp_Speed << ", expected " << expected.LiftUp_Speed;
    EXPECT_EQ(bits(actual.LiftDown_Speed), bits(expected.LiftDown_Speed))
        << "LiftDown_Speed " << actual.LiftDown_Speed << ", expected " << expected.LiftDown_Speed;
}
