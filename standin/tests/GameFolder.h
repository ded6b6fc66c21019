#pragma once

#include <filesystem>
#include <string>

// A game folder for one test program, beside the program itself: the
// program makes it afresh, chdirs into it and leaves it behind, because a
// loaded DLL cannot be deleted while the process runs.
std::filesystem::path TestProgramFolder();

// Creates TestProgramFolder()/name empty, with Data/SKSE/Plugins/ in it.
std::filesystem::path MakeGameFolder(const std::string& name);

void WriteTextFile(const std::filesystem::path& path, const std::string& text);
std::string ReadTextFile(const std::filesystem::path& path);

// Makes folder the current directory, as the game's is its own folder.
void EnterFolder(const std::filesystem::path& folder);
