/*
 * Turns the words of the command line into an Arguments value, or into one error sentence for the
 * player. The first word picks the route: help and version are settled at once, a command name
 * sends the rest to ParseOperands, and other words are tried as a dropped path through kindOf.
 * ParseOperands walks the words once and gives each option to ParseOption, which finds it in
 * previewOptions and lets that entry's parser write into the Arguments being built. An error drops
 * that half-built value, so callers see a whole result or none.
 */
#include "checker/cli/Arguments.h"

#include "checker/text/NumberText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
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

// The match is exact, so "Check" is no command: ParseArguments then tries it as a path, and after
// "help" it is an error.
std::optional<Command> CommandNamed(std::string_view name)
{
    return name == "check"     ? std::optional(Command::Check)
           : name == "preview" ? std::optional(Command::Preview)
                               : std::nullopt;
}

// "3,-2,-9" into one number for each field; false unless the text holds
// exactly that many fields, each a number in the range of a float.
bool ParseNumbers(std::string_view text, std::initializer_list<float*> numbers)
{
    // One more field than commas: "3,-2,-9" has two commas and fits three numbers. With the count
    // settled here, the loop below can neither run short of fields nor leave any over.
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1 != numbers.size())
    {
        return false;
    }
    // Each number is stored before it is judged, so a false result can leave the earlier ones
    // changed. ParseOperands gives up the whole Arguments then.
    for (float* number : numbers)
    {
        const std::string field(text.substr(0, text.find(',')));
        // Drops the field and its comma: "3,-2,-9" becomes "-2,-9", then "-9", then "". The last
        // field has no comma after it, and the min keeps remove_prefix within the text.
        text.remove_prefix(std::min(text.size(), field.size() + 1));
        char* end = nullptr;
        // strtof tells of a number out of range through errno and does not clear it on success, so
        // an old ERANGE would spoil a good number.
        errno = 0;
        *number = std::strtof(field.c_str(), &end);
        // strtof stops at the first character it cannot use, so "3x" ends short of the field's end
        // and fails. An empty field ends where it starts, which would look complete, hence its own
        // test.
        if (field.empty() || end != field.c_str() + field.size() || errno == ERANGE)
        {
            return false;
        }
    }
    return true;
}

// The options of preview, each with a value.
struct PreviewOption
{
    std::string_view name;
    std::string (*expects)(); // what the value must be, for the error message
    bool (*parse)(std::string_view value, Arguments& arguments);
};

// Lambdas without captures become plain function pointers, which lets the table be constexpr. The
// expected form is a function because its text is built from the defaults, and only when an error
// needs it.
constexpr std::array<PreviewOption, 3> previewOptions = {{
    {"--velocity",
     []
     { return "three numbers X,Y,Z (such as " + VelocityOptionText(standardFallVelocity) + ")"; },
     [](std::string_view value, Arguments& a) {
         return ParseNumbers(value, {&a.velocity.x, &a.velocity.y, &a.velocity.z});
     }},
    {"--movement",
     [] { return "two numbers X,Y (such as " + MovementOptionText(standardFallMovement) + ")"; },
     [](std::string_view value, Arguments& a) {
         return ParseNumbers(value, {&a.movement.x, &a.movement.y});
     }},
    {"--svg", [] { return std::string("the name of the picture to write (such as glide.svg)"); },
     [](std::string_view value, Arguments& a)
     {
         a.svgPath = value;
         // An empty name is refused, so an empty svgPath later on means that no picture was asked
         // for.
         return !value.empty();
     }},
}};

// args[i] is an option other than help, written "--name=value" or "--name
// value"; moves i past its value. What is wrong with it, if anything.
std::optional<std::string> ParseOption(const std::vector<std::string_view>& args, std::size_t& i,
                                       Arguments& arguments)
{
    const std::string_view arg = args[i];
    // Splits at the first '=', so "--svg=a=b.svg" has the value "a=b.svg". Without one, find gives
    // npos and the name is the whole word.
    const std::string_view name = arg.substr(0, arg.find('='));
    const auto option = std::find_if(previewOptions.begin(), previewOptions.end(),
                                     [name](const PreviewOption& o) { return o.name == name; });
    if (arguments.command != Command::Preview || option == previewOptions.end())
    {
        return "unknown option '" + std::string(arg) + "' for " + std::string(args[0]);
    }
    // "--svg=" counts as joined with an empty value, which the parser refuses, rather than taking
    // the next word.
    const bool joined = name.size() < arg.size();
    if (!joined && i + 1 == args.size())
    {
        return std::string(name) + " needs a value";
    }
    // Stepping i here keeps the caller's loop from reading the value as a word of its own;
    // "-3,0,0" would otherwise pass for an option.
    const std::string_view value = joined ? arg.substr(name.size() + 1) : args[++i];
    if (!option->parse(value, arguments))
    {
        return std::string(name) + " needs " + option->expects() + ", not '" + std::string(value) +
               "'";
    }
    return std::nullopt;
}

// "C:\\Program Files (x86)\\..." unquoted reaches us as several words.
std::string TooManyFiles(const std::vector<std::string_view>& files, std::string_view command)
{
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
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        // A lone "-" is too short for an option and counts as a file name, as does every word
        // after "--".
        if (optionsEnded || !(arg == "/?" || (arg.size() > 1 && arg.starts_with('-'))))
        {
            if (arg.empty())
            {
                return Error("the file name is empty");
            }
            files.push_back(arg);
        }
        else if (arg == "--")
        {
            optionsEnded = true;
        }
        else if (IsHelp(arg))
        {
            // helpFor has to be taken before command is overwritten. Help wins over the files
            // gathered so far, but not over an error in an earlier word, which has already
            // returned.
            arguments.helpFor = arguments.command;
            arguments.command = Command::Help;
            return {arguments, {}};
        }
        else if (std::optional<std::string> error = ParseOption(args, i, arguments))
        {
            return Error(std::move(*error));
        }
    }
    if (files.size() > 1)
    {
        return Error(TooManyFiles(files, args[0]));
    }
    if (!files.empty())
    {
        arguments.file = files.front();
    }
    return {arguments, {}};
}

} // namespace

// Known words are tried before kindOf, so a file named "check" is not opened by that bare name.
ParsedArguments ParseArguments(const std::vector<std::string_view>& args,
                               const std::function<PathKind(std::string_view)>& kindOf)
{
    // Double-clicked, or typed bare at a prompt: what a player wants then is
    // the check of the file the plug-in reads.
    Arguments arguments;
    if (args.empty())
    {
        return {arguments, {}};
    }
    const std::string_view command = args[0];
    if (IsHelp(command) || command == "help")
    {
        // "help check" asks about one command.
        arguments.command = Command::Help;
        if (command == "help" && args.size() > 1)
        {
            arguments.helpFor = CommandNamed(args[1]);
            if (!arguments.helpFor)
            {
                return Error("no help on '" + std::string(args[1]) +
                             "': the commands are 'check' and 'preview'");
            }
        }
        return {arguments, {}};
    }
    if (command == "--version")
    {
        arguments.command = Command::Version;
        return {arguments, {}};
    }
    if (const std::optional<Command> named = CommandNamed(command))
    {
        arguments.command = *named;
        return ParseOperands(args, arguments);
    }
    // What Explorer passes for what was dropped onto the program.
    const PathKind kind = kindOf(command);
    if (args.size() == 1 && kind == PathKind::File)
    {
        arguments.file = command;
        return {arguments, {}};
    }
    // A folder is refused whatever follows it. Several words of which the first is a file are
    // taken for several files dropped at once.
    if (kind == PathKind::Folder)
    {
        return Error("'" + std::string(command) +
                     "' is a folder: drop the settings file itself (Vantrel.cfg) onto vantrel-cfg");
    }
    if (kind == PathKind::File)
    {
        return Error("one file at a time: drop a single settings file onto vantrel-cfg");
    }
    return Error("unknown command '" + std::string(command) + "': use 'check' or 'preview'");
}

// The order x, y, z has to stay that of the pointers --velocity gives to ParseNumbers, as the
// error message offers this text as an example to type.
std::string VelocityOptionText(Velocity velocity)
{
    return NumberText(velocity.x) + "," + NumberText(velocity.y) + "," + NumberText(velocity.z);
}

std::string MovementOptionText(Movement movement)
{
    return NumberText(movement.x) + "," + NumberText(movement.y);
}
