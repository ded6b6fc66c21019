#pragma once

#include <cstddef>
#include <cstdint>

// The operating-system memory services the detour facility needs, behind one
// small interface so that the facility's code is the same on Windows and on
// POSIX, and so that tests can watch or fail every call.

// Protections the facility asks for. Trampoline pages only ever switch between
// ReadWrite and ReadExecute; ReadWriteExecute is for the target's own code,
// which may be running on the very page being patched.
enum class PageAccess
{
    ReadWrite,
    ReadExecute,
    ReadWriteExecute,
};

// The operating system's own protection value of a page, kept only so that it
// can be put back exactly as it was.
struct SavedProtection
{
    std::uint32_t native = 0;
};

// The facility never owns or deletes a backend, so the destructor is neither
// virtual nor public: the system backends are then trivially destructible and
// live in constant-initialised storage, with no destructor registered at exit.
class MemoryBackend
{
  public:
    virtual std::size_t PageSize() = 0;

    // One page, page-aligned, readable and writable but not executable; null
    // when none can be had.
    virtual void* AllocatePage() = 0;
    virtual void FreePage(void* page) = 0;

    // Changes the protection of whole pages. When previous is not null it
    // receives the protection the first page had before the call.
    virtual bool Protect(void* address, std::size_t size, PageAccess access,
                         SavedProtection* previous) = 0;
    virtual bool Restore(void* address, std::size_t size, SavedProtection previous) = 0;

    virtual bool FlushInstructionCache(const void* address, std::size_t size) = 0;

    // True when every byte from address to address + size can be read now:
    // committed, with a protection that allows reading and not a guard page.
    // A target's code is read before anything else is known about it, and an
    // address this process does not map must make the detour fail, not fault.
    virtual bool IsReadable(const void* address, std::size_t size) = 0;

    // True when every byte from address to address + size is committed with a
    // protection that allows executing it and is not a guard page. Patching a
    // jump into data that nothing runs would only corrupt the data.
    virtual bool IsExecutable(const void* address, std::size_t size) = 0;

  protected:
    ~MemoryBackend() = default;
};

// The backend of the platform this was built for; the build picks its source
// file (MemoryBackendWindows.cpp or MemoryBackendPosix.cpp).
MemoryBackend& SystemMemoryBackend();
