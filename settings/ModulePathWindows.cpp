#include "settings/ModulePath.h"

#include <windows.h>

std::size_t ModulePathOf(const void* address, wchar_t* into, std::size_t capacity) noexcept
{
    // The module holds the code that asks, so it stays loaded while it is
    // asked about: no reference to take or give back.
    HMODULE module = nullptr;
    if (capacity == 0 || GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                            static_cast<LPCWSTR>(address), &module) == FALSE)
    {
        return 0;
    }
    // A path cut short fills the whole buffer: with its NUL from Vista on,
    // without one on XP.
    const DWORD size = static_cast<DWORD>(capacity);
    const DWORD length = GetModuleFileNameW(module, into, size);
    return length == 0 || length >= size ? 0 : length;
}
