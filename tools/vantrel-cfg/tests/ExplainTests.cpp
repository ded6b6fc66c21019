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
    std::string Report(std::string_view bytes, const TerminalStyle& style = {});
};

std::string ExplainReport::Report(std::string_view bytes, const TerminalStyle& style)
{
    std::string error;
    const std::optional<CheckReport> report = CheckSettingsFile(WriteFile(bytes).string(), error);
    EXPECT_TRUE(report.has_value()) << error;
    std::ostringstream out;
    PrintCheckReport(out, *report, "Vantrel.cfg", style);
    return out.str();
}

// The words a player reads for each kind of finding: what the plug-in does
// with the line and what to write instead.
TEST_F(ExplainReport, SaysWhatThePluginReadsAndWhatToWrite)
{
    const struct
    {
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
    };
    for (const auto& c : cases)
    {
        const std::string text = Report(c.bytes);
        for (const std::string& phrase : c.phrases)
        {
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

TEST_F(ExplainReport, ColoursOnlyWhenAskedTo)
{
    EXPECT_EQ(Report("foo 1\n").find('\x1b'), std::string::npos);
    EXPECT_NE(Report("foo 1\n", TerminalStyle{true}).find("\x1b[31mignored:\x1b[0m"),
              std::string::npos);
}

} // namespace
