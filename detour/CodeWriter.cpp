#include "detour/CodeWriter.h"

#include "detour/Relocator.h"

#include <array>
#include <cstring>

namespace
{

// A patch no longer than a page spans at most two pages, and they may have
// different protections, so each is changed and restored on its own.
constexpr std::size_t maxPages = 2;

struct PageSpan
{
    std::array<std::uint8_t*, maxPages> pages{};
    std::size_t count = 0;
    std::size_t pageSize = 0;
};

PageSpan PagesOf(std::uint8_t* address, std::size_t size, std::size_t pageSize)
{
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~(pageSize - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(address) + size - 1) & ~(pageSize - 1);
    PageSpan span;
    span.pageSize = pageSize;
    for (std::uintptr_t page = first; page <= last; page += pageSize)
    {
        span.pages[span.count++] = reinterpret_cast<std::uint8_t*>(page);
    }
    return span;
}

bool RestorePages(MemoryBackend& backend, const PageSpan& span, std::size_t count,
                  const std::array<SavedProtection, maxPages>& saved)
{
    bool restored = true;
    for (std::size_t i = 0; i < count; ++i)
    {
        restored = backend.Restore(span.pages[i], span.pageSize, saved[i]) && restored;
    }
    return restored;
}

bool UnprotectPages(MemoryBackend& backend, const PageSpan& span,
                    std::array<SavedProtection, maxPages>& saved)
{
    for (std::size_t i = 0; i < span.count; ++i)
    {
        if (!backend.Protect(span.pages[i], span.pageSize, PageAccess::ReadWriteExecute, &saved[i]))
        {
            RestorePages(backend, span, i, saved);
            return false;
        }
    }
    return true;
}

// Puts the original bytes back after a write that could not be completed. The
// pages end with the protections saved before the first write, not with
// whatever a failed restore left.
void Undo(MemoryBackend& backend, const PageSpan& span,
          const std::array<SavedProtection, maxPages>& saved, std::uint8_t* address,
          const std::uint8_t* original, std::size_t size)
{
    std::array<SavedProtection, maxPages> ignored{};
    if (!UnprotectPages(backend, span, ignored))
    {
        return;
    }
    std::memcpy(address, original, size);
    backend.FlushInstructionCache(address, size);
    RestorePages(backend, span, span.count, saved);
}

} // namespace

bool WriteCode(MemoryBackend& backend, std::uint8_t* address, const std::uint8_t* bytes,
               std::size_t size)
{
    const std::size_t pageSize = backend.PageSize();
    if (size == 0 || size > maxPatchedLength || pageSize < size)
    {
        return false;
    }
    std::array<std::uint8_t, maxPatchedLength> original{};
    std::memcpy(original.data(), address, size);

    const PageSpan span = PagesOf(address, size, pageSize);
    std::array<SavedProtection, maxPages> saved{};
    if (!UnprotectPages(backend, span, saved))
    {
        return false;
    }
    std::memcpy(address, bytes, size);
    const bool flushed = backend.FlushInstructionCache(address, size);
    const bool restored = RestorePages(backend, span, span.count, saved);
    if (flushed && restored)
    {
        return true;
    }
    Undo(backend, span, saved, address, original.data(), size);
    return false;
}
