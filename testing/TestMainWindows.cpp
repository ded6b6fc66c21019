#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>

// The test programs' main under Windows, in place of GoogleTest's own.
//
// GoogleTest starts a thread of its own the first time a thread leaves a trace
// or fails, to tidy up after that thread. Wine 8 kills a process that ends
// while one of its threads is still starting, with SIGSEGV, after every test
// has passed: under load, now and then, the tidying thread is that one. So
// main waits, before it returns, until every thread of the process has
// started: Windows tells the program's TLS callback of a thread only once the
// thread's own set-up is done.

namespace
{

// Threads that have started and not yet ended, the main thread among them.
std::atomic<long> startedThreads{1};

void NTAPI CountThreads(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_ATTACH)
    {
        ++startedThreads;
    }
    else if (reason == DLL_THREAD_DETACH)
    {
        --startedThreads;
    }
}

// Between the C runtime's own bounds of the callback list, .CRT$XLA and .CRT$XLZ.
[[gnu::section(".CRT$XLB"), gnu::used]] PIMAGE_TLS_CALLBACK countThreads = CountThreads;

long ThreadsOfThisProcess()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
    {
        return 0;
    }
    long threads = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    {
        threads += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    CloseHandle(snapshot);
    return threads;
}

// Ample for a thread to start on a loaded machine; a thread that never starts
// (one created suspended) costs a run no more.
constexpr ULONGLONG longestWaitMilliseconds = 10000;

void WaitUntilEveryThreadHasStarted()
{
    const ULONGLONG deadline = GetTickCount64() + longestWaitMilliseconds;
    while (ThreadsOfThisProcess() > startedThreads.load() && GetTickCount64() < deadline)
    {
        Sleep(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    WaitUntilEveryThreadHasStarted();
    return status;
}
