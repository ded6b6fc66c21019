#pragma once

#include <filesystem>
#include <string>

// Game folders for the tests. Every test program that runs the host in its
// own process is built into a game folder of its own, because the host looks
// for plug-ins beside the program's exe; the program fills that folder's
// Data/SKSE/Plugins/ before it starts the host. Paths go through the wide
// API, so that folder names outside the ANSI code page work too.

// The folder the test program's exe lies in.
std::filesystem::path TestProgramFolder();

// Empties folder/Data/SKSE/Plugins/, making it if need be, and returns it.
std::filesystem::path ResetPluginFolder(const std::filesystem::path& folder);

// Creates TestProgramFolder()/name empty, with Data/SKSE/Plugins/ in it.
std::filesystem::path MakeGameFolder(const std::filesystem::path& name);

void WriteTextFile(const std::filesystem::path& path, const std::string& text);
std::string ReadTextFile(const std::filesystem::path& path);
