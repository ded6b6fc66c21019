#include <windows.h>

// The DLL's own entry point, linked in place of the C runtime's start-up code:
// the module carries no runtime that would need initialising, no TLS and no
// constructors. It does no work when Windows attaches it, since everything
// starts in SKSEPlugin_Load; it wants no per-thread notifications, and detach
// has nothing to undo, since the hooks stay until the process ends.
extern "C" BOOL WINAPI DllEntry(HINSTANCE module, DWORD reason, LPVOID) noexcept
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}
