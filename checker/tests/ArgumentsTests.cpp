/*
 * Hands argument lists to the command line parser and checks the command, file and options that
 * come back, or the error text. The parser also takes a function that says what kind of path an
 * argument names, so the tests decide which files exist and no real ones are needed. A result
 * carries either arguments or an error, which is why the tests assert that the arguments are there
 * before they look inside. Refused input is checked by a part of its message.
 */
#include "checker/cli/Arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Parses with a lookup that answers None for each path, so here no argument can be taken for an
// existing file. A test that needs files or folders calls ParseArguments with a lookup of its own.
ParsedArguments Parse(std::vector<std::string_view> args)
{
    return ParseArguments(args, [](std::string_view) { return PathKind::None; });
}

TEST(Arguments, NoArgumentsChecksThePluginsFile)
{
    // No arguments at all, as from a double click: the check of the
    // plug-in's own file.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{}, std::vector<std::string_view>{"check"}})
    {
        const ParsedArguments check = Parse(args);
        // ASSERT rather than EXPECT: the lines below dereference the arguments, so the test has to
        // stop here when there are none.
        ASSERT_TRUE(check.arguments) << check.error;
        EXPECT_EQ(check.arguments->command, Command::Check);
        // No file given is an empty optional, not an empty name; an empty name is refused, as the
        // check "" case further down shows.
        EXPECT_FALSE(check.arguments->file);
    }

    // The option takes the argument right after it as its value, so the first name is the picture
    // and the second is left over as the settings file.
    const ParsedArguments picture = Parse({"preview", "--svg", "glide.svg", "my.cfg"});
    ASSERT_TRUE(picture.arguments) << picture.error;
    EXPECT_EQ(picture.arguments->svgPath, "glide.svg");
    EXPECT_EQ(picture.arguments->file, "my.cfg");
}

TEST(Arguments, FilesAndPreviewOptions)
{
    const ParsedArguments check = Parse({"check"});
    ASSERT_TRUE(check.arguments) << check.error;
    EXPECT_EQ(check.arguments->command, Command::Check);
    EXPECT_FALSE(check.arguments->file);

    // After "--" a leading dash no longer marks an option, so this name is taken as the file.
    const ParsedArguments named = Parse({"check", "--", "-odd name.cfg"});
    ASSERT_TRUE(named.arguments) << named.error;
    EXPECT_EQ(named.arguments->file, "-odd name.cfg");

    // Covers both ways to give a value, as the next argument and joined by '=', with the file
    // between the two options. The minus signs inside the values must not make them look like
    // options.
    const ParsedArguments preview =
        Parse({"preview", "--velocity", "1.5,-2,-30", "my.cfg", "--movement=0.25,-1"});
    ASSERT_TRUE(preview.arguments) << preview.error;
    EXPECT_EQ(preview.arguments->command, Command::Preview);
    EXPECT_EQ(preview.arguments->file, "my.cfg");
    // These numbers have exact float forms, so plain equality is enough.
    EXPECT_EQ(preview.arguments->velocity.x, 1.5f);
    EXPECT_EQ(preview.arguments->velocity.y, -2.0f);
    EXPECT_EQ(preview.arguments->velocity.z, -30.0f);
    EXPECT_EQ(preview.arguments->movement.x, 0.25f);
    EXPECT_EQ(preview.arguments->movement.y, -1.0f);

    const ParsedArguments defaults = Parse({"preview"});
    ASSERT_TRUE(defaults.arguments) << defaults.error;
    EXPECT_EQ(defaults.arguments->velocity.z, -9.0f);
    EXPECT_EQ(defaults.arguments->movement.y, 0.5f);
}

TEST(Arguments, ALoneExistingFileIsChecked)
{
    // What Explorer passes when a file is dropped onto the program; commands
    // and help keep their meaning even where a file bears their name.
    const auto kindOf = [](std::string_view arg)
    {
        // Z:\Skyrim\Vantrel.ini falls through to None, which is why it ends as an unknown command
        // below and not as a file to check.
        return arg == "Z:\\Skyrim" ? PathKind::Folder
               : arg == "Z:\\Skyrim\\Vantrel.cfg" || arg == "check" || arg == "--help"
                   ? PathKind::File
                   : PathKind::None;
    };
    const struct
    {
        std::vector<std::string_view> args;
        Command command;
        const char* file; // nullptr: none given
    } cases[] = {
        {{"Z:\\Skyrim\\Vantrel.cfg"}, Command::Check, "Z:\\Skyrim\\Vantrel.cfg"},
        {{"check"}, Command::Check, nullptr},
        {{"--help"}, Command::Help, nullptr},
    };
    for (const auto& c : cases)
    {
        const ParsedArguments parsed = ParseArguments(c.args, kindOf);
        ASSERT_TRUE(parsed.arguments) << parsed.error;
        EXPECT_EQ(parsed.arguments->command, c.command);
        // A std::string must not be built from a null pointer, so nullptr becomes an empty
        // optional first. Comparing optionals then also catches a file reported where none was
        // given.
        EXPECT_EQ(parsed.arguments->file,
                  c.file ? std::optional<std::string>(c.file) : std::nullopt);
    }
    // Two files dropped at once, a folder, or a name that is not there: no
    // guess, and words for what was dropped.
    const struct
    {
        std::vector<std::string_view> args;
        const char* error;
    } refused[] = {
        {{"Z:\\Skyrim\\Vantrel.cfg", "Z:\\Skyrim\\Vantrel.cfg"}, "one file at a time"},
        {{"Z:\\Skyrim"}, "'Z:\\Skyrim' is a folder: drop the settings file itself"},
        {{"Z:\\Skyrim\\Vantrel.ini"}, "unknown command"},
    };
    for (const auto& r : refused)
    {
        const ParsedArguments parsed = ParseArguments(r.args, kindOf);
        EXPECT_FALSE(parsed.arguments.has_value());
        EXPECT_NE(parsed.error.find(r.error), std::string::npos) << parsed.error;
    }
}

TEST(Arguments, HelpForTheProgramAndEachCommand)
{
    const struct
    {
        std::vector<std::string_view> args;
        // Empty means help on the whole program. A help flag after a command, even behind a file
        // name, turns the command into Help and keeps the command here.
        std::optional<Command> helpFor;
    } cases[] = {
        {{"--help"}, std::nullopt},
        {{"-h"}, std::nullopt},
        {{"/?"}, std::nullopt},
        {{"check", "/?"}, Command::Check},
        {{"help"}, std::nullopt},
        {{"help", "check"}, Command::Check},
        {{"check", "--help"}, Command::Check},
        {{"preview", "file.cfg", "-h"}, Command::Preview},
    };
    for (const auto& c : cases)
    {
        const ParsedArguments parsed = Parse(c.args);
        ASSERT_TRUE(parsed.arguments) << parsed.error;
        EXPECT_EQ(parsed.arguments->command, Command::Help);
        EXPECT_EQ(parsed.arguments->helpFor, c.helpFor);
    }
}

TEST(Arguments, WrongArgumentsSayWhatIsWrong)
{
    // The split path is put together again with single spaces and shown in quotes, ready to be
    // typed. For the number lists, "1,,3" has an empty middle number, "1,2,3,4" has one too many
    // and 1e99 is beyond a float, whose largest value is about 3.4e38. "--velocityx" shows that an
    // option's name has to match in full, and "--velocity" for check that options belong to a
    // command.
    const struct
    {
        std::vector<std::string_view> args;
        const char* message;
    } cases[] = {
        {{"chek"}, "unknown command 'chek'"},
        {{"check", "C:\\Program", "Files", "(x86)\\Skyrim\\Vantrel.cfg"},
         "one path with spaces in it, put it in quotes: vantrel-cfg check "
         "\"C:\\Program Files (x86)\\Skyrim\\Vantrel.cfg\""},
        {{"preview", "--svg"}, "--svg needs a value"},
        {{"preview", "--svg="}, "--svg needs the name of the picture"},
        {{"check", "--velocity", "1,2,3"}, "unknown option '--velocity' for check"},
        {{"check", ""}, "the file name is empty"},
        {{"preview", "--velocity"}, "--velocity needs a value"},
        {{"preview", "--velocity", "1,2"}, "--velocity needs three numbers"},
        {{"preview", "--velocity", "1,2,3,4"}, "--velocity needs three numbers"},
        {{"preview", "--velocity", "1,,3"}, "--velocity needs three numbers"},
        {{"preview", "--movement", "1,x"},
         "--movement needs two numbers X,Y (such as 1,0.5), not '1,x'"},
        {{"preview", "--movement", "1,1e99"}, "--movement needs two numbers"},
        {{"preview", "--velocityx"}, "unknown option '--velocityx' for preview"},
        {{"help", "glide"}, "no help on 'glide'"},
    };
    for (const auto& c : cases)
    {
        const ParsedArguments parsed = Parse(c.args);
        // Prints the expected message, since a parse that wrongly succeeded is best told apart by
        // the case it came from.
        EXPECT_FALSE(parsed.arguments.has_value()) << c.message;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}

} // namespace
