/*
 * Checks the text that a player gets for a settings file. Each test hands raw bytes to Report,
 * which has them written to a file, runs CheckSettingsFile on its path, prints the result through
 * PrintCheckReport and returns the output as a string. The tests then search that string, so
 * wording, padding and line numbers are all held fixed here, and a change to the printer's
 * phrasing has to be matched in the expected phrases.
 */
#include "settings/tests/SettingsFileFixture.h"
#include "tools/vantrel-cfg/Explain.h"
#include "tools/vantrel-cfg/ReportPrinter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// The printed report for a file of these bytes.
class ExplainReport : public SettingsFileTest
{
  protected:
    // The view carries its own length, so NUL bytes inside a std::string argument are passed on
    // rather than ending the input.
    std::string Report(std::string_view bytes, const TerminalStyle& style = {});
};

std::string ExplainReport::Report(std::string_view bytes, const TerminalStyle& style)
{
    std::string error;
    const std::optional<CheckReport> report = CheckSettingsFile(WriteFile(bytes).string(), error);
    EXPECT_TRUE(report.has_value()) << error;
    std::ostringstream out;
    // A fixed name is printed instead of the real path, so that a case can expect the heading
    // "Checking Vantrel.cfg (3 lines)" on every run.
    PrintCheckReport(out, *report, "Vantrel.cfg", style);
    return out.str();
}

// The words a player reads for each kind of finding: what the plug-in does
// with the line and what to write instead.
TEST_F(ExplainReport, SaysWhatThePluginReadsAndWhatToWrite)
{
    // The Falling_Speed cases follow from dividing a fall of -9 by the value: -2 gives 4.5, a
    // rise; 1e-31 gives -9e+31, huge but finite; 1e-40 would give -9e+40, past the float limit of
    // about 3.4e+38, hence -inf. The last two sit on either side of overflow and expect different
    // messages, so keep both.
    const struct
    {
        // The case with a NUL inside Forward_Speed passes its length, 17, because a string built
        // from the pointer alone would end after the 7 bytes of "Forward".
        std::string bytes;
        std::vector<std::string> phrases;
    } cases[] = {
        {"Forward_Speed 5,1\n",
         {"line 1: \"Forward_Speed 5,1\"", "changed: the plug-in reads 5, not 5,1",
          "write: \"Forward_Speed 5.1\""}},
        {"Forward_Speed 0x10\n",
         {"changed: the plug-in reads 0, not 0x10", "write: \"Forward_Speed 16\""}},
        {"forward_speed 2\n", {"keys are case-sensitive", "write: \"Forward_Speed 2\""}},
        {"Forward_Speed=2\n",
         {"\"Forward_Speed=2\" is read as one word", "no \"=\" or \":\"",
          "write: \"Forward_Speed 2\""}},
        {"Falling_Sped 2\n", {"did you mean Falling_Speed?"}},
        {"Falling_Speed 3\nFalling_Speed 2\n",
         {"overridden: line 2 sets Falling_Speed again (to 2)", "3 from this line is not used",
          "Falling_Speed   2           line 2"}},
        {"\xEF\xBB\xBF"
         "Forward_Speed 2\n",
         {"line 1: \"\\xEF\\xBB\\xBFForward_Speed 2\"", "byte-order mark",
          "without the mark this line would set Forward_Speed to 2"}},
        {"\xFF\xFE"
         "F\0o\0\n\0",
         {"whole file:", "16-bit encoding (UTF-16 LE)",
          "Nothing in this file is applied as written."}},
        {"Forward_Speed 2\rFalling_Speed 3\n",
         {"line 1: \"Forward_Speed 2\\rFalling_Speed 3\"",
          "never reads:", "      \"Falling_Speed 3\""}},
        {std::string("Forward\0_Speed 2\n", 17), {"it reads only \"Forward\""}},
        {"Forward_Speed inf\n", {"\"inf\" is not a number"}},
        {"Falling_Speed 0\n", {"a Falling_Speed of 0 is refused"}},
        {"LiftUp_Speed 1e40\n", {"1e40 is too large"}},
        {"//LiftUp_Speed 3\n", {"note: a comment", "would set LiftUp_Speed to 3", "OK:"}},
        {"Forward_Speed 2\n// remark\n\n",
         {"Checking Vantrel.cfg (3 lines)", "Forward_Speed   2           line 1",
          "Falling_Speed   1.5         default",
          "OK: every setting in the file is applied as written."}},
        {"a 1\nb 2\nForward_Speed 5,1\n", {"2 lines ignored, 1 line changed: see above."}},
        {"Forward_Speed 6 Falling_Speed 2\n",
         {"\"Falling_Speed 2\" here does nothing", "fix: one setting per line",
          "write: \"Falling_Speed 2\"", "1 line ignored"}},
        {"#Forward_Speed 9\n",
         {"note: the plug-in skips this line, as meant", "write \"// Forward_Speed 9\"", "OK:"}},
        {"LiftUp_Speed 1,000\n",
         {"the plug-in reads 1, not 1,000", "if you mean 1000", "write: \"LiftUp_Speed 1000\"",
          "or write: \"LiftUp_Speed 1.000\""}},
        {"Forward_Speed 6\n" + std::string(64, '\0'),
         {"note: the file ends in 64 NUL bytes", "Forward_Speed   6           line 1", "OK:"}},
        {"Falling_Speed\xC2\xA0"
         "2\n",
         {"non-breaking space (the bytes C2 A0", "fix: retype the space",
          "write: \"Falling_Speed 2\""}},
        {"Falling_Speed -2\nForward_Speed -1\n",
         {"breaks the glide: a negative Falling_Speed", "a fall of -9 becomes 4.5",
          "runs backwards: in a plain glide, a step of 1 becomes -1",
          "2 lines break the glide: see above."}},
        {"Falling_Speed 1e-40\n",
         {"divided by it overflows", "a fall of -9 becomes -inf", "1 line breaks the glide"}},
        {"Falling_Speed 1e-31\n",
         {"divided by it is enormous", "a fall of -9 becomes -9e+31, far beyond any speed"}},
    };
    for (const auto& c : cases)
    {
        const std::string text = Report(c.bytes);
        for (const std::string& phrase : c.phrases)
        {
            // A failure here does not stop the test, so one run shows every missing phrase, each
            // with the report it was sought in.
            EXPECT_NE(text.find(phrase), std::string::npos) << phrase << "\n---\n" << text;
        }
    }
}

TEST_F(ExplainReport, ListsOnlyLinesWithSomethingToSay)
{
    const std::string text = Report("// remark\n\nForward_Speed 2\nfoo 1\n");
    EXPECT_EQ(text.find("line 1:"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 3:"), std::string::npos) << text;
    EXPECT_NE(text.find("line 4: \"foo 1\""), std::string::npos) << text;
}

// A file that is not text, or one enormous line, gives a page of output,
// not millions of bytes.
TEST_F(ExplainReport, LongLinesAreCutAndRepeatedFindingsCounted)
{
    const std::string word = Report(std::string(5'000'000, 'x'));
    // Only the start of the report goes into the failure message, so a broken cut does not flood
    // the log with five million bytes.
    EXPECT_LT(word.size(), 1000u) << word.substr(0, 2000);
    EXPECT_NE(word.find("...\" (5000000 bytes)"), std::string::npos) << word.substr(0, 2000);

    std::string lines;
    for (int i = 0; i < 40; ++i)
    {
        // Identical lines give alike findings: five are printed, the other 35 are folded into one
        // sentence, and the closing summary still counts all 40.
        lines += "foo 1\n";
    }
    const std::string repeated = Report(lines);
    EXPECT_NE(repeated.find("line 5: \"foo 1\""), std::string::npos) << repeated;
    EXPECT_EQ(repeated.find("line 6:"), std::string::npos) << repeated;
    EXPECT_NE(repeated.find("... and 35 more findings like those above, on 35 more lines"),
              std::string::npos)
        << repeated;
    EXPECT_NE(repeated.find("40 lines ignored"), std::string::npos) << repeated;
}

TEST_F(ExplainReport, ValuesLineUpWhateverTheirLength)
{
    const std::string text = Report("Forward_Speed 3.4028235e+38\nFalling_Speed 0.0001234567\n");
    const std::size_t first = text.find("line 1\n");
    const std::size_t second = text.find("line 2\n");
    // Searching from the second row on finds a setting that the file leaves unset, so default rows
    // are held to the same column.
    const std::size_t third = text.find("default\n", second);
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    // Counts from the preceding newline, so equal results mean the same column. The assertions
    // above keep npos out of this arithmetic.
    const auto column = [&text](std::size_t at) { return at - text.rfind('\n', at); };
    EXPECT_EQ(column(first), column(second)) << text;
    EXPECT_EQ(column(first), column(third)) << text;
    // The trailing space shows that even this 13-character value does not run into the next
    // column.
    EXPECT_NE(text.find("3.4028235e+38 "), std::string::npos) << text;
}

TEST_F(ExplainReport, ColoursOnlyWhenAskedTo)
{
    // Terminal colour codes begin with the escape byte, so its absence rules them all out.
    EXPECT_EQ(Report("foo 1\n").find('\x1b'), std::string::npos);
    // Code 31 is red and 0 resets; the reset right after the colon keeps the colour to the label.
    EXPECT_NE(Report("foo 1\n", TerminalStyle{true}).find("\x1b[31mignored:\x1b[0m"),
              std::string::npos);
}

} // namespace
