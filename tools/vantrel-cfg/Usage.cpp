/*
 * Builds the three help texts as whole strings: one for the program and one for each of its two
 * commands. Each splices in the default settings path from the settings header, so the path is not
 * spelled out here. The functions take no input, keep no state and print nothing; the caller
 * decides where the text goes.
 */
#include "tools/vantrel-cfg/Usage.h"

#include "settings/GlideSettings.h"

std::string ProgramHelp()
{
    // The first literal is made a std::string so that each + after it joins strings; two bare
    // literals cannot be added. Neighbouring literals without a + are joined by the compiler.
    return std::string("usage: vantrel-cfg check [FILE]\n"
                       "       vantrel-cfg preview [--velocity X,Y,Z] [--movement X,Y] [FILE]\n"
                       "       vantrel-cfg --help | --version\n"
                       "\n"
                       "Explains what the Vantrel plug-in makes of its settings file. The plug-in\n"
                       "itself says nothing: a line it cannot use simply does nothing.\n"
                       "\n"
                       "  check     list every line the plug-in ignores or reads differently from\n"
                       "            what is written, and why; then the four values it will use\n"
                       "  preview   show what one physics step does in each glide band with the\n"
                       "            values from the file\n"
                       "\n"
                       "FILE defaults to ") +
           glideSettingsPath +
           " under the current folder, as the\n"
           "plug-in finds it: run vantrel-cfg from the game's folder, or name the file.\n"
           "The file is only read, never written.\n"
           "\n"
           "Run 'vantrel-cfg check --help' or 'vantrel-cfg preview --help' for more.\n";
}

std::string CheckHelp()
{
    // Doubled backslashes print as single ones, matching the escapes that VisibleText produces.
    // Scripts may rely on the exit codes, so keep the text in step with ExitStatus: notes alone
    // leave it at 0.
    return std::string("usage: vantrel-cfg check [FILE]\n"
                       "\n"
                       "Reads FILE (default ") +
           glideSettingsPath +
           ") with the plug-in's own reader\n"
           "and prints each line that it does not apply as written, with the line as\n"
           "written (invisible bytes shown as \\t, \\r, \\x00, \\xEF ...), the reason and,\n"
           "where it is clear, the line to write instead. Then the value of each of the\n"
           "four settings and where it comes from: the default or a line of the file.\n"
           "\n"
           "Exit status: 0 when every line that is not blank or a comment is applied as\n"
           "written; 1 when a line is ignored or changed; 2 when the file cannot be read\n"
           "or the arguments are wrong.\n";
}

std::string PreviewHelp()
{
    // The example vectors 3,-2,-9 and 1,0.5 are typed into the text, so a change of the defaults
    // has to be repeated here.
    return std::string("usage: vantrel-cfg preview [--velocity X,Y,Z] [--movement X,Y] [FILE]\n"
                       "\n"
                       "Takes the four settings from FILE (default ") +
           glideSettingsPath +
           ")\n"
           "and shows, with the plug-in's own glide step, what one call of the game's\n"
           "physics method does in each band of the game's mode value v: plain glide,\n"
           "lift-up, lift-down, and outside the glide.\n"
           "\n"
           "  --velocity X,Y,Z  the object's velocity before the step (default 3,-2,-9);\n"
           "                    Z is vertical, and only a negative Z (a fall) is changed\n"
           "  --movement X,Y    the step's horizontal movement (default 1,0.5)\n"
           "\n"
           "Exit status: 0, or 2 when the file cannot be read or the arguments are wrong.\n";
}
