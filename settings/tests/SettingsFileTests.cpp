/*
 * Pins down which texts set which glide settings and how each line is judged. Texts go through the
 * fixture: Read gives the settings that a text leaves behind, and Visit gives the lines seen on
 * the way, with verdict, token, number and rest, so a rule can be checked both by its effect and
 * by its reason. The tests of ForEachSettingsLine instead drive the stream reader directly, with
 * buffers and visitors that throw. The last test changes the global glideSettings and the current
 * directory, and puts both back before it checks anything.
 */
#include "testing/SettingsFileFixture.h"

#include "settings/PluginSettings.h"
#include "settings/SettingsReader.h"
#include "testing/SettingsFileByPath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace
{

using namespace std::string_literals;

// Captured during static initialisation, before any test can load a file.
const GlideSettings settingsAtLoad = glideSettings;

// Compares the copy rather than glideSettings itself, so the result does not depend on whether
// another test has loaded a file before this one runs.
TEST(GlideSettingsDefaults, HoldFromLoad)
{
    ExpectSettings(settingsAtLoad, GlideSettings{});
}

// A text and the settings it must leave. Fields not named in expected keep their defaults, so a
// row also checks that its text leaves the other fields alone. Without names the order is Forward,
// Falling, LiftUp, LiftDown.
struct FileCase
{
    std::string content;
    GlideSettings expected;
};

// Rows that expect {} set nothing: a key must match in full and in case, and white space must part
// it from its number, so Forward_Speed2 and Forward_Speed=2 both fail.
TEST_F(SettingsFileTest, SingleLines)
{
    // A number ends at the first character that cannot continue it, and the remainder is ignored:
    // 5,1 gives 5 and 0x10 gives 0. When a key comes twice the later line wins, so 3 followed by 2
    // leaves 2.
    const FileCase cases[] = {
        {"Falling_Speed 3\nFalling_Speed 2\n", {.Falling_Speed = 2.0f}},
        {"   LiftUp_Speed    12.5   more words\n", {.LiftUp_Speed = 12.5f}},
        {"\tLiftDown_Speed\t\t7\n", {.LiftDown_Speed = 7.0f}},
        {"forward_speed 2\n", {}},
        {"Forward_Speed2 2\n", {}},
        {"Forward_Spee 2\n", {}},
        {"Forward_Speed=2\n", {}},
        {"//Forward_Speed 2\n", {}},
        {"// 2\n", {}},
        {"// just a remark\n", {}},
        {"Falling_Speed abc\n", {}},
        {"LiftDown_Speed -4\n", {.LiftDown_Speed = -4.0f}},
        {"Forward_Speed 2e0\n", {.Forward_Speed = 2.0f}},
        {"Forward_Speed 5,1\n", {.Forward_Speed = 5.0f}},
        {"Forward_Speed 0x10\n", {.Forward_Speed = 0.0f}},
        {"Forward_Speed inf\n", {}},
        {"Forward_Speed nan\n", {}},
        {"Falling_Speed 2 // a remark\n", {.Falling_Speed = 2.0f}},
        {"Forward_Speed 1e6\nFalling_Speed 2\nLiftUp_Speed 3\nLiftDown_Speed 4\n",
         {1e6f, 2.0f, 3.0f, 4.0f}},
        {"LiftDown_Speed 4\nLiftUp_Speed 3\nForward_Speed 1\n",
         {.Forward_Speed = 1.0f, .LiftUp_Speed = 3.0f, .LiftDown_Speed = 4.0f}},
    };
    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.content);
        ExpectSettings(Read(c.content), c.expected);
    }
}

// The parts expected from the scan of one line. With a number, rest starts directly after it, as
// ",1" does in 5,1; without one, rest starts directly after the token and keeps its leading space,
// as in " inf". A line without a number has the value 0.
struct ScanCase
{
    std::string line;
    LineVerdict verdict;
    std::string token;
    std::string number;
    std::string rest;
    float value;
};

TEST_F(SettingsFileTest, ScanFindsTokenNumberAndRest)
{
    const float inf = std::numeric_limits<float>::infinity();
    // An exponent counts only when digits follow it, so 1E+ 5 is the number 1 with the rest "E+
    // 5". Number and value are filled in even where the verdict keeps the line from being used, as
    // for comments and unknown keys. The \x01 literal is split in two because a hex escape takes
    // in all hex digits that follow, and would swallow the 2.
    const ScanCase cases[] = {
        {" \t\v\f\r ", LineVerdict::Blank, "", "", "", 0.0f},
        {"Forward_Speed 2", LineVerdict::Applied, "Forward_Speed", "2", "", 2.0f},
        {"Forward_Speed\v\f2", LineVerdict::Applied, "Forward_Speed", "2", "", 2.0f},
        {"Forward_Speed .5", LineVerdict::Applied, "Forward_Speed", ".5", "", 0.5f},
        {"Forward_Speed 5.", LineVerdict::Applied, "Forward_Speed", "5.", "", 5.0f},
        {"Forward_Speed +7", LineVerdict::Applied, "Forward_Speed", "+7", "", 7.0f},
        {"Forward_Speed -.5e1x", LineVerdict::Applied, "Forward_Speed", "-.5e1", "x", -5.0f},
        {"Forward_Speed 1e-2", LineVerdict::Applied, "Forward_Speed", "1e-2", "", 0.01f},
        {"Forward_Speed 1e", LineVerdict::Applied, "Forward_Speed", "1", "e", 1.0f},
        {"Forward_Speed 1E+ 5", LineVerdict::Applied, "Forward_Speed", "1", "E+ 5", 1.0f},
        {"Forward_Speed 0x10", LineVerdict::Applied, "Forward_Speed", "0", "x10", 0.0f},
        {"Forward_Speed 5,1", LineVerdict::Applied, "Forward_Speed", "5", ",1", 5.0f},
        {"Forward_Speed 5..1", LineVerdict::Applied, "Forward_Speed", "5.", ".1", 5.0f},
        {"Forward_Speed 2\x1A", LineVerdict::Applied, "Forward_Speed", "2", "\x1A", 2.0f},
        {"Forward_Speed .", LineVerdict::NoNumber, "Forward_Speed", "", " .", 0.0f},
        {"Forward_Speed -", LineVerdict::NoNumber, "Forward_Speed", "", " -", 0.0f},
        {"Forward_Speed .e1", LineVerdict::NoNumber, "Forward_Speed", "", " .e1", 0.0f},
        {"Forward_Speed inf", LineVerdict::NoNumber, "Forward_Speed", "", " inf", 0.0f},
        {"Forward_Speed Infinity", LineVerdict::NoNumber, "Forward_Speed", "", " Infinity", 0.0f},
        {"Forward_Speed \xA0 2", LineVerdict::NoNumber, "Forward_Speed", "", " \xA0 2", 0.0f},
        {"Forward_Speed", LineVerdict::NoNumber, "Forward_Speed", "", "", 0.0f},
        {"Forward_Speed=2", LineVerdict::NoNumber, "Forward_Speed=2", "", "", 0.0f},
        {"Forward_Speed\x01"
         "2",
         LineVerdict::NoNumber,
         "Forward_Speed\x01"
         "2",
         "", "", 0.0f},
        {"// 2", LineVerdict::Comment, "//", "2", "", 2.0f},
        {"//Forward_Speed 2", LineVerdict::Comment, "//Forward_Speed", "2", "", 2.0f},
        {"// just a remark", LineVerdict::Comment, "//", "", " just a remark", 0.0f},
        {"/ 2", LineVerdict::UnknownKey, "/", "2", "", 2.0f},
        {"Forward_speed 2", LineVerdict::UnknownKey, "Forward_speed", "2", "", 2.0f},
        {"Forward_Speed 1e39", LineVerdict::OutOfRange, "Forward_Speed", "1e39", "", inf},
        {"Falling_Speed 0", LineVerdict::ZeroFallingSpeed, "Falling_Speed", "0", "", 0.0f},
    };
    for (const ScanCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The line feed added here must not show up in scanned.line. The blank row ends in a space
        // after its carriage return, so that the carriage return is not taken as part of the line
        // end.
        const VisitedLine scanned = VisitOne(c.line + "\n");
        EXPECT_EQ(scanned.line, c.line);
        EXPECT_EQ(scanned.verdict, c.verdict);
        EXPECT_EQ(scanned.token, c.token);
        EXPECT_EQ(scanned.number, c.number);
        EXPECT_EQ(scanned.rest, c.rest);
        // Comparing bits allows no rounding tolerance and tells 0 from -0, which == does not.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(scanned.value),
                  std::bit_cast<std::uint32_t>(c.value));
        EXPECT_FALSE(scanned.cutAtNul);
    }
}

// The boundary lies between 31 characters, still an ordinary unknown key, and 32, which is too
// long. The token is reported whole in both cases, not cut to the limit.
TEST_F(SettingsFileTest, KeyTokenHoldsAtMost31Characters)
{
    const std::string token31(31, 'K');
    const std::string token32(32, 'K');
    const std::string commentToken(40, '/');
    // The last two lines fix the order of the checks: 40 slashes are a comment although they
    // exceed the limit, and a long token without a number is reported as too long rather than as
    // lacking its number.
    const std::vector<VisitedLine> lines =
        Visit(token31 + " 2\n" + token32 + " 2\n" + commentToken + " 2\n" + token32 + "\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].verdict, LineVerdict::UnknownKey);
    EXPECT_EQ(lines[0].token, token31);
    EXPECT_EQ(lines[1].verdict, LineVerdict::TokenTooLong);
    EXPECT_EQ(lines[1].token, token32);
    EXPECT_EQ(lines[2].verdict, LineVerdict::Comment);
    EXPECT_EQ(lines[3].verdict, LineVerdict::TokenTooLong);
}

TEST_F(SettingsFileTest, NoFileKeepsEverySetting)
{
    const std::string missing = (folder / "Data" / "SKSE" / "Plugins" / "Vantrel.cfg").string();
    // Starts from values of its own, all different, so that a failed read which overwrote or
    // swapped fields would show.
    GlideSettings settings{1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_FALSE(ReadGlideSettingsFile(missing.c_str(), settings));
    EXPECT_FALSE(ReadGlideSettingsFile(nullptr, settings));
    ExpectSettings(settings, {1.0f, 2.0f, 3.0f, 4.0f});
    // Checked after the read attempt, since opening with a mode that creates files would leave one
    // behind.
    EXPECT_FALSE(std::filesystem::exists(missing)) << "the reader must not create the file";
}

TEST_F(SettingsFileTest, EmptyAndBlankFilesKeepDefaults)
{
    ExpectSettings(Read(""), {});
    // An empty file has no lines at all, not a single empty one.
    EXPECT_TRUE(Visit("").empty());
    ExpectSettings(Read("\n\n   \n\t\r\n\v\f\n"), {});
    const std::vector<VisitedLine> lines = Visit("\n\n   \n");
    ASSERT_EQ(lines.size(), 3u) << "the empty line after the final line feed is not visited";
    for (const VisitedLine& line : lines)
    {
        EXPECT_EQ(line.verdict, LineVerdict::Blank);
    }
}

TEST_F(SettingsFileTest, LineEnds)
{
    const GlideSettings all{2.0f, 3.0f, 4.0f, 5.0f};
    const std::string lf = "Forward_Speed 2\nFalling_Speed 3\nLiftUp_Speed 4\nLiftDown_Speed 5\n";
    // The same four lines with both line ends must give the same settings. The visit below then
    // shows what the settings alone cannot: the carriage returns are gone from the line text
    // itself, not merely skipped as white space by the scan.
    const std::string crlf =
        "Forward_Speed 2\r\nFalling_Speed 3\r\nLiftUp_Speed 4\r\nLiftDown_Speed 5\r\n";
    ExpectSettings(Read(lf), all);
    ExpectSettings(Read(crlf), all);
    const std::vector<VisitedLine> lines = Visit(crlf);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].lineNumber, i + 1);
        EXPECT_EQ(lines[i].line.find('\r'), std::string::npos) << lines[i].line;
        EXPECT_EQ(lines[i].verdict, LineVerdict::Applied);
    }

    // The last line needs no line feed.
    ExpectSettings(Read("Forward_Speed 2\nFalling_Speed 3"),
                   {.Forward_Speed = 2.0f, .Falling_Speed = 3.0f});
    // The line end is judged line by line, so a file may mix both kinds.
    ExpectSettings(Read("Forward_Speed 2\r\nFalling_Speed 3"),
                   {.Forward_Speed = 2.0f, .Falling_Speed = 3.0f});

    // Bare carriage returns do not end lines: the file is one line, and only
    // its first key and number count.
    ExpectSettings(Read("Forward_Speed 2\rFalling_Speed 3\rLiftUp_Speed 4\r"),
                   {.Forward_Speed = 2.0f});
    EXPECT_EQ(Visit("Forward_Speed 2\rFalling_Speed 3\r").size(), 1u);

    // Only the carriage return right before a line feed is part of the line
    // end; one at the end of the file stays in the line.
    EXPECT_EQ(VisitOne("Forward_Speed 2\r\r\n").line, "Forward_Speed 2\r");
    EXPECT_EQ(VisitOne("Forward_Speed 2\r").line, "Forward_Speed 2\r");
    // The carriage return kept in the line does no harm to the number, which ends before it.
    ExpectSettings(Read("Forward_Speed 2\r"), {.Forward_Speed = 2.0f});

    // 0x1A is an ordinary byte, not the end of the file.
    ExpectSettings(Read("Forward_Speed 2\x1A\nFalling_Speed 3\n\x1A\nLiftUp_Speed 4\n"),
                   {.Forward_Speed = 2.0f, .Falling_Speed = 3.0f, .LiftUp_Speed = 4.0f});
}

// The three bytes of a UTF-8 byte order mark are not white space, so they become the start of the
// first token, which then matches no key. Only that line is lost; the second still applies. The
// literals are split because the F of Forward_Speed is a hex digit and would otherwise join the
// \xBF escape.
TEST_F(SettingsFileTest, ByteOrderMarkSpoilsTheFirstKey)
{
    const std::vector<VisitedLine> lines = Visit("\xEF\xBB\xBF"
                                                 "Forward_Speed 2\nFalling_Speed 3\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].verdict, LineVerdict::UnknownKey);
    EXPECT_EQ(lines[0].token, "\xEF\xBB\xBF"
                              "Forward_Speed");
    ExpectSettings(Read("\xEF\xBB\xBF"
                        "Forward_Speed 2\nFalling_Speed 3\n"),
                   {.Falling_Speed = 3.0f});
}

TEST_F(SettingsFileTest, SixteenBitEncodingAppliesNothing)
{
    const std::string text =
        "Forward_Speed 2\r\nFalling_Speed 3\r\nLiftUp_Speed 4\r\nLiftDown_Speed 5";
    // Builds little-endian UTF-16 by hand: the mark FF FE, then each ASCII character followed by a
    // zero byte. A line feed becomes 0A 00, so the lines after the first begin with a NUL, and the
    // first has only the mark and an F before its own.
    std::string utf16 = "\xFF\xFE";
    for (char c : text)
    {
        utf16 += c;
        utf16 += '\0';
    }
    ExpectSettings(Read(utf16), {});
    for (const VisitedLine& line : Visit(utf16))
    {
        EXPECT_TRUE(line.cutAtNul);
        EXPECT_NE(line.verdict, LineVerdict::Applied) << line.lineNumber;
    }
}

TEST_F(SettingsFileTest, NulByteEndsTheScanOfItsLine)
{
    // The s suffix is needed: it builds the string with its full length, where a conversion from a
    // plain literal would stop at the first NUL.
    const std::string content = "Forward_Speed 2\0 7\n"
                                "Falling_Speed \0 3\n"
                                "LiftUp_Sp\0eed 4\n"
                                "LiftDown_Speed 5\n"s;
    const std::vector<VisitedLine> lines = Visit(content);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].verdict, LineVerdict::Applied);
    // The NUL limits the scan, not the line: the line text keeps the NUL and the 7 after it, while
    // rest ends before them.
    EXPECT_EQ(lines[0].line, "Forward_Speed 2\0 7"s);
    EXPECT_EQ(lines[0].rest, "");
    EXPECT_EQ(lines[1].verdict, LineVerdict::NoNumber);
    // The 3 stands behind the NUL, so the scan never reaches a number.
    EXPECT_EQ(lines[2].verdict, LineVerdict::NoNumber);
    // The cut key is not a known one, yet the verdict is NoNumber: a missing number is reported
    // ahead of an unknown key.
    EXPECT_EQ(lines[2].token, "LiftUp_Sp");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(lines[i].cutAtNul) << i;
    }
    EXPECT_FALSE(lines[3].cutAtNul);
    ExpectSettings(Read(content), {.Forward_Speed = 2.0f, .LiftDown_Speed = 5.0f});
}

TEST_F(SettingsFileTest, ZeroFallingSpeedIsRefused)
{
    // The test for zero follows the rounding. The smallest subnormal is about 1.4e-45, so 7e-46
    // lies just under half of it and becomes 0, while the 1e-45 further down rounds up to it and
    // is stored. With a zero mantissa the huge exponent does not matter.
    for (const char* zero : {"0", "-0", "0.0e5", "0e99999999999999999999", "1e-50", "7e-46"})
    {
        SCOPED_TRACE(zero);
        // The valid line comes first, so a refused zero must leave 3 standing rather than bring
        // back the default.
        const std::string content = "Falling_Speed 3\nFalling_Speed "s + zero + "\n";
        ExpectSettings(Read(content), {.Falling_Speed = 3.0f});
        EXPECT_EQ(Visit(content).back().verdict, LineVerdict::ZeroFallingSpeed);
    }
    // A subnormal is not zero: it is stored.
    ExpectSettings(Read("Falling_Speed 1e-45\n"), {.Falling_Speed = std::bit_cast<float>(1u)});
    // Zero is refused only for the divisor.
    ExpectSettings(Read("Forward_Speed 0\nLiftUp_Speed -0\n"),
                   {.Forward_Speed = 0.0f, .LiftUp_Speed = -0.0f});
}

TEST_F(SettingsFileTest, NumbersBeyondSinglePrecisionAreUnused)
{
    // The long integer is 2^128 - 2^103, exactly halfway between the largest float, 2^128 - 2^104,
    // and 2^128. The tie goes to the even side, which is infinity here; the integer one below it
    // still rounds to the largest float.
    for (const char* huge : {"1e39", "-1e39", "3.4028236e38", "1e99999999999999999999",
                             "340282356779733661637539395458142568448"})
    {
        SCOPED_TRACE(huge);
        const std::string content = "LiftUp_Speed 3\nLiftUp_Speed "s + huge + "\n";
        ExpectSettings(Read(content), {.LiftUp_Speed = 3.0f});
        EXPECT_EQ(Visit(content).back().verdict, LineVerdict::OutOfRange);
    }
    // Too small ones round to the nearest float, zero or subnormal, and count.
    ExpectSettings(Read("LiftUp_Speed 1e-50\nLiftDown_Speed -1e-50\nForward_Speed 1e-40\n"),
                   {.Forward_Speed = std::bit_cast<float>(0x000116C2u),
                    .LiftUp_Speed = 0.0f,
                    .LiftDown_Speed = -0.0f});
}

TEST_F(SettingsFileTest, LinesOfManyMegabytes)
{
    const std::size_t eightMiB = std::size_t{8} << 20;
    // Puts 8 MiB in turn before a key, into a token, into a number and into the rest. The short
    // third line shows that reading goes on normally after the long ones. In the fourth, 1 + 2^-24
    // is a tie that would round down to 1; the digit 1 behind 8 MiB of zeros tips it to the next
    // float, 0x3F800001, so no digit may be dropped.
    const std::string content =
        std::string(eightMiB, ' ') + "Forward_Speed 2\n" + std::string(eightMiB, 'K') + " 3\n" +
        "LiftUp_Speed 4\n" + "LiftDown_Speed 1.000000059604644775390625" +
        std::string(eightMiB, '0') + "1 and then " + std::string(eightMiB, 'x') + "\n";
    const std::vector<VisitedLine> lines = Visit(content);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].verdict, LineVerdict::Applied);
    EXPECT_EQ(lines[1].verdict, LineVerdict::TokenTooLong);
    EXPECT_EQ(lines[1].token.size(), eightMiB);
    EXPECT_EQ(lines[2].verdict, LineVerdict::Applied);
    EXPECT_EQ(lines[3].verdict, LineVerdict::Applied);
    EXPECT_EQ(lines[3].rest.size(), std::string(" and then ").size() + eightMiB);
    ExpectSettings(Read(content), {.Forward_Speed = 2.0f,
                                   .LiftUp_Speed = 4.0f,
                                   .LiftDown_Speed = std::bit_cast<float>(0x3F800001u)});
}

// Serves its text, then fails the way a device does: by throwing from the
// buffer, which the stream turns into badbit.
class FailingBuffer : public std::streambuf
{
  public:
    // The parameter hides the member and has been moved from by the time the body runs, hence
    // this->text. The whole text becomes the get area at once. Its pointers lead into this
    // object's own string, so the object must stay where it is while a stream reads from it.
    explicit FailingBuffer(std::string text) : text(std::move(text))
    {
        setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
    }

  protected:
    // Called once the get area is used up. The reader first takes the buffered bytes in bulk; its
    // next single-byte read comes here and throws.
    int_type underflow() override { throw std::runtime_error("device error"); }

  private:
    std::string text;
};

TEST(SettingsReader, ReadErrorEndsReadingAndKeepsEarlierLines)
{
    // The third line has no line feed, so all its bytes arrive and yet nothing proves it complete
    // when the error strikes. The first two were ended by line feeds before that.
    FailingBuffer buffer("Forward_Speed 2\nFalling_Speed 3\nLiftUp_Speed 4");
    std::istream in(&buffer);
    GlideSettings settings;
    const bool reachedEnd = ForEachSettingsLine(
        in, [&settings](std::size_t, std::string_view, const ScannedLine& scanned)
        { ApplySettingsLine(scanned, settings); });
    EXPECT_FALSE(reachedEnd);
    // The line cut short by the error is not applied: it may be incomplete.
    ExpectSettings(settings, {.Forward_Speed = 2.0f, .Falling_Speed = 3.0f});
}

TEST(SettingsReader, NothingEscapesFromTheVisitor)
{
    std::istringstream in("Forward_Speed 2\nFalling_Speed 3\n");
    std::size_t visited = 0;
    EXPECT_FALSE(ForEachSettingsLine(in,
                                     [&visited](std::size_t, std::string_view, const ScannedLine&)
                                     {
                                         // Counted before the throw, so a total of 1 shows that
                                         // the visitor was called for the first line and not again
                                         // for the second.
                                         ++visited;
                                         throw std::bad_alloc();
                                     }));
    EXPECT_EQ(visited, 1u);

    // A stream set to throw at its end stops the reading there, and the
    // exception stays inside: the last line, cut short by it, is not applied.
    std::istringstream throwing("Forward_Speed 2\nFalling_Speed 3");
    // With this mask, marking the end of file throws inside the reader, and so does marking the
    // stream bad afterwards. Both exceptions are caught there, and the read is reported as failed
    // along with the bytes it had already delivered, so only the line closed by a line feed is
    // visited.
    throwing.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
    GlideSettings settings;
    ForEachSettingsLine(throwing,
                        [&settings](std::size_t, std::string_view, const ScannedLine& scanned)
                        { ApplySettingsLine(scanned, settings); });
    ExpectSettings(settings, {.Forward_Speed = 2.0f});
}

#ifndef _WIN32
// Built over the C library's files, LoadGlideSettings reads the fixed path
// from the current directory, as the game's process does from its own folder.
// Under Windows it finds the file beside its module instead: see
// plugin/tests/SettingsLocationTests.cpp.
TEST_F(SettingsFileTest, LoadGlideSettingsReadsThePluginFolderFile)
{
    WriteFile("Forward_Speed 2\nLiftDown_Speed 3\n", "Data/SKSE/Plugins/Vantrel.cfg");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The global settings and the current directory are shared by the whole test process, so both
    // are saved before the load.
    const GlideSettings saved = glideSettings;
    std::filesystem::current_path(folder);
    LoadGlideSettings();
    // Copies the result before the old settings are put back; the check comes last, when the
    // process is as it was found.
    const GlideSettings loaded = glideSettings;
    glideSettings = saved;
    std::filesystem::current_path(previous);
    ExpectSettings(loaded, {.Forward_Speed = 2.0f, .LiftDown_Speed = 3.0f});
}
#endif

} // namespace
