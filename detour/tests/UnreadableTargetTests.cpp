#include "detour/Detour.h"
#include "detour/Relocator.h"
#include "detour/tests/AddFunction.h"
#include "detour/tests/Calls.h"
#include "detour/tests/CodeBuffer.h"
#include "detour/tests/InstrumentedBackend.h"
#include "detour/tests/PatchedBytes.h"
#include "testing/TestMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One detour attempt in a pool of its own, so that what it took from the
// backend can be told apart from every other attempt's.
struct Attempt
{
    void* Install(void* target)
    {
        return InstallDetour(target, reinterpret_cast<void*>(&CdeclReplacement), pool);
    }

    // Null, and nothing done but asking whether the target can be read: no
    // page taken, no protection changed.
    void ExpectRefusedOnAsking(void* result) const
    {
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(backend.calledKinds, std::vector<std::string>{"IsReadable"});
        EXPECT_EQ(pool.PageCount(), 0u);
    }

    InstrumentedBackend backend;
    TrampolinePool pool{backend};
};

TEST(UnreadableTarget, TargetThatCannotBeReadIsRefusedWithoutATouch)
{
    for (const UnreadablePages& way : WaysToMakePagesUnreadable())
    {
        SCOPED_TRACE(way.name);
        CodeBuffer buffer(std::vector<std::uint8_t>{});
        way.apply(buffer.Code(), 2);
        Attempt attempt;
        attempt.ExpectRefusedOnAsking(attempt.Install(buffer.Code()));
    }
    // Neither system ever maps the first page of the address space.
    Attempt attempt;
    attempt.ExpectRefusedOnAsking(attempt.Install(reinterpret_cast<void*>(0xA60)));
}

// Code placed to end exactly at the end of a readable page, which is followed
// by a page that cannot be read.
struct AtPageEnd
{
    const char* name;
    std::vector<std::uint8_t> code;
    bool installs;
};

// The most the planner can read: instructions up to the patch's last byte
// (offset 4), the last of them as long as an instruction can be.
const std::vector<std::uint8_t> longestReach = {
    0x55,                               // push ebp
    0x8B, 0xEC,                         // mov ebp, esp
    0x51,                               // push ecx
    0x3E, 0x3E, 0x3E, 0x3E,             // ds ds ds ds
    0xC7, 0x84, 0x24, 0x00, 0x00, 0x00, // mov dword [esp+0],
    0x00, 0x78, 0x56, 0x34, 0x12,       //     0x12345678
};

const AtPageEnd atPageEnd[] = {
    // The planner has to decode on into the next page to cover 5 bytes.
    {"3-byte instruction", {0x83, 0xEC, 0x08}, false},
    // The planner would read no further than these 5 bytes, but the check
    // is made for the most it may read, before any byte has been seen.
    {"5-byte instruction", {0xB8, 0x01, 0x00, 0x00, 0x00}, false},
    {"longest reach, one byte short", {longestReach.begin(), longestReach.end() - 1}, false},
    {"longest reach", longestReach, true},
};

TEST(UnreadableTarget, ReachIntoAnUnreadablePageIsRefusedUnlessItFitsBefore)
{
    ASSERT_EQ(longestReach.size(), maxPatchedLength);
    for (const UnreadablePages& way : WaysToMakePagesUnreadable())
    {
        for (const AtPageEnd& placement : atPageEnd)
        {
            SCOPED_TRACE(std::string(way.name) + ", " + placement.name);
            const std::size_t size = placement.code.size();
            CodeBuffer buffer(placement.code, TestPageSize() - size);
            std::uint8_t* target = buffer.Code();
            way.apply(target + size, 1);
            Attempt attempt;

            void* trampoline = attempt.Install(target);

            if (placement.installs)
            {
                EXPECT_NE(trampoline, nullptr);
                EXPECT_EQ(buffer.Bytes(size),
                          PatchedBytes(placement.code, target,
                                       reinterpret_cast<void*>(&CdeclReplacement)));
            }
            else
            {
                attempt.ExpectRefusedOnAsking(trampoline);
                EXPECT_EQ(buffer.Bytes(size), placement.code);
            }
        }
    }
}

// The bytes read run over two pages with different protections, both
// readable: the patch goes in and each page keeps its own protection.
TEST(UnreadableTarget, ReadableBytesOverPagesOfDifferentProtectionsAreDetoured)
{
    constexpr std::size_t onFirstPage = 3;
    CodeBuffer buffer(addFunction, TestPageSize() - onFirstPage);
    std::uint8_t* target = buffer.Code();
    MakeTestPagesReadOnly(target + onFirstPage, 1);
    const std::vector<std::uint8_t> before = buffer.Bytes();
    void* replacement = reinterpret_cast<void*>(&CdeclReplacement);
    Attempt attempt;

    void* trampoline = attempt.Install(target);

    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(buffer.Bytes(), PatchedBytes(before, target, replacement));
    EXPECT_EQ(QueryPage(target), (PageState{true, false, true}));
    EXPECT_EQ(QueryPage(target + onFirstPage), (PageState{true, false, false}));
    MakeTestPagesExecutable(target + onFirstPage, 1);
    EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, 2, 3), 5);
    EXPECT_EQ(Invoke(target, Convention::Cdecl, 2, 3), ReplacementResult(2, 3));
}

} // namespace
