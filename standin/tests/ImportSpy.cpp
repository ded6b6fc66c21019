/*
 * Points import table slots of a loaded 32-bit module at recorders for three kernel32 functions.
 * Each recorder adds an entry to one shared list and then forwards the call to the real function,
 * whose address was saved when the slot was changed. SpyOnMemoryServices must therefore run before
 * the module makes the calls a test wants to see; the list is read afterwards. Calls from other
 * modules go through their own slots and aren't recorded.
 */
#include "standin/tests/ImportSpy.h"

#include "plugin/HookTargets.h"
#include "standin/GameImage.h"

#include <windows.h>

#include <cstring>

namespace
{
// Entries stay in call order for the life of the process, and nothing clears them.
std::vector<MemoryServiceCall> calls;

using VirtualProtectFunction = BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD, PDWORD);
using WriteProcessMemoryFunction = BOOL(WINAPI*)(HANDLE, LPVOID, LPCVOID, SIZE_T, SIZE_T*);
using FlushInstructionCacheFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, SIZE_T);

VirtualProtectFunction realVirtualProtect = nullptr;
WriteProcessMemoryFunction realWriteProcessMemory = nullptr;
FlushInstructionCacheFunction realFlushInstructionCache = nullptr;

void Record(const char* service, const void* address, SIZE_T length)
{
    // The recorders call this before they forward, so the two first bytes show the game's methods
    // as they were before the requested change.
    calls.push_back(MemoryServiceCall{
        service, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)),
        static_cast<std::uint32_t>(length),
        GameImage::ObjectAt<std::uint8_t>(HookTargets::physicsMethodAddress),
        GameImage::ObjectAt<std::uint8_t>(HookTargets::stateMethodAddress)});
}

BOOL WINAPI SpyVirtualProtect(LPVOID address, SIZE_T length, DWORD protection, PDWORD old)
{
    Record("VirtualProtect", address, length);
    return realVirtualProtect(address, length, protection, old);
}

BOOL WINAPI SpyWriteProcessMemory(HANDLE process, LPVOID address, LPCVOID data, SIZE_T length,
                                  SIZE_T* written)
{
    Record("WriteProcessMemory", address, length);
    return realWriteProcessMemory(process, address, data, length, written);
}

BOOL WINAPI SpyFlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T length)
{
    Record("FlushInstructionCache", address, length);
    return realFlushInstructionCache(process, address, length);
}

// Swaps one import address table slot, keeping what was there.
template <class Function> bool Redirect(DWORD* slot, Function spy, Function& real)
{
    DWORD old = 0;
    // The import table is commonly read-only once a module is loaded, so the slot has to be made
    // writable first.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
    {
        return false;
    }
    // The real function is saved before the slot changes, so no recorder runs without one.
    // Redirect a slot only once: a second time, the recorder would be saved as the real function
    // and call itself.
    real = reinterpret_cast<Function>(*slot);
    *slot = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(spy));
    // VirtualProtect fails without a place for the old protection, so the variable is passed
    // again.
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}
} // namespace

int SpyOnMemoryServices(void* module)
{
    auto* base = static_cast<std::uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int redirected = 0;
    // The list ends at a descriptor without a name. A module without imports has address 0 here,
    // which is tested before any descriptor is read.
    for (auto* descriptor =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress != 0 && descriptor->Name != 0; ++descriptor)
    {
        // The case of a DLL name in an import table varies, so it is ignored.
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), "kernel32.dll") != 0)
        {
            continue;
        }
        // After loading, the slots hold addresses instead of names. The names remain in the
        // parallel table at OriginalFirstThunk, and both are walked in step.
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + descriptor->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->FirstThunk);
        for (; descriptor->OriginalFirstThunk != 0 && names->u1.AddressOfData != 0;
             ++names, ++slots)
        {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
            {
                continue;
            }
            const char* name = reinterpret_cast<const char*>(
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)
                    ->Name);
            DWORD* slot = &slots->u1.Function;
            if (std::strcmp(name, "VirtualProtect") == 0)
            {
                redirected += Redirect(slot, &SpyVirtualProtect, realVirtualProtect);
            }
            else if (std::strcmp(name, "WriteProcessMemory") == 0)
            {
                redirected += Redirect(slot, &SpyWriteProcessMemory, realWriteProcessMemory);
            }
            else if (std::strcmp(name, "FlushInstructionCache") == 0)
            {
                redirected += Redirect(slot, &SpyFlushInstructionCache, realFlushInstructionCache);
            }
        }
    }
    return redirected;
}

const std::vector<MemoryServiceCall>& MemoryServiceCalls()
{
    return calls;
}

int FirstCallTouching(std::uint32_t address, std::uint32_t length)
{
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        // The sums are done in 64 bits so that a range at the top of the address space doesn't
        // wrap. A call at 0x1000 with length 5 meets address 0x1004 but not 0x1005.
        const std::uint64_t begin = calls[i].address;
        const std::uint64_t end = begin + calls[i].length;
        if (begin < std::uint64_t{address} + length && address < end)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}
