#pragma once

#include "detour/MemoryBackend.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Executable memory for trampolines: whole pages from the backend, carved into
// fixed-size slots. A page is never writable and executable at once: it is
// made read-write while a slot is written and read-execute again straight
// after, so the page's other trampolines cannot run during that window.
// Installation happens on one thread at start-up, before any hooked code runs;
// the pool is not thread-safe. The list of pages has a fixed capacity, so the
// pool allocates nothing but the pages themselves.
class TrampolinePool
{
  public:
    // Large enough for the longest trampoline (see maxTrampolineLength).
    static constexpr std::size_t slotSize = 64;
    // Far more trampolines than any plug-in installs (each page holds up to
    // 64); Acquire gives null once every page is full.
    static constexpr std::size_t maxPages = 32;

    explicit TrampolinePool(MemoryBackend& backend) noexcept;
    ~TrampolinePool();
    TrampolinePool(const TrampolinePool&) = delete;
    TrampolinePool& operator=(const TrampolinePool&) = delete;

    // A free slot, taking a new page when every page is full; null when no
    // page can be had.
    std::uint8_t* Acquire() noexcept;

    // Copies code into an acquired slot and leaves its page executable.
    bool Write(std::uint8_t* slot, const std::uint8_t* code, std::size_t size) noexcept;

    // Gives back a slot that never became a trampoline; a page left empty is
    // returned to the backend.
    void Release(std::uint8_t* slot) noexcept;

    MemoryBackend& Backend() const noexcept { return backend; }
    std::size_t PageCount() const noexcept { return pageCount; }
    std::size_t SlotsInUse() const noexcept;

  private:
    struct Page
    {
        std::uint8_t* base = nullptr;
        std::uint64_t usedSlots = 0; // one bit per slot
        bool executable = false;
    };

    Page* FindPage(const std::uint8_t* slot) noexcept;
    Page* PageWithFreeSlot() noexcept;
    Page* AddPage() noexcept;
    bool MakeExecutable(Page& page) noexcept;

    MemoryBackend& backend;
    std::size_t pageSize;
    std::size_t slotsPerPage;
    std::array<Page, maxPages> pages{};
    std::size_t pageCount = 0;
};
