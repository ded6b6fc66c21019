/*
 * Builds the three help texts as strings and leaves the printing to the caller. Each joins fixed
 * text with values taken from the code: the settings path, the game build, the default velocity
 * and movement, and the exit statuses. Those parts follow a change of their constants by
 * themselves, while the rest of the wording has to be kept in step with the commands by hand.
 */
#include "checker/cli/Usage.h"

#include "checker/ExitStatusText.h"
#include "checker/cli/Arguments.h"
#include "checker/install/ServedBuild.h"
#include "checker/system/FilePath.h"
#include "settings/SettingsPath.h"

namespace
{
// The plug-in's path below the game's folder, as the player's system writes
// paths.
std::string SettingsPathShown()
{
    // The constant is written with forward slashes in UTF-8; going through a path object and back
    // leaves the form of the text to the same helpers that turn other paths into text for the
    // player.
    return Utf8Of(PathFromUtf8(glideSettingsPath));
}
} // namespace

// The general help, which names both commands and the search for the file. Its account of that
// search, from the program's folder first and then from the current one, must stay true to
// PlaceFor and FindSource.
std::string ProgramHelp()
{
    // The first piece is made a std::string because two literals cannot be joined with +.
    // Neighbouring literals without a + are merged by the compiler, so each needs its own \n and
    // its own spaces for the indent.
    return std::string(
               "usage: vantrel-cfg check [FILE]\n"
               "       vantrel-cfg preview [--velocity X,Y,Z] [--movement X,Y] [--svg PICTURE]\n"
               "                           [FILE]\n"
               "       vantrel-cfg --help | -h | /? | --version\n"
               "\n"
               "Explains what the Vantrel plug-in makes of its settings file. The plug-in\n"
               "itself says nothing: a line it cannot use simply does nothing.\n"
               "\n"
               "  check     check the install (the game's build, SKSE, the plug-in's files,\n"
               "            SKSE's log of the last start), then list every line the plug-in\n"
               "            ignores or reads differently from what is written, and why;\n"
               "            then the four values it will use\n"
               "  preview   show what one physics step does in each glide band with the\n"
               "            values from the file, and with --svg draw a whole glide\n"
               "\n"
               "With no arguments at all (as when double-clicked) it runs check; a file\n"
               "dropped onto it is checked too.\n"
               "\n"
               "Without FILE it reads ") +
           SettingsPathShown() +
           " below the game's\n"
           "folder (the one with TESV.exe), found from the folder vantrel-cfg is in, where\n"
           "the plug-in reads it: put vantrel-cfg anywhere in the game's folder. Outside a\n"
           "game it reads the file below the current folder, and checks no install.\n"
           "With Mod Organizer 2, put it in MO2's folder (with ModOrganizer.ini) or in\n"
           "the Vantrel mod's folder.\n"
           "The file is only read, never written.\n"
           "\n"
           "Run 'vantrel-cfg check --help' or 'vantrel-cfg preview --help' for more.\n";
}

// The help for check. It ends with checkExitStatusText just as that constant stands, so any last
// line break has to come from there.
std::string CheckHelp()
{
    // Line breaks are set by hand around the inserted build and path, so a longer value makes its
    // line longer and nothing wraps it. The doubled backslashes print as one: the player reads \t
    // and \x00 as text, not as a tab or a zero byte.
    return std::string("usage: vantrel-cfg check [FILE]\n"
                       "\n"
                       "First checks the install the file is in, or vantrel-cfg is in: that the\n"
                       "game is TESV.exe ") +
           std::string(ServedBuild::gameBuildText) +
           " with SKSE, that one Vantrel.dll is where SKSE\n"
           "loads it, that FILE is the file the plug-in reads, and what SKSE's log\n"
           "of the last start says; a line for each, with its fix. Files are only\n"
           "read: no program or DLL is started or loaded.\n"
           "\n"
           "Reads FILE (default " +
           SettingsPathShown() +
           ") with the plug-in's own\n"
           "reader and prints each line that it does not apply as written, with the line\n"
           "as written (invisible characters shown as \\t, \\r, \\x00, \\xEF ...), the\n"
           "reason and, where it is clear, the line to write instead. Then the value of\n"
           "each of the four settings and where it comes from: the default or a line of\n"
           "the file.\n"
           "\n" +
           checkExitStatusText;
}

// The help for preview. What it says of --svg repeats the two rules PictureRefusal enforces, the
// .svg ending and never the settings file, so a change there needs one here.
std::string PreviewHelp()
{
    // The defaults shown come from standardFallVelocity and standardFallMovement, the same fall
    // JudgeGlide tests the bands with. Written out as numbers here, they could drift apart from
    // it. VelocityOptionText and MovementOptionText turn them into text for the option's line.
    return std::string(
               "usage: vantrel-cfg preview [--velocity X,Y,Z] [--movement X,Y] [--svg PICTURE]\n"
               "                           [FILE]\n"
               "\n"
               "Takes the four settings from FILE (default ") +
           SettingsPathShown() +
           ")\n"
           "and shows, with the plug-in's own glide step, what one call of the game's\n"
           "physics method does in each band: glide, lift-up, lift-down, and outside\n"
           "the glide. Speeds and distances are in game units.\n"
           "\n"
           "  --velocity X,Y,Z  the object's velocity before the step (default " +
           VelocityOptionText(standardFallVelocity) +
           ");\n"
           "                    Z is vertical, and only a negative Z (a fall) is changed\n"
           "  --movement X,Y    the step's horizontal movement (default " +
           MovementOptionText(standardFallMovement) +
           ")\n"
           "  --svg PICTURE     also write PICTURE, an SVG drawing of a whole glide from\n"
           "                    the same height with these settings beside the defaults:\n"
           "                    a fall, then glide, lift-up and lift-down until landing;\n"
           "                    its name must end in .svg (such as glide.svg), and it is\n"
           "                    never the settings file\n"
           "\n"
           "Without FILE and without the plug-in's file it previews the defaults.\n"
           "\n" +
           previewExitStatusText;
}
