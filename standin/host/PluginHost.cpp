// The stand-in host: a DLL that, like the real host's, does its whole work
// inside its own DllMain when the game loads it, on the game's main thread,
// with the loader lock held, before the game's own code runs. It looks for
// plug-ins in <folder of the game's exe>\Data\SKSE\Plugins\*.dll, through the
// ANSI API as the real host does, loads each by its full path, calls
// SKSEPlugin_Query and then SKSEPlugin_Load, and lets go of every plug-in
// that declines or cannot be started. The game build it serves is chosen
// when it is built (VANTREL_HOSTED_PROGRAM).
#include "standin/HostReport.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
HostReport report{};

// The handle of the plug-in being started; handles count from 1 in the
// order the plug-ins are found.
std::uint32_t currentHandle = noPluginHandle;

// This stand-in's own release count; plug-ins learn nothing from it.
constexpr std::uint32_t releaseIndex = 48;

void* QueryInterface(std::uint32_t /*id*/)
{
    return nullptr; // the stand-in offers none of the host's services
}
std::uint32_t GetPluginHandle()
{
    return currentHandle;
}
std::uint32_t GetReleaseIndex()
{
    return releaseIndex;
}

void Log(const char* format, ...)
{
    const std::size_t used = std::strlen(report.log);
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(report.log + used, sizeof report.log - used, format, arguments);
    va_end(arguments);
    const std::size_t now = std::strlen(report.log);
    if (now + 1 < sizeof report.log)
    {
        report.log[now] = '\n';
        report.log[now + 1] = '\0';
    }
}

// The process's loader lock is the critical section the PEB points to at
// offset 0xA0 in 32-bit processes (the PEB itself is at fs:[30h]); whoever
// holds it is its owning thread.
bool ThisThreadHoldsLoaderLock()
{
    const std::uint8_t* peb = nullptr;
    asm("movl %%fs:0x30, %0" : "=r"(peb));
    RTL_CRITICAL_SECTION* lock = nullptr;
    std::memcpy(&lock, peb + 0xA0, sizeof lock);
    return lock != nullptr &&
           reinterpret_cast<std::uintptr_t>(lock->OwningThread) == GetCurrentThreadId();
}

template <class Function> Function Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Runs one plug-in's start; returns whether the host keeps it.
PluginVerdict StartPlugin(PluginRecord& plugin, HMODULE module, PluginMappedExport mapped)
{
    if (mapped != nullptr)
    {
        mapped(module);
    }
    const auto query = Export<PluginQuery>(module, "SKSEPlugin_Query");
    const auto load = Export<PluginLoad>(module, "SKSEPlugin_Load");
    if (query == nullptr)
    {
        return PluginVerdict::NoQuery;
    }
    if (load == nullptr)
    {
        return PluginVerdict::NoLoad;
    }

    plugin.queried = true;
    plugin.queryUnderLoaderLock = ThisThreadHoldsLoaderLock();
    const bool accepted = query(&report.host, &plugin.description);
    plugin.queryReturned = true;
    if (plugin.description.name != nullptr)
    {
        std::snprintf(plugin.name, sizeof plugin.name, "%s", plugin.description.name);
    }
    Log("  query: info version %u, name %s, version %u, answer %s", plugin.description.infoVersion,
        plugin.description.name != nullptr ? plugin.name : "(null)", plugin.description.version,
        accepted ? "true" : "false");
    if (!accepted)
    {
        return PluginVerdict::QueryDeclined;
    }
    if (plugin.description.name == nullptr)
    {
        return PluginVerdict::NullName;
    }

    plugin.loaded = true;
    plugin.loadUnderLoaderLock = ThisThreadHoldsLoaderLock();
    const bool started = load(&report.host);
    plugin.loadReturned = true;
    return started ? PluginVerdict::Kept : PluginVerdict::LoadDeclined;
}

const char* VerdictText(PluginVerdict verdict)
{
    switch (verdict)
    {
    case PluginVerdict::Kept:
        return "loaded correctly";
    case PluginVerdict::CannotLoad:
        return "could not be loaded";
    case PluginVerdict::NoQuery:
        return "does not export SKSEPlugin_Query, unloaded";
    case PluginVerdict::NoLoad:
        return "does not export SKSEPlugin_Load, unloaded";
    case PluginVerdict::QueryDeclined:
        return "declined in SKSEPlugin_Query, unloaded";
    case PluginVerdict::NullName:
        return "gave no name, unloaded";
    case PluginVerdict::LoadDeclined:
        return "declined in SKSEPlugin_Load, unloaded";
    }
    return "?";
}

void RunHost()
{
    report.host = HostInterface{hostVersion,
                                VANTREL_HOSTED_PROGRAM.runtimeVersion,
                                VANTREL_HOSTED_PROGRAM.editorVersion,
                                VANTREL_HOSTED_PROGRAM.isEditor,
                                &QueryInterface,
                                &GetPluginHandle,
                                &GetReleaseIndex};
    report.threadId = GetCurrentThreadId();
    report.ranUnderLoaderLock = ThisThreadHoldsLoaderLock();
    Log("host %08X, runtime %08X, editor %08X, isEditor %u", report.host.skseVersion,
        report.host.runtimeVersion, report.host.editorVersion, report.host.isEditor);

    char folder[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    char* lastSeparator = length == 0 || length >= MAX_PATH ? nullptr : std::strrchr(folder, '\\');
    if (lastSeparator == nullptr)
    {
        report.searchError = GetLastError();
        Log("cannot find the game's own folder (error %lu)", report.searchError);
        return;
    }
    *lastSeparator = '\0';
    std::snprintf(report.pluginFolder, sizeof report.pluginFolder, "%s\\Data\\SKSE\\Plugins\\",
                  folder);
    char pattern[MAX_PATH * 2];
    std::snprintf(pattern, sizeof pattern, "%s*.dll", report.pluginFolder);
    Log("plug-in folder %s", report.pluginFolder);

    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
    {
        report.searchError = GetLastError();
        Log("no plug-ins: FindFirstFileA(%s) failed (error %lu)", pattern, report.searchError);
        return;
    }
    const auto mapped = Export<PluginMappedExport>(GetModuleHandleA(nullptr), pluginMappedExport);
    do
    {
        if (report.pluginCount == maxReportedPlugins)
        {
            Log("more than %u plug-ins: the rest are not loaded",
                static_cast<unsigned>(maxReportedPlugins));
            break;
        }
        PluginRecord& plugin = report.plugins[report.pluginCount++];
        std::snprintf(plugin.path, sizeof plugin.path, "%s%s", report.pluginFolder,
                      found.cFileName);
        plugin.handle = report.pluginCount;
        Log("checking plug-in %s", plugin.path);
        HMODULE module = LoadLibraryA(plugin.path);
        plugin.module = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(module));
        if (module == nullptr)
        {
            plugin.error = GetLastError();
            plugin.verdict = PluginVerdict::CannotLoad;
            Log("  could not be loaded (error %lu)", plugin.error);
            continue;
        }
        currentHandle = plugin.handle;
        plugin.verdict = StartPlugin(plugin, module, mapped);
        currentHandle = noPluginHandle;
        Log("  %s", VerdictText(plugin.verdict));
        if (plugin.verdict != PluginVerdict::Kept)
        {
            FreeLibrary(module);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
} // namespace

extern "C" __declspec(dllexport) const HostReport* StandinHostReport()
{
    return &report;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        DisableThreadLibraryCalls(module);
        RunHost();
    }
    return TRUE;
}
