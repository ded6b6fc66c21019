/*
 * Builds and clears the folder trees the tests run in, and moves whole files to and from disk as
 * raw bytes.
 */
#include "standin/tests/GameFolder.h"

#include "standin/PluginLoader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::filesystem::path TestProgramFolder()
{
    return ProgramFolder();
}

std::filesystem::path ResetPluginFolder(const std::filesystem::path& folder)
{
    // Removing all of Data also drops files left beside SKSE by an earlier run.
    std::filesystem::remove_all(folder / "Data");
    const std::filesystem::path plugins = folder / "Data" / "SKSE" / "Plugins";
    std::filesystem::create_directories(plugins);
    return plugins;
}

std::filesystem::path MakeGameFolder(const std::filesystem::path& name)
{
    const std::filesystem::path folder = TestProgramFolder() / name;
    std::filesystem::remove_all(folder);
    ResetPluginFolder(folder);
    return folder;
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open leaves the stream failed, so this check covers it too.
    if (!out)
    {
        throw std::runtime_error(std::string("cannot write ") +
                                 reinterpret_cast<const char*>(path.u8string().c_str()));
    }
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    // A missing or empty file gives an empty string, without an exception.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
