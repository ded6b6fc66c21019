/*
 * Hands out 64-byte executable slots for trampolines, cut from pages that a MemoryBackend
 * supplies. A slot is reserved with Acquire, filled by Write, and given back through Release,
 * which finds the owning page again from the address alone. The first pageCount entries of pages
 * are the live ones, and each records its used slots as bits and whether it is currently
 * executable. The destructor frees the pages with any trampolines still in them, so none may run
 * after that.
 */
#include "detour/TrampolinePool.h"

#include "detour/CodeBytes.h"
#include "detour/Relocator.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(maxTrampolineLength <= TrampolinePool::slotSize);
// A loop kept inside a trampoline still reaches its destination with rel8.
static_assert(TrampolinePool::slotSize <= 128);

namespace
{

constexpr std::size_t maxSlotsPerPage = 64; // bits in Page::usedSlots

std::uint64_t Bit(std::size_t index)
{
    return std::uint64_t{1} << index;
}

} // namespace

// A 4096-byte page gives 64 slots; a larger one is still cut into 64, because usedSlots has no
// more bits. The backend must outlive the pool, whose destructor calls it.
TrampolinePool::TrampolinePool(MemoryBackend& backend) noexcept
    : backend(backend), pageSize(backend.PageSize()),
      slotsPerPage(std::min(pageSize / slotSize, maxSlotsPerPage))
{
}

TrampolinePool::~TrampolinePool()
{
    for (std::size_t i = 0; i < pageCount; ++i)
    {
        backend.FreePage(pages[i].base);
    }
}

std::size_t TrampolinePool::SlotsInUse() const noexcept
{
    std::size_t used = 0;
    for (std::size_t i = 0; i < pageCount; ++i)
    {
        used += static_cast<std::size_t>(std::popcount(pages[i].usedSlots));
    }
    return used;
}

std::uint8_t* TrampolinePool::Acquire() noexcept
{
    Page* page = PageWithFreeSlot();
    if (page == nullptr)
    {
        page = AddPage();
    }
    if (page == nullptr)
    {
        return nullptr;
    }
    // The lowest clear bit is the first free slot: usedSlots 0b1011 gives index 2, at base + 128.
    const auto index = static_cast<std::size_t>(std::countr_one(page->usedSlots));
    page->usedSlots |= Bit(index);
    return page->base + index * slotSize;
}

// Failure leaves the slot's bit set, so it stays reserved until Release.
bool TrampolinePool::Write(std::uint8_t* slot, const std::uint8_t* code, std::size_t size) noexcept
{
    Page* page = FindPage(slot);
    if (page == nullptr || size > slotSize)
    {
        return false;
    }
    if (page->executable)
    {
        if (!backend.Protect(page->base, pageSize, PageAccess::ReadWrite, nullptr))
        {
            return false;
        }
        page->executable = false;
    }
    std::memcpy(slot, code, size);
    std::memset(slot + size, int3Filler, slotSize - size);
    if (!MakeExecutable(*page))
    {
        // This trampoline is given up, but the page's earlier ones must run
        // again: one more attempt.
        static_cast<void>(MakeExecutable(*page));
        return false;
    }
    return backend.FlushInstructionCache(slot, slotSize);
}

void TrampolinePool::Release(std::uint8_t* slot) noexcept
{
    Page* page = FindPage(slot);
    if (page == nullptr)
    {
        return;
    }
    page->usedSlots &= ~Bit(static_cast<std::size_t>(slot - page->base) / slotSize);
    if (page->usedSlots != 0)
    {
        return;
    }
    backend.FreePage(page->base);
    // Closes the gap so that live entries stay contiguous. Only the records move, not the
    // trampolines, but Page pointers obtained earlier no longer match their pages.
    std::copy(page + 1, pages.data() + pageCount, page);
    --pageCount;
}

TrampolinePool::Page* TrampolinePool::FindPage(const std::uint8_t* slot) noexcept
{
    for (std::size_t i = 0; i < pageCount; ++i)
    {
        if (slot >= pages[i].base && slot < pages[i].base + slotsPerPage * slotSize)
        {
            return &pages[i];
        }
    }
    return nullptr;
}

TrampolinePool::Page* TrampolinePool::PageWithFreeSlot() noexcept
{
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; 32 slots give
    // 0xFFFFFFFF.
    const std::uint64_t full =
        slotsPerPage == maxSlotsPerPage ? ~std::uint64_t{0} : Bit(slotsPerPage) - 1;
    for (std::size_t i = 0; i < pageCount; ++i)
    {
        if (pages[i].usedSlots != full)
        {
            return &pages[i];
        }
    }
    return nullptr;
}

TrampolinePool::Page* TrampolinePool::AddPage() noexcept
{
    // Room in the list first, so that a page once allocated cannot be lost.
    if (slotsPerPage == 0 || pageCount == maxPages)
    {
        return nullptr;
    }
    auto* base = static_cast<std::uint8_t*>(backend.AllocatePage());
    if (base == nullptr)
    {
        return nullptr;
    }
    std::memset(base, int3Filler, pageSize);
    // A new page is still writable, so its first Write skips the switch to ReadWrite.
    pages[pageCount] = Page{base, 0, false};
    return &pages[pageCount++];
}

bool TrampolinePool::MakeExecutable(Page& page) noexcept
{
    if (!backend.Protect(page.base, pageSize, PageAccess::ReadExecute, nullptr))
    {
        return false;
    }
    page.executable = true;
    return true;
}
