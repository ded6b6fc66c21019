#include "tools/vantrel-cfg/Arguments.h"

#include "settings/GlideSettings.h"

#include <cerrno>
#include <cstdlib>

namespace
{

ParsedArguments Error(std::string message)
{
    return {std::nullopt, std::move(message)};
}

bool IsHelp(std::string_view arg)
{
    return arg == "--help" || arg == "-h";
}

// "3,-2,-9" into count numbers.
bool ParseNumbers(std::string_view text, std::size_t count, float* numbers)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t comma = text.find(',');
        if ((comma == std::string_view::npos) != (i + 1 == count))
        {
            return false;
        }
        const std::string part(text.substr(0, comma));
        char* end = nullptr;
        errno = 0;
        numbers[i] = std::strtof(part.c_str(), &end);
        if (part.empty() || end != part.c_str() + part.size() || errno == ERANGE)
        {
            return false;
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

} // namespace

ParsedArguments ParseArguments(const std::vector<std::string_view>& args)
{
    Arguments arguments;
    arguments.file = glideSettingsPath;
    if (args.empty())
    {
        return Error("no command given: use 'check' or 'preview'");
    }
    const std::string_view command = args[0];
    if (IsHelp(command) || command == "help")
    {
        if (args.size() > 1 && command == "help")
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
    if (command == "--version")
    {
        arguments.command = Command::Version;
        return {arguments, {}};
    }
    if (command == "check")
    {
        arguments.command = Command::Check;
    }
    else if (command == "preview")
    {
        arguments.command = Command::Preview;
    }
    else
    {
        return Error("unknown command '" + std::string(command) + "': use 'check' or 'preview'");
    }

    const std::string name(command);
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && IsHelp(arg))
        {
            arguments.helpFor = arguments.command;
            arguments.command = Command::Help;
            return {arguments, {}};
        }
        if (!optionsEnded && arguments.command == Command::Preview &&
            (arg.starts_with("--velocity") || arg.starts_with("--movement")))
        {
            const bool isVelocity = arg.starts_with("--velocity");
            const std::string_view option = isVelocity ? "--velocity" : "--movement";
            std::string_view value;
            if (arg.size() > option.size())
            {
                if (arg[option.size()] != '=')
                {
                    return Error("unknown option '" + std::string(arg) + "' for preview");
                }
                value = arg.substr(option.size() + 1);
            }
            else if (i + 1 < args.size())
            {
                value = args[++i];
            }
            else
            {
                return Error(std::string(option) + " needs a value");
            }
            float numbers[3] = {};
            if (isVelocity && ParseNumbers(value, 3, numbers))
            {
                arguments.velocity = {numbers[0], numbers[1], numbers[2]};
            }
            else if (!isVelocity && ParseNumbers(value, 2, numbers))
            {
                arguments.movement = {numbers[0], numbers[1]};
            }
            else
            {
                return Error(std::string(option) + " needs " +
                             (isVelocity ? "three numbers X,Y,Z (such as 3,-2,-9)"
                                         : "two numbers X,Y (such as 1,0.5)") +
                             ", not '" + std::string(value) + "'");
            }
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg.starts_with('-'))
        {
            return Error("unknown option '" + std::string(arg) + "' for " + name);
        }
        if (arguments.fileGiven)
        {
            return Error("too many arguments: '" + std::string(arg) + "' (" + name +
                         " reads one file)");
        }
        if (arg.empty())
        {
            return Error("the file name is empty");
        }
        arguments.file = arg;
        arguments.fileGiven = true;
    }
    return {arguments, {}};
}
