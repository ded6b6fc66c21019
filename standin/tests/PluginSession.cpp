/*
 * Sets up a session by installing the game's code, filling the plug-in folder and starting the
 * host, in that order, then copies what the host reports into the returned PluginSession. While
 * the host loads, it calls back into StandinPluginMapped, which adds to a file-wide count, so
 * Start reads that count only once StartHost has returned. A step that fails ends the sequence
 * with its text in problem, and an exception ends up there too; fields filled before the failure
 * keep their values.
 */
#include "standin/tests/PluginSession.h"

#include "standin/GameImage.h"
#include "standin/tests/GameFolder.h"
#include "standin/tests/ImportSpy.h"
#include "standin/tests/WorkedExample.h"

#include <windows.h>

#include <cstring>
#include <exception>

namespace
{
// The host's callback receives only a module and no session, so the count gathers here.
int spiedImports = 0;

template <class Function> Function Export(void* module, const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)));
}

std::string Start(PluginSession& session, GameBuild build, const char* settingsText,
                  const std::filesystem::path& hostDll, const std::function<void()>& beforeHost)
{
    if (std::string problem = InstallGameCode(build); !problem.empty())
    {
        return problem;
    }
    const std::filesystem::path plugins = ResetPluginFolder(TestProgramFolder());
    std::filesystem::copy_file(VANTREL_PLUGIN_DLL, plugins / "Vantrel.dll");
    // Null means no settings file at all, while an empty text still takes this branch.
    if (settingsText != nullptr)
    {
        WriteTextFile(plugins / "Vantrel.cfg", settingsText);
    }

    if (beforeHost)
    {
        beforeHost();
    }
    const HostRun host = StartHost(hostDll);
    if (!host.problem.empty())
    {
        return host.problem;
    }
    session.report = host.report;
    session.plugin = FindPlugin(*host.report, pluginName);
    if (session.plugin == nullptr)
    {
        return std::string("the host did not start ") + pluginName + ":\n" + host.report->log;
    }
    session.spiedImports = spiedImports;
    // For any other verdict the pointers stay null and both bounds stay 0, so InModule is false
    // for every address.
    if (session.plugin->verdict == PluginVerdict::Kept)
    {
        session.module =
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(session.plugin->module));
        session.query = Export<PluginQuery>(session.module, "SKSEPlugin_Query");
        session.load = Export<PluginLoad>(session.module, "SKSEPlugin_Load");
        auto* base = static_cast<std::uint8_t*>(session.module);
        // e_lfanew is the offset from the module's base to its NT headers, whose SizeOfImage gives
        // the mapped length; moduleEnd is therefore one past the last byte.
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
            base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        session.moduleBegin = session.plugin->module;
        session.moduleEnd = session.moduleBegin + nt->OptionalHeader.SizeOfImage;
    }
    if (build == GameBuild::Standard)
    {
        session.firstGlide = CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
    }
    return {};
}
} // namespace

// The host calls this in every test program that links the session, with
// each plug-in it has just mapped.
extern "C" __declspec(dllexport) void StandinPluginMapped(void* module)
{
    spiedImports += SpyOnMemoryServices(module);
}

PluginSession StartPluginSession(GameBuild build, const char* settingsText,
                                 const std::filesystem::path& hostDll,
                                 const std::function<void()>& beforeHost)
{
    PluginSession session;
    try
    {
        session.problem = Start(session, build, settingsText, hostDll, beforeHost);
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
    // The displacement counts from the end of the five-byte jump, and unsigned wrap-around handles
    // backward jumps: at 0x1000 a displacement of -16 leads to 0xFF5.
    return address + 5 + static_cast<std::uint32_t>(relative);
}
