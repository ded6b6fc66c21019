/*
 * Turns the words of the command line into an Arguments value or an error message. ParseArguments
 * settles what the first word means and hands the rest to ParseHelp or ParseOperands. Arguments is
 * passed along by value and filled in on the way, starting from the default settings path. Preview
 * options are looked up in a table whose rows name the function that parses the value. Nothing is
 * opened here; whether a word names a file is asked through the isFile callback.
 */
#include "tools/vantrel-cfg/Arguments.h"

#include "settings/GlideSettings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace
{

ParsedArguments Error(std::string message)
{
    return {std::nullopt, std::move(message)};
}

bool IsHelp(std::string_view arg)
{
    return arg == "--help" || arg == "-h" || arg == "/?";
}

// "3,-2,-9" into numbers.size() numbers.
template <std::size_t count>
bool ParseNumbers(std::string_view text, std::array<float, count>& numbers)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t comma = text.find(',');
        // A comma must follow every number except the last. For three numbers "3,-2" fails at the
        // second, which has no comma, and "1,2,3,4" fails at the third, which still has one.
        if ((comma == std::string_view::npos) != (i + 1 == count))
        {
            return false;
        }
        // strtof needs text that ends in NUL, which a view into a longer argument does not offer.
        const std::string part(text.substr(0, comma));
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success.
        errno = 0;
        numbers[i] = std::strtof(part.c_str(), &end);
        // An empty part needs its own test, because strtof then stops at the start, which is also
        // the end. The end test refuses trailing characters, as in "3x".
        if (part.empty() || end != part.c_str() + part.size() || errno == ERANGE)
        {
            return false;
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

bool ParseVelocity(std::string_view text, Arguments& arguments)
{
    // Parsed into a local array, so a value that fails halfway leaves the arguments untouched.
    std::array<float, 3> numbers{};
    if (!ParseNumbers(text, numbers))
    {
        return false;
    }
    arguments.velocity = {numbers[0], numbers[1], numbers[2]};
    return true;
}

bool ParseMovement(std::string_view text, Arguments& arguments)
{
    std::array<float, 2> numbers{};
    if (!ParseNumbers(text, numbers))
    {
        return false;
    }
    arguments.movement = {numbers[0], numbers[1]};
    return true;
}

// The options of preview, each with a value.
struct PreviewOption
{
    std::string_view name;
    bool (*parse)(std::string_view value, Arguments& arguments);
    std::string_view expects; // what the value must be, for the error message
};

bool ParsePicturePath(std::string_view text, Arguments& arguments)
{
    arguments.svgPath = text;
    // An empty name, as in "--svg=", is refused here and becomes an error in ParsePreviewOption.
    return !text.empty();
}

// Both the lookup and the error text work from these rows, so a new option needs a row and a parse
// function.
constexpr std::array<PreviewOption, 3> previewOptions = {{
    {"--velocity", ParseVelocity, "three numbers X,Y,Z (such as 3,-2,-9)"},
    {"--movement", ParseMovement, "two numbers X,Y (such as 1,0.5)"},
    {"--svg", ParsePicturePath, "the name of the picture to write (such as glide.svg)"},
}};

// "help", "help check", "--help": what help was asked for.
ParsedArguments ParseHelp(const std::vector<std::string_view>& args, Arguments arguments)
{
    arguments.command = Command::Help;
    // Only the word "help" takes a topic: after "--help" further words are ignored, and without a
    // topic helpFor keeps its default.
    if (args.size() > 1 && args[0] == "help")
    {
        if (args[1] == "check")
        {
            arguments.helpFor = Command::Check;
        }
        else if (args[1] == "preview")
        {
            arguments.helpFor = Command::Preview;
        }
        else
        {
            return Error("no help on '" + std::string(args[1]) +
                         "': the commands are 'check' and 'preview'");
        }
    }
    return {arguments, {}};
}

// args[i] is a preview option, written "--name=value" or "--name value";
// moves i past its value.
std::optional<std::string> ParsePreviewOption(const PreviewOption& option,
                                              const std::vector<std::string_view>& args,
                                              std::size_t& i, Arguments& arguments)
{
    const std::string_view arg = args[i];
    std::string_view value;
    // FindPreviewOption has matched this word, so if it is longer than the name, an equals sign
    // follows the name. For "--svg=glide.svg" the name has 5 characters and the value starts at 6.
    if (arg.size() > option.name.size())
    {
        value = arg.substr(option.name.size() + 1);
    }
    else if (i + 1 < args.size())
    {
        // The next word is taken even if it starts with a dash, since a velocity such as
        // "-3,-2,-9" does too.
        value = args[++i];
    }
    else
    {
        return std::string(option.name) + " needs a value";
    }
    if (!option.parse(value, arguments))
    {
        return std::string(option.name) + " needs " + std::string(option.expects) + ", not '" +
               std::string(value) + "'";
    }
    return std::nullopt;
}

const PreviewOption* FindPreviewOption(std::string_view arg)
{
    for (const PreviewOption& option : previewOptions)
    {
        // A word that starts with the name without being equal to it is longer, so the index is in
        // range. The equals sign keeps "--svgx" from passing as "--svg".
        if (arg == option.name || (arg.starts_with(option.name) && arg[option.name.size()] == '='))
        {
            return &option;
        }
    }
    return nullptr;
}

constexpr std::array<std::pair<std::string_view, Command>, 2> commandNames = {{
    {"check", Command::Check},
    {"preview", Command::Preview},
}};

// "C:\\Program Files (x86)\\..." unquoted reaches us as several words.
std::string TooManyFiles(const std::vector<std::string_view>& files, std::string_view command)
{
    // The words are joined with single spaces, so "My" and "Glide.cfg" are suggested as "My
    // Glide.cfg".
    std::string joined;
    for (const std::string_view file : files)
    {
        joined += (joined.empty() ? "" : " ") + std::string(file);
    }
    return "too many arguments: " + std::string(command) +
           " reads one file. If that is one path with spaces in it, put it in quotes: "
           "vantrel-cfg " +
           std::string(command) + " \"" + joined + "\"";
}

// Everything after the command: options, then one file.
ParsedArguments ParseOperands(const std::vector<std::string_view>& args, Arguments arguments)
{
    const std::string_view name = args[0];
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        // Only the first "--" ends the options; a later one is taken as a file name.
        if (!optionsEnded && arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        // A help word turns the whole call into help on this command, even after a file name, but
        // an error in an earlier word is returned first.
        if (!optionsEnded && IsHelp(arg))
        {
            arguments.helpFor = arguments.command;
            arguments.command = Command::Help;
            return {arguments, {}};
        }
        const PreviewOption* option = nullptr;
        // For other commands the option stays null, so "--svg" after check falls through to the
        // unknown option error.
        if (!optionsEnded && arguments.command == Command::Preview)
        {
            option = FindPreviewOption(arg);
        }
        if (option != nullptr)
        {
            if (std::optional<std::string> error = ParsePreviewOption(*option, args, i, arguments))
            {
                return Error(std::move(*error));
            }
            continue;
        }
        // A lone "-" is not an option and goes on as a file name.
        if (!optionsEnded && arg.size() > 1 && arg.starts_with('-'))
        {
            return Error("unknown option '" + std::string(arg) + "' for " + std::string(name));
        }
        if (arg.empty())
        {
            return Error("the file name is empty");
        }
        files.push_back(arg);
    }
    // Checked after the loop, so that the message can show all the words of a split path.
    if (files.size() > 1)
    {
        return Error(TooManyFiles(files, name));
    }
    // With no file given, the default path set by ParseArguments stays.
    if (!files.empty())
    {
        arguments.file = files.front();
        arguments.fileGiven = true;
    }
    return {arguments, {}};
}

} // namespace

ParsedArguments ParseArguments(const std::vector<std::string_view>& args,
                               const std::function<bool(std::string_view)>& isFile)
{
    Arguments arguments;
    arguments.file = glideSettingsPath;
    // Double-clicked, or typed bare at a prompt: what a player wants then is
    // the check of the file the plug-in reads.
    if (args.empty())
    {
        arguments.command = Command::Check;
        return {arguments, {}};
    }
    const std::string_view command = args[0];
    if (IsHelp(command) || command == "help")
    {
        return ParseHelp(args, arguments);
    }
    if (command == "--version")
    {
        arguments.command = Command::Version;
        return {arguments, {}};
    }
    const auto named =
        std::find_if(commandNames.begin(), commandNames.end(),
                     [command](const auto& entry) { return entry.first == command; });
    // A single word that is no command may be a file to check, as when a file is dropped on the
    // program. Command names are tried first, so a file called "check" needs "check check".
    if (named == commandNames.end() && args.size() == 1 && isFile(command))
    {
        arguments.command = Command::Check;
        arguments.file = command;
        arguments.fileGiven = true;
        return {arguments, {}};
    }
    if (named == commandNames.end())
    {
        return Error("unknown command '" + std::string(command) + "': use 'check' or 'preview'");
    }
    arguments.command = named->second;
    return ParseOperands(args, arguments);
}
