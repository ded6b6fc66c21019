/*
 * Checks how the pool hands out, writes and takes back trampoline slots, and that detours still
 * work once their trampolines spill onto a second page. Every test runs on a fresh pool over its
 * own instrumented backend, so counts start from zero. The pool's own figures are held against the
 * pages the backend recorded and the protection the system reports. A slot has to be acquired,
 * then written, and only then called, because a new page is not executable.
 */
#include "detour/Detour.h"
#include "detour/TrampolinePool.h"
#include "detour/tests/Calls.h"
#include "detour/tests/CodeBuffer.h"
#include "detour/tests/InstrumentedBackend.h"
#include "testing/TestMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace
{

class TrampolinePoolTest : public ::testing::Test
{
  protected:
    void TearDown() override { EXPECT_FALSE(backend.allocatedPageWasWritableAndExecutable); }

    std::size_t SlotsPerPage() const
    {
        return std::min<std::size_t>(TestPageSize() / TrampolinePool::slotSize, 64);
    }

    // Declared before the pool so that it is constructed first and destroyed last.
    InstrumentedBackend backend;
    TrampolinePool pool{backend};
};

// mov eax, value; ret
std::vector<std::uint8_t> ReturnConstant(std::uint8_t value)
{
    // The value is the low byte of a little-endian imm32, so 17 gives B8 11 00 00 00 C3.
    return {0xB8, value, 0x00, 0x00, 0x00, 0xC3};
}

int CallSlot(const std::uint8_t* slot)
{
    return reinterpret_cast<int (*)()>(slot)();
}

TEST_F(TrampolinePoolTest, WritingASlotKeepsTheOthersOnItsPageRunning)
{
    std::uint8_t* first = pool.Acquire();
    std::uint8_t* second = pool.Acquire();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(QueryPage(first), (PageState{true, true, false}))
        << "a new page starts writable only";
    const std::vector<std::uint8_t> firstCode = ReturnConstant(17);
    const std::vector<std::uint8_t> secondCode = ReturnConstant(29);

    ASSERT_TRUE(pool.Write(first, firstCode.data(), firstCode.size()));
    EXPECT_EQ(QueryPage(first), (PageState{true, false, true}));
    EXPECT_EQ(CallSlot(first), 17);
    // The page is already executable and not writable here, so this write has to change its
    // protection and restore it without disturbing the first slot.
    ASSERT_TRUE(pool.Write(second, secondCode.data(), secondCode.size()));

    EXPECT_EQ(QueryPage(first), (PageState{true, false, true}));
    EXPECT_EQ(CallSlot(first), 17);
    EXPECT_EQ(CallSlot(second), 29);
    EXPECT_EQ(pool.PageCount(), 1u);
}

TEST_F(TrampolinePoolTest, AFullPageIsFollowedByAnotherAndAnEmptyOneIsGivenBack)
{
    std::set<std::uint8_t*> slots;
    for (std::size_t i = 0; i < SlotsPerPage(); ++i)
    {
        slots.insert(pool.Acquire());
    }
    EXPECT_EQ(slots.size(), SlotsPerPage());
    EXPECT_EQ(slots.count(nullptr), 0u);
    // The set is ordered by address, so this is the distance from the lowest slot to the highest:
    // no wider than one page's slots laid end to end.
    EXPECT_EQ(*slots.rbegin() - *slots.begin(),
              std::ptrdiff_t((SlotsPerPage() - 1) * TrampolinePool::slotSize));
    EXPECT_EQ(pool.PageCount(), 1u);

    std::uint8_t* onNextPage = pool.Acquire();
    ASSERT_NE(onNextPage, nullptr);
    EXPECT_EQ(pool.PageCount(), 2u);
    EXPECT_EQ(slots.count(onNextPage), 0u);

    pool.Release(onNextPage);
    EXPECT_EQ(pool.PageCount(), 1u);
    EXPECT_EQ(backend.allocatedPages.size(), 1u);
    // The other slots of this page are still in use, so the page stays, and the freed slot is the
    // only one the next Acquire can find without a new page.
    pool.Release(*slots.begin());
    EXPECT_EQ(pool.PageCount(), 1u);
    EXPECT_EQ(pool.SlotsInUse(), SlotsPerPage() - 1);
    EXPECT_EQ(pool.Acquire(), *slots.begin()) << "a released slot is used again";
}

// The page list has a fixed capacity; beyond it no further page is taken.
TEST_F(TrampolinePoolTest, EveryPageFullGivesNullWithoutTakingAnother)
{
    const std::size_t capacity = TrampolinePool::maxPages * SlotsPerPage();
    for (std::size_t i = 0; i < capacity; ++i)
    {
        ASSERT_NE(pool.Acquire(), nullptr) << i;
    }
    EXPECT_EQ(pool.PageCount(), TrampolinePool::maxPages);
    EXPECT_EQ(pool.Acquire(), nullptr);
    EXPECT_EQ(backend.allocatedPages.size(), TrampolinePool::maxPages);
    EXPECT_EQ(pool.SlotsInUse(), capacity);
}

TEST_F(TrampolinePoolTest, DetoursBeyondOnePageAllRun)
{
    // cdecl int Add(int a, int b), with a hot-patch start
    const std::vector<std::uint8_t> add = {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45,
                                           0x08, 0x03, 0x45, 0x0C, 0x5D, 0xC3};
    std::vector<std::unique_ptr<CodeBuffer>> targets;
    std::vector<void*> trampolines;
    // The bound is inclusive: one detour more than a page has slots, which forces the second page.
    for (std::size_t i = 0; i <= SlotsPerPage(); ++i)
    {
        // Held by pointer so that a growing vector does not move the CodeBuffer objects whose code
        // is already patched.
        targets.push_back(std::make_unique<CodeBuffer>(add));
        trampolines.push_back(InstallDetour(targets.back()->Code(),
                                            reinterpret_cast<void*>(&CdeclReplacement), pool));
        ASSERT_NE(trampolines.back(), nullptr) << i;
    }
    EXPECT_EQ(pool.PageCount(), 2u);
    EXPECT_EQ(pool.SlotsInUse(), SlotsPerPage() + 1);
    for (std::size_t i = 0; i < trampolines.size(); ++i)
    {
        // The trampoline still adds, so i = 2 gives 5, while the patched target gives the
        // replacement's result.
        EXPECT_EQ(Invoke(trampolines[i], Convention::Cdecl, int(i), 3), int(i) + 3);
        EXPECT_EQ(Invoke(targets[i]->Code(), Convention::Cdecl, int(i), 3),
                  ReplacementResult(int(i), 3));
    }
}

} // namespace
