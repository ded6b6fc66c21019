#pragma once

#include "checker/glide/GlideVerdict.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Command
{
    Help,
    Version,
    Check,
    Preview,
};

struct Arguments
{
    Command command = Command::Check;
    std::optional<Command> helpFor;           // Help: the command asked about; none for the program
    std::optional<std::string> file;          // the settings file; the plug-in's own unless given
    Velocity velocity = standardFallVelocity; // Preview: before the step
    Movement movement = standardFallMovement; // Preview: before the step
    std::string svgPath;                      // Preview: where to write the picture of a glide
};

struct ParsedArguments
{
    std::optional<Arguments> arguments;
    std::string error; // when arguments is empty: what is wrong, for the player
};

// What a path names on the disk.
enum class PathKind
{
    None,
    File,
    Folder,
};

// "3,-2,-9" and "1,0.5": a velocity and a movement as --velocity and
// --movement take them.
std::string VelocityOptionText(Velocity velocity);
std::string MovementOptionText(Movement movement);

// args without the program name, as UTF-8. No arguments at all is a check
// of the plug-in's own file; a lone argument that kindOf finds a file is a
// check of that file, as when the file is dropped onto the program in
// Explorer.
ParsedArguments ParseArguments(const std::vector<std::string_view>& args,
                               const std::function<PathKind(std::string_view)>& kindOf);
