// Writes, for the program tests of a build without a Windows compiler, the
// program files a game folder holds, laid out byte by byte as a linker and a
// resource compiler lay them out: the plug-in's DLL (its two exports, its
// version resource, the mark's name) and TESV.exe 1.9.32.0. The Windows build
// tests with the real DLL and stand-ins its compiler makes.
#include "checker/tests/ProgramBytes.h"
#include "plugin/ProcessMarkName.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

bool Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The mark's name as the DLL holds it: UTF-16, little-endian.
std::string MarkBytes()
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < std::size(processMarkName); ++i)
    {
        bytes += WordBytes(static_cast<std::size_t>(processMarkName[i]));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: WriteStandIns FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string plugin = PeFile({.exports = {"SKSEPlugin_Load", "SKSEPlugin_Query"},
                                       .resource = VersionResourceNaming("Vantrel", "Vantrel.dll"),
                                       .data = MarkBytes()});
    const std::string game =
        PeFile({.dll = false,
                .resource = Block("VS_VERSION_INFO", FixedInfo(1, 9, 32, 0), false,
                                  {StringTable({{"ProductName", "The Elder Scrolls V: Skyrim"},
                                                {"OriginalFilename", "TESV.exe"}})})});
    if (!Write(folder / "Vantrel.dll", plugin) || !Write(folder / "TESV.exe", game))
    {
        std::fprintf(stderr, "WriteStandIns: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
