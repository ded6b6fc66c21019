#pragma once

#include "detour/MemoryBackend.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The system's backend, watched: it records every call, can fail any one of
// them, and notes whether a page it handed out as trampoline memory was ever
// asked to be writable and executable at once.
class InstrumentedBackend final : public MemoryBackend
{
  public:
    // Calls that can fail, numbered from 0 in the order they are made.
    std::size_t calls = 0;
    std::vector<std::string> calledKinds;
    std::optional<std::size_t> failingCall;
    std::vector<std::string> failedKinds;

    bool allocatedPageWasWritableAndExecutable = false;
    std::map<std::uintptr_t, PageAccess> allocatedPages; // base -> current access

    std::size_t PageSize() override { return system.PageSize(); }

    void* AllocatePage() override
    {
        if (Fails("AllocatePage"))
        {
            return nullptr;
        }
        void* page = system.AllocatePage();
        if (page != nullptr)
        {
            allocatedPages[Address(page)] = PageAccess::ReadWrite;
        }
        return page;
    }

    void FreePage(void* page) override
    {
        allocatedPages.erase(Address(page));
        system.FreePage(page);
    }

    bool Protect(void* address, std::size_t size, PageAccess access,
                 SavedProtection* previous) override
    {
        if (Fails("Protect"))
        {
            return false;
        }
        if (!system.Protect(address, size, access, previous))
        {
            return false;
        }
        ForEachAllocatedPage(address, size, [&](PageAccess& current) { current = access; });
        if (access == PageAccess::ReadWriteExecute)
        {
            ForEachAllocatedPage(
                address, size, [&](PageAccess&) { allocatedPageWasWritableAndExecutable = true; });
        }
        return true;
    }

    bool Restore(void* address, std::size_t size, SavedProtection previous) override
    {
        if (Fails("Restore"))
        {
            return false;
        }
        // Trampoline pages only move between the two protections the pool
        // names; a restore to some saved value would escape this check.
        ForEachAllocatedPage(address, size,
                             [&](PageAccess&) { allocatedPageWasWritableAndExecutable = true; });
        return system.Restore(address, size, previous);
    }

    bool FlushInstructionCache(const void* address, std::size_t size) override
    {
        if (Fails("FlushInstructionCache"))
        {
            return false;
        }
        return system.FlushInstructionCache(address, size);
    }

    bool IsReadable(const void* address, std::size_t size) override
    {
        if (Fails("IsReadable"))
        {
            return false;
        }
        return system.IsReadable(address, size);
    }

    bool IsExecutable(const void* address, std::size_t size) override
    {
        if (Fails("IsExecutable"))
        {
            return false;
        }
        return system.IsExecutable(address, size);
    }

  private:
    static std::uintptr_t Address(const void* pointer)
    {
        return reinterpret_cast<std::uintptr_t>(pointer);
    }

    bool Fails(const char* kind)
    {
        calledKinds.emplace_back(kind);
        const bool fails = failingCall == calls++;
        if (fails)
        {
            failedKinds.emplace_back(kind);
        }
        return fails;
    }

    template <class Action>
    void ForEachAllocatedPage(const void* address, std::size_t size, Action action)
    {
        const std::uintptr_t begin = Address(address);
        const std::uintptr_t end = begin + size;
        for (auto& [base, access] : allocatedPages)
        {
            if (base < end && begin < base + PageSize())
            {
                action(access);
            }
        }
    }

    MemoryBackend& system = SystemMemoryBackend();
};
