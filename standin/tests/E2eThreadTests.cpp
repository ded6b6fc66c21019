// The real plug-in asks for no per-thread notifications, and gets none: it
// has no TLS directory (whose callbacks would run on every thread), and
// threads started after the load never enter its entry point. Its entry
// point is watched by detouring it with the project's own detour facility.
#include "detour/Detour.h"
#include "standin/tests/PluginSession.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

EntryPoint pluginEntry = nullptr;
std::atomic<int> threadAttaches{0};
std::atomic<int> threadDetaches{0};

BOOL WINAPI CountingEntry(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_THREAD_ATTACH)
    {
        ++threadAttaches;
    }
    if (reason == DLL_THREAD_DETACH)
    {
        ++threadDetaches;
    }
    return pluginEntry(module, reason, reserved);
}

const IMAGE_NT_HEADERS32& Headers(void* module)
{
    auto* base = static_cast<std::uint8_t*>(module);
    return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

TEST(ThreadNotifications, NoneReachThePlugInAfterItsLoad)
{
    const PluginSession session = StartPluginSession(GameBuild::Standard, nullptr);
    ASSERT_EQ(session.problem, "");
    ASSERT_NE(session.module, nullptr) << session.report->log;
    void* module = session.module;
    const IMAGE_NT_HEADERS32& headers = Headers(module);

    const IMAGE_DATA_DIRECTORY& tls =
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
    EXPECT_EQ(tls.VirtualAddress, 0u);
    EXPECT_EQ(tls.Size, 0u);

    void* entry = static_cast<std::uint8_t*>(module) + headers.OptionalHeader.AddressOfEntryPoint;
    pluginEntry =
        reinterpret_cast<EntryPoint>(InstallDetour(entry, reinterpret_cast<void*>(&CountingEntry)));
    ASSERT_NE(pluginEntry, nullptr) << "cannot watch the DLL's entry point";

    constexpr int threadCount = 5;
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
    {
        threads.emplace_back([] { Sleep(1); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(threadAttaches.load(), 0) << "of " << threadCount << " threads";
    EXPECT_EQ(threadDetaches.load(), 0) << "of " << threadCount << " threads";

    EXPECT_TRUE(DisableThreadLibraryCalls(static_cast<HMODULE>(module)))
        << "error " << GetLastError();
}
} // namespace
