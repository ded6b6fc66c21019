#pragma once

#include <string>

// The --help texts.
std::string ProgramHelp();
std::string CheckHelp();
std::string PreviewHelp();
