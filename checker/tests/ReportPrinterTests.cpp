#include "checker/report/ReportPrinter.h"

#include "checker/system/FilePath.h"
#include "checker/tests/DefaultsText.h"
#include "checker/text/VisibleText.h"
#include "testing/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// The printed report for a file of these bytes.
// The report of a file checked outside any install, as the check prints it.
std::string PrintedFile(const SettingsFileCheck& file, const std::string& path,
                        const TerminalStyle& style)
{
    std::ostringstream out;
    std::ostringstream err;
    PrintReport(out, err, Report{.file = file, .shownFile = PathFromUtf8(path)}, style);
    return out.str();
}

class PrintedReport : public SettingsFileTest
{
  protected:
    std::string Printed(std::string_view bytes, const TerminalStyle& style = {});
};

std::string PrintedReport::Printed(std::string_view bytes, const TerminalStyle& style)
{
    std::string error;
    const std::optional<SettingsFileCheck> report =
        ReadSettingsFile(WriteFile(bytes).string(), error);
    EXPECT_TRUE(report.has_value()) << error;
    return PrintedFile(*report, "Vantrel.cfg", style);
}

// Line ends are dropped, and a final newline does not add an empty line after it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// The verdict comes first, in one line, and each finding is shown under the
// line it is about with what to write.
TEST_F(PrintedReport, SaysTheVerdictFirstThenEachFinding)
{
    const struct
    {
        std::string bytes;
        std::string verdict; // the first line
        std::vector<std::string> phrases;
    } cases[] = {
        {"",
         "The file is empty: the plug-in uses its defaults.",
         {DefaultRow("  Forward_Speed   ", &GlideSettings::Forward_Speed)}},
        {"\n  \n", "The file is empty: the plug-in uses its defaults.", {}},
        {"// just a remark\n", "OK: the file sets nothing, so the plug-in uses its defaults.", {}},
        {"Forward_Speed 2\n// remark\n\n",
         "OK: every setting in the file is applied as written.",
         {"Checking Vantrel.cfg (3 lines)", "Forward_Speed   2           line 1",
          DefaultRow("Falling_Speed   ", &GlideSettings::Falling_Speed)}},
        {"Forward_Speed 5,1\n",
         "1 line changed: see below.",
         {"line 1: \"Forward_Speed 5,1\"\n  changed: the plug-in reads 5, not 5,1",
          "  write: \"Forward_Speed 5.1\"\n"}},
        {"a 1\nb 2\nForward_Speed 5,1\n", "2 lines ignored, 1 line changed: see below.", {}},
        {"Falling_Speed -2\nForward_Speed -1\n",
         "2 lines break the glide: see below.",
         {"  breaks the glide: in the glide a fall of -9 becomes 4.5",
          "  fix: use a positive number; the default is " +
              DefaultText(&GlideSettings::Falling_Speed)}},
        {"\xEF\xBB\xBF"
         "Forward_Speed 2\n",
         "1 line ignored: see below.",
         {"line 1: \"Forward_Speed 2\"\n",
          "Encoding \"ANSI\", or \"UTF-8\" but not\n    \"UTF-8 with BOM\""}},
        {"\xFF\xFE"
         "F\0o\0\n\0",
         "Nothing in this file is applied: see below.",
         {"whole file:\n  ignored: the file is saved as Unicode"}},
        {"Forward_Speed 2\rFalling_Speed 3\n",
         "1 line ignored: see below.",
         {"line 1: \"Forward_Speed 2\" and more\n", "    it never reads \"Falling_Speed 3\"\n"}},
        // The whole file's finding is not counted as a line.
        {"Falling_Speed 0.004\nLiftDown_Speed 5000\nfoo 2\n",
         "Together the settings break the glide, 1 line ignored: see below.",
         {"whole file:\n  breaks the glide: together the settings break the glide"}},
        {"Forward_Speed 6 -- Falling_Speed 2\n",
         "OK: every setting in the file is applied as written.",
         {"  note: after the \"--\", \"Falling_Speed 2\" is a remark"}},
        {"Forward_Speed 7.5; Falling_Speed 3\n",
         "1 line ignored: see below.",
         {"  ignored: one setting per line: \"Falling_Speed 3\" after the \";\" does nothing\n"
          "  fix: put it on a line of its own\n  write: \"Falling_Speed 3\"\n"}},
    };
    for (const auto& c : cases)
    {
        const std::string text = Printed(c.bytes);
        EXPECT_EQ(Lines(text).front(), c.verdict) << text;
        for (const std::string& phrase : c.phrases)
        {
            EXPECT_NE(text.find(phrase), std::string::npos) << phrase << "\n---\n" << text;
        }
    }
}

// What a player reads in a console window of 80 by 25: a file with three
// mistakes fits it, the tool's own lines stay short, and a harmless line
// gets no fix.
TEST_F(PrintedReport, FitsAConsoleWindow)
{
    // Three mistakes, and a forum's INI file with five and a remark.
    for (const char* file :
         {"[Glide]\nForward_Speed \"7\"\nfalling_speed 2,5\nLiftUp_Speed 12 // more lift\n",
          "[Vantrel]\n; glide settings\nForward_Speed = 7.0\nFalling_Speed = 2.0\n"
          "LiftUp_Speed = 12.0\nLiftDown_Speed = 2.0\n"})
    {
        const std::string text = Printed(file);
        // A line wider than the window takes two of its rows.
        std::size_t rows = 0;
        for (const std::string& line : Lines(text))
        {
            rows += line.empty() ? 1 : (line.size() + 79) / 80;
        }
        EXPECT_LE(rows, 25u) << text;
    }

    const std::string many =
        Printed("#Forward_Speed 9\n;Falling_Speed 2\n\xEF\xBB\xBF Forward_Speed 6 Falling_Speed 2\n"
                "LiftUp_Speed 1/" +
                std::string(60, '3') + "\nFalling_Speed\xC2\xA0" + "2\nForward_Speed 0\n" +
                std::string(3, '\0'));
    for (const std::string& line : Lines(many))
    {
        // A quoted line of the player's may be longer; the tool's own may not.
        if (line.find('"') == std::string::npos)
        {
            EXPECT_LE(line.size(), 100u) << line;
        }
    }
    const std::string notes = Printed("#Forward_Speed 9\n;Falling_Speed 2\n// LiftUp_Speed 3\n");
    EXPECT_EQ(notes.find("fix:"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("write:"), std::string::npos) << notes;
}

// A console of 80 columns wraps a line of 80 and adds a blank row after it:
// every line of a report takes 79 at most, the player's own lines cut to
// fit, the tool's words wrapped between words.
TEST_F(PrintedReport, EveryLineFitsSeventyNineColumns)
{
    const std::string longWord(300, 'x');
    for (const std::string& file :
         {"\xEF\xBB\xBF"
          "Forward_Speed 6\nLiftDown_Speed=2\n" +
              longWord + "\nForward_Speed " + longWord + "\n",
          "Forward_Speed 6 Falling_Speed 2 LiftUp_Speed 12 LiftDown_Speed 3 " + longWord +
              "\nLiftUp_Speed 1/" + std::string(60, '3') + "\n",
          "Forward_Speed 2\r" + std::string(100, 'y') + " 1\rFalling_Speed 3\r\n" +
              std::string(3, '\0'),
          "tr\xC3\xA8s_rapide " + std::string(70, 'e') + "\xC3\xA9\xC3\xA9\xC3\xA9 2\n"})
    {
        const std::string text = Printed(file);
        for (const std::string& line : Lines(text))
        {
            EXPECT_LE(Columns(line), 79u) << line << "\n---\n" << text;
        }
    }
}

// A path that fits beside the words shares their line; a longer one stands
// alone, whole.
TEST_F(PrintedReport, ALongPathStandsOnALineOfItsOwn)
{
    std::string error;
    const std::optional<SettingsFileCheck> report =
        ReadSettingsFile(WriteFile("Forward_Speed 2\n").string(), error);
    ASSERT_TRUE(report.has_value()) << error;
    const std::string longPath =
        "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Skyrim\\Data\\SKSE\\Plugins\\"
        "Vantrel.cfg";
    for (const auto& [path, lines] :
         {std::pair{std::string("Vantrel.cfg"), std::string("Checking Vantrel.cfg (1 line)\n")},
          std::pair{longPath, "Checking this file (1 line):\n" + longPath + "\n"}})
    {
        const std::string printed = PrintedFile(*report, path, {});
        EXPECT_NE(printed.find("applied as written.\n" + lines), std::string::npos) << printed;
    }
}

TEST_F(PrintedReport, ListsOnlyLinesWithSomethingToSay)
{
    const std::string text = Printed("// remark\n\nForward_Speed 2\nfoo 1\n");
    EXPECT_EQ(text.find("line 1:"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 3:"), std::string::npos) << text;
    EXPECT_NE(text.find("line 4: \"foo 1\""), std::string::npos) << text;
}

// A file that is not text, or one enormous line, gives a page of output,
// not millions of bytes.
TEST_F(PrintedReport, LongLinesAreCutAndRepeatedFindingsCounted)
{
    const std::string word = Printed(std::string(5'000'000, 'x'));
    EXPECT_LT(word.size(), 1000u) << word.substr(0, 2000);
    EXPECT_NE(word.find("...\" (5000000 bytes)"), std::string::npos) << word.substr(0, 2000);

    std::string lines;
    for (int i = 0; i < 40; ++i)
    {
        lines += "foo 1\n";
    }
    const std::string repeated = Printed(lines);
    EXPECT_NE(repeated.find("line 5: \"foo 1\""), std::string::npos) << repeated;
    EXPECT_EQ(repeated.find("line 6:"), std::string::npos) << repeated;
    EXPECT_NE(repeated.find("... and 35 more findings like those above, on 35 more lines"),
              std::string::npos)
        << repeated;
    EXPECT_NE(repeated.find("40 lines ignored"), std::string::npos) << repeated;
}

TEST_F(PrintedReport, ValuesLineUpWhateverTheirLength)
{
    const std::string text = Printed("Forward_Speed 3.4028235e+38\nFalling_Speed 0.0001234567\n");
    const std::size_t first = text.find("line 1\n");
    const std::size_t second = text.find("line 2\n");
    const std::size_t third = text.find("default\n", second);
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    const auto column = [&text](std::size_t at) { return at - text.rfind('\n', at); };
    EXPECT_EQ(column(first), column(second)) << text;
    EXPECT_EQ(column(first), column(third)) << text;
    EXPECT_NE(text.find("3.4028235e38 "), std::string::npos) << text;
}

TEST_F(PrintedReport, ColoursOnlyWhenAskedTo)
{
    EXPECT_EQ(Printed("foo 1\n").find('\x1b'), std::string::npos);
    EXPECT_NE(Printed("foo 1\n", TerminalStyle{true}).find("\x1b[31mignored:\x1b[0m"),
              std::string::npos);
}

} // namespace
