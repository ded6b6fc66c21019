#pragma once

#include "checker/Finding.h"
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
};

LineContext LineContextFor(std::size_t lineNumber, std::string_view line);

// Which finding wins on a line: the rows run in table order, each only on
// the verdict it speaks of. Every "also" row runs. Of the other rows, the
// first that returns true settles the line's verdict, and no later one of
// them runs. Without alsoRows only the line's verdict, as for a setting
// moved to a line of its own.
void FindLineProblems(const LineContext& context, std::vector<Finding>& findings,
                      bool alsoRows = true);

// Saving again without the mark or as 8-bit text, in the Notepad of every
// Windows the game runs on: Windows 7 and 8 write a mark with "UTF-8".
inline constexpr const char* encodingFix =
    "in Notepad: File > Save As, Encoding \"ANSI\" (Windows 7, 8) or \"UTF-8\" (Windows 10)";

// A finding about a line.
Finding LineFinding(const LineContext& context, FindingKind kind, Severity severity,
                    std::string headline, std::string fix = {});

// Adds finding and says the line is settled: how a row ends when it speaks.
bool Settle(std::vector<Finding>& findings, Finding finding);

// Offers line to write only when the plug-in applies it.
void Offer(Finding& finding, const std::string& line);

// What keeps a line rebuilt from what the player wrote from reading as
// meant: the finding of its own verdict, unless that is only a note.
std::optional<Finding> OwnTrouble(std::size_t lineNumber, const std::string& line);

// Offers a line rebuilt from what the player wrote, once it reads as meant:
// when the line has troubles of its own ("Falling_Speed 2,5"), their lines
// instead.
void OfferRebuilt(Finding& finding, const std::string& line);

// "Forward_Speed 2": the key and the number as the line has them.
std::string SettingText(const ScannedLine& scanned);
