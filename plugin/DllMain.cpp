#include <windows.h>

// The module does no work of its own when Windows attaches it: everything
// starts in SKSEPlugin_Load. It wants no per-thread notifications, and detach
// has nothing to undo, since the hooks stay until the process ends.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) noexcept
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}
