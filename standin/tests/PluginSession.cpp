#include "PluginSession.h"

#include "GameFolder.h"
#include "ImportSpy.h"
#include "standin/GameImage.h"

#include <windows.h>

#include <cstring>
#include <exception>

namespace
{
std::string Start(PluginSession& session, GameBuild build, const char* folderName,
                  const char* settingsText, const HostInterface& host)
{
    if (std::string problem = InstallGameCode(build); !problem.empty())
    {
        return problem;
    }
    const std::filesystem::path folder = MakeGameFolder(folderName);
    std::filesystem::copy_file(VANTREL_PLUGIN_DLL, folder / pluginPath);
    if (settingsText != nullptr)
    {
        WriteTextFile(folder / "Data/SKSE/Plugins/Vantrel.cfg", settingsText);
    }
    EnterFolder(folder);

    if (std::string problem = OpenPlugin(pluginPath, session.plugin); !problem.empty())
    {
        return problem;
    }
    auto* base = static_cast<std::uint8_t*>(session.plugin.module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    session.moduleBegin = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(base));
    session.moduleEnd = session.moduleBegin + nt->OptionalHeader.SizeOfImage;
    session.spiedImports = SpyOnMemoryServices(session.plugin.module);

    session.queryResult = session.plugin.query(&host, &session.description);
    if (session.queryResult)
    {
        session.loadResult = session.plugin.load(&host);
    }
    if (build == GameBuild::Standard)
    {
        session.firstGlide = CallPhysicsOnce(400.0f, {3.0f, -2.0f, -9.0f}, {1.0f, 0.5f});
    }
    return {};
}
} // namespace

PluginSession StartPluginSession(GameBuild build, const char* folderName, const char* settingsText,
                                 const HostInterface& host)
{
    PluginSession session;
    try
    {
        session.problem = Start(session, build, folderName, settingsText, host);
    }
    catch (const std::exception& error)
    {
        session.problem = error.what();
    }
    return session;
}

std::uint32_t JumpTarget(std::uint32_t address)
{
    const std::byte* code = GameImage::At(address);
    if (std::to_integer<std::uint8_t>(code[0]) != 0xE9)
    {
        return 0;
    }
    std::int32_t relative = 0;
    std::memcpy(&relative, code + 1, sizeof relative);
    return address + 5 + static_cast<std::uint32_t>(relative);
}
