#pragma once

#include "checker/report/Finding.h"
#include "settings/LineScanner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The detectors for one line as the plug-in read it: why it does not apply
// as written, and which line would do what was probably meant.

struct LineContext
{
    std::size_t lineNumber = 0;
    std::string_view line; // as the reader handed it over, without its line feed
    std::string_view text; // what the plug-in scans: up to any NUL byte, and on line 1
                           // without a leading mark, so that the rows see the line as meant
    ScannedLine scanned;   // ScanSettingsLine(text); the views point into text
    bool byteOrderMark = false;
    std::string_view previous; // the text of the line before; empty on line 1
};

LineContext LineContextFor(std::size_t lineNumber, std::string_view line,
                           std::string_view previous = {});

// Which finding wins on a line: the rows run in table order, each only on
// the verdict it speaks of. Every "also" row runs. Of the other rows, the
// first that returns true settles the line's verdict, and no later one of
// them runs. Without alsoRows only the line's verdict, as for a setting
// moved to a line of its own.
void FindLineProblems(const LineContext& context, std::vector<Finding>& findings,
                      bool alsoRows = true);

// Saving again without the mark or as 8-bit text, in the Notepad of every
// Windows the game runs on: Windows 7 and 8 write a mark with "UTF-8".
// Notepad before Windows 10's update of 2019 writes the mark with "UTF-8".
inline constexpr const char* encodingFix =
    "in Notepad: File > Save As, Encoding \"ANSI\", or \"UTF-8\" but not \"UTF-8 with BOM\"";

// A finding about a line.
Finding LineFinding(const LineContext& context, FindingKind kind, Severity severity,
                    std::string headline, std::string fix = {});

// Adds finding and says the line is settled: how a row ends when it speaks.
bool AddAndSettle(std::vector<Finding>& findings, Finding finding);

// Suggests line to write only when the plug-in applies it.
void SuggestIfApplied(Finding& finding, const std::string& line);

// What keeps a line rebuilt from what the player wrote from reading as
// meant: the finding of its own verdict, unless that is only a note.
std::optional<Finding> ProblemOfLine(std::size_t lineNumber, const std::string& line);

// Suggests a line rebuilt from what the player wrote, once it reads as meant:
// when the line has a problem of its own ("Falling_Speed 2,5"), the lines
// that problem suggests instead.
void SuggestRebuilt(Finding& finding, const std::string& line);

// "Forward_Speed 4, its default": an example for a fix that never breaks the
// glide.
std::string DefaultSettingText(SettingKey key);

// "Forward_Speed 2": the key and the number as the line has them.
std::string SettingText(const ScannedLine& scanned);

// Rows for lines laid out otherwise than one key, white space and one number:
// other formats' comments, several settings on a line, spaces that are no
// spaces, line breaks and zero bytes the plug-in does not see
// (LineLayoutFindings.cpp).
bool DetectDisabledSetting(const LineContext& context, std::vector<Finding>& findings);
bool DetectNonBreakingSpace(const LineContext& context, std::vector<Finding>& findings);
bool DetectLaterSettings(const LineContext& context, std::vector<Finding>& findings);
bool DetectSettingInRemark(const LineContext& context, std::vector<Finding>& findings);
bool DetectBareCarriageReturn(const LineContext& context, std::vector<Finding>& findings);
bool DetectCutAtNul(const LineContext& context, std::vector<Finding>& findings);

// The row for characters that are not what they look like: invisible ones
// (Ctrl-Z, a zero-width space) and full-width digits (InvisibleFindings.cpp).
bool DetectInvisibleCharacters(const LineContext& context, std::vector<Finding>& findings);

// Readers for an applied line whose number the plug-in reads otherwise than
// written (NumberFindings.cpp): each looks at the number the plug-in read and
// what follows it, and says what was probably meant.
struct NumberReading
{
    FindingKind kind;
    std::size_t length;     // how much of what follows was meant as part of the number
    std::string stopReason; // why the plug-in stops where it does; empty for UnitAfterNumber
    std::vector<std::string> numbers; // the numbers meant, likeliest first; "" when unclear
    std::string fix;                  // when no line can be suggested, or to choose between two
    std::string unit = {};            // UnitAfterNumber: the unit, quoted, that is ignored
};

using NumberReader = std::optional<NumberReading> (*)(std::string_view number,
                                                      std::string_view rest);

std::optional<NumberReading> ReadComma(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadHexadecimal(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadCutShort(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadGlued(std::string_view number, std::string_view rest);
std::optional<NumberReading> ReadTooSmall(std::string_view number, std::string_view rest);

// The row for one reader on an applied line: speaks, and settles the line,
// when read finds something.
bool SettleNumberReading(const LineContext& context, NumberReader read,
                         std::vector<Finding>& findings);
