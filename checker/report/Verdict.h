#pragma once

#include "checker/report/Report.h"

#include <string>
#include <vector>

// What a report comes to: its first line and the exit status, decided here
// alone, as the players' page's "Exit status" says:
// - 0: the install is right (where one was found), and the plug-in applies
//   every setting of the file exactly as written and nothing breaks the
//   glide, notes or not; an empty file too;
// - 1: something in the install keeps the glide from working, or the
//   plug-in reads another settings file than the one checked; or something
//   in the file is ignored or changed, or a value breaks the glide;
// - 2 (exitCannotRun): the file cannot be read (missing, or a program
//   file), except that a missing settings file in an install that fails
//   gives 1; and wrong arguments, which never come this far.

// The exit status when the tool could not do what it was asked: a file that
// cannot be read, a picture it will not write, arguments it does not take.
inline constexpr int exitCannotRun = 2;

struct Verdict
{
    std::string firstLine; // empty when the report opens with what the run found
    bool good = false;     // painted green, not red
    int exitStatus = exitCannotRun;
};

Verdict VerdictOf(const Report& report);

// The settings file's own verdict, in a sentence ("every setting in the file
// is applied as written."), and whether it is all right: then a first line
// says "OK: " before it.
struct FileVerdict
{
    std::string sentence;
    bool ok = false;
};

FileVerdict FileVerdictOf(const SettingsFileCheck& file);

// What the file holds that is not applied as written, or breaks the glide,
// in a few words ("2 lines ignored, 1 line changed"); empty when nothing.
std::string FindingsSummary(const SettingsFileCheck& file);

// Something in the install fails: the glide will not work, or not with the
// file checked.
bool InstallFails(const std::vector<Finding>& findings);
