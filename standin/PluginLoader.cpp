/*
 * Brings the host DLL into the running program and hands back the report it exports, with a lookup
 * by plug-in name and two path helpers beside it. StartHost must come first, since FindPlugin
 * searches the report it yields. Failures come back as text in the problem field, with the report
 * left null.
 */
#include "standin/PluginLoader.h"

#include <windows.h>

#include <cstring>
#include <string>

HostRun StartHost(const std::filesystem::path& hostDll)
{
    HostRun run;
    HMODULE host = LoadLibraryW(hostDll.wstring().c_str());
    if (host == nullptr)
    {
        run.problem = "cannot load the host " + hostDll.string() + " (error " +
                      std::to_string(GetLastError()) + ")";
        return run;
    }
    const auto reportOf = reinterpret_cast<HostReportExport>(
        reinterpret_cast<void*>(GetProcAddress(host, hostReportExport)));
    if (reportOf == nullptr)
    {
        run.problem = hostDll.string() + " does not export " + hostReportExport;
        return run;
    }
    run.report = reportOf();
    // The report lies in the DLL's static storage, and the module isn't freed here, so the pointer
    // holds while the DLL stays mapped.
    return run;
}

const PluginRecord* FindPlugin(const HostReport& report, const char* name)
{
    for (std::uint32_t i = 0; i < report.pluginCount; ++i)
    {
        // The match is exact and case-sensitive; the first of two equal names wins.
        if (std::strcmp(report.plugins[i].name, name) == 0)
        {
            return &report.plugins[i];
        }
    }
    return nullptr;
}

std::filesystem::path ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path();
}

// Windows wants backslashes in a path it is to search; paths here are
// written with forward ones.
std::string FullPath(const std::string& path)
{
    std::string windowsPath(path);
    for (char& c : windowsPath)
    {
        if (c == '/')
        {
            c = '\\';
        }
    }
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(windowsPath.c_str(), MAX_PATH, full, nullptr);
    // A buffer that is too small yields the needed size, hence the upper check.
    return length == 0 || length >= MAX_PATH ? windowsPath : std::string(full, length);
}
