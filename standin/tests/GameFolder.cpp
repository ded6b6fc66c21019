#include "standin/tests/GameFolder.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

std::filesystem::path TestProgramFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::string(path, length)).parent_path();
}

std::filesystem::path MakeGameFolder(const std::string& name)
{
    const std::filesystem::path folder = TestProgramFolder() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Data" / "SKSE" / "Plugins");
    return folder;
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
    {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void EnterFolder(const std::filesystem::path& folder)
{
    if (!SetCurrentDirectoryA(folder.string().c_str()))
    {
        throw std::runtime_error("cannot enter " + folder.string());
    }
}
