#include "plugin/ProcessMark.h"

#include "plugin/ProcessMarkName.h"

#include <windows.h>

// The mark is a local atom: the process's own table, which no other process
// can see or fill first, that nothing on disk keeps, that goes with the
// process and that needs no handle kept open.

namespace
{
// Constant-initialised: the DLL runs no constructors. The host calls the
// entry points from one thread.
constinit bool holdsMark = false;
} // namespace

bool ThisCopyHoldsTheMark() noexcept
{
    return holdsMark;
}

bool AnotherCopyHoldsTheMark() noexcept
{
    return !holdsMark && FindAtomW(processMarkName) != 0;
}

bool TakeTheMark() noexcept
{
    // AddAtomW would also answer for an atom that is already there.
    if (holdsMark || FindAtomW(processMarkName) != 0)
    {
        return false;
    }
    holdsMark = AddAtomW(processMarkName) != 0;
    return holdsMark;
}

bool PinThisModule() noexcept
{
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&PinThisModule), &module) != FALSE;
}
