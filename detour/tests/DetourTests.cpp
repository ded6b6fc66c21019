/*
 * Checks what InstallDetour does to a target, its trampoline pool and the page protections, by
 * running hand-written machine code before and after the patch. Memory goes through a backend that
 * records calls and can fail them. After an install the target must give the replacement's result
 * and the trampoline the original one. The tests cover refusals, hooks chained on one target, and
 * an install whose memory calls fail one at a time.
 */
#include "detour/Detour.h"
#include "detour/tests/AddFunction.h"
#include "detour/tests/Calls.h"
#include "detour/tests/CodeBuffer.h"
#include "detour/tests/InstrumentedBackend.h"
#include "detour/tests/PatchedBytes.h"
#include "testing/TestMemory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

const PageState readExecute{true, false, true};

class DetourTest : public ::testing::Test
{
  protected:
    void TearDown() override { EXPECT_FALSE(backend.allocatedPageWasWritableAndExecutable); }

    // The backend comes first because the pool is built on it; destruction runs in reverse, so it
    // outlives the pool.
    InstrumentedBackend backend;
    TrampolinePool pool{backend};
};

struct Refusal
{
    const char* name;
    std::vector<std::uint8_t> code;
};

TEST_F(DetourTest, RefusalReturnsNullAndTouchesNothing)
{
    // The jump needs five bytes. The loop instruction has only a one-byte displacement, and its
    // destination, 2 + 16 = 18, lies outside the copy. The third case returns at byte 2 and goes
    // on with 0x55, which is not padding. The 0x66 prefix makes the fourth a 16-bit branch. In the
    // last, jz ends at 2 and goes 1 further, to 3, inside the mov at bytes 2 to 6.
    const Refusal refusals[] = {
        {"undecodable", {0x0F, 0x04, 0x90, 0x90, 0x90, 0xC3}},
        {"loop leaving the copy", {0xE2, 0x10, 0x90, 0x90, 0x90, 0xC3}},
        {"ret before 5 bytes, no padding", {0x31, 0xC0, 0xC3, 0x55, 0x8B, 0xEC}},
        {"rel16 branch", {0x66, 0xE9, 0x10, 0x00, 0x90, 0xC3}},
        {"branch into an overwritten instruction", {0x74, 0x01, 0xB8, 0, 0, 0, 0, 0xC3}},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        CodeBuffer buffer(refusal.code);
        const std::vector<std::uint8_t> before = buffer.Bytes();
        EXPECT_EQ(InstallDetour(buffer.Code(), reinterpret_cast<void*>(&CdeclReplacement), pool),
                  nullptr);
        EXPECT_EQ(buffer.Bytes(), before);
        EXPECT_EQ(QueryPage(buffer.Code()), readExecute);
    }
    // One IsReadable per case and nothing else: five refusals give five entries, and each is
    // decided before IsExecutable is asked.
    EXPECT_EQ(backend.calledKinds, std::vector<std::string>(std::size(refusals), "IsReadable"))
        << "a refusal is decided before any memory is changed";
    EXPECT_EQ(pool.PageCount(), 0u);
}

TEST_F(DetourTest, NullTargetOrReplacementIsRefused)
{
    CodeBuffer buffer(addFunction);
    const std::vector<std::uint8_t> before = buffer.Bytes();
    EXPECT_EQ(InstallDetour(nullptr, reinterpret_cast<void*>(&CdeclReplacement), pool), nullptr);
    EXPECT_EQ(InstallDetour(buffer.Code(), nullptr, pool), nullptr);
    EXPECT_EQ(buffer.Bytes(), before);
    EXPECT_EQ(pool.PageCount(), 0u);
}

// Data pages hold nothing that runs: a jump written there would only corrupt
// the data.
TEST_F(DetourTest, TargetOnAPageWithoutExecuteAccessIsRefused)
{
    const struct
    {
        const char* name;
        void (*protect)(void* pages, std::size_t count);
    } protections[] = {
        {"read-write", &MakeTestPagesReadWrite},
        {"read-only", &MakeTestPagesReadOnly},
    };
    for (const auto& protection : protections)
    {
        SCOPED_TRACE(protection.name);
        CodeBuffer buffer(addFunction);
        protection.protect(buffer.Code(), 1);
        const std::vector<std::uint8_t> before = buffer.Bytes();
        // The fixture's backend serves both rounds, so the first round's calls must not count in
        // the second.
        backend.calledKinds.clear();
        EXPECT_EQ(InstallDetour(buffer.Code(), reinterpret_cast<void*>(&CdeclReplacement), pool),
                  nullptr);
        EXPECT_EQ(buffer.Bytes(), before);
        // Both protections allow reading, so the readable check passes and the executable check is
        // what refuses, before any Protect or AllocatePage.
        EXPECT_EQ(backend.calledKinds, (std::vector<std::string>{"IsReadable", "IsExecutable"}));
        MakeTestPagesExecutable(buffer.Code(), 1);
    }
    EXPECT_EQ(pool.PageCount(), 0u);
}

// A second install of the same hook would find its own jump and relocate it
// into the trampoline, which would then lead straight back into the hook.
TEST_F(DetourTest, SecondDetourToTheSameReplacementIsRefused)
{
    CodeBuffer buffer(addFunction);
    void* replacement = reinterpret_cast<void*>(&CdeclReplacement);
    void* trampoline = InstallDetour(buffer.Code(), replacement, pool);
    ASSERT_NE(trampoline, nullptr);
    const std::vector<std::uint8_t> afterFirst = buffer.Bytes();

    EXPECT_EQ(InstallDetour(buffer.Code(), replacement, pool), nullptr);

    EXPECT_EQ(buffer.Bytes(), afterFirst);
    EXPECT_EQ(pool.SlotsInUse(), 1u);
    EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, 2, 3), 5);
    EXPECT_EQ(Invoke(buffer.Code(), Convention::Cdecl, 2, 3), ReplacementResult(2, 3));
}

// The hooks have the target's plain signature and no argument for state, so each finds its
// trampoline through a global, set from InstallDetour's result before the target is called.
CdeclFunction firstTrampoline = nullptr;
CdeclFunction secondTrampoline = nullptr;
std::string trace;

// Each hook adds its own amount, 1000 or 20000, so the sum tells which hooks ran, and the trace
// tells in what order.
int FirstHook(int a, int b)
{
    trace += "first ";
    return firstTrampoline(a, b) + 1000;
}

int SecondHook(int a, int b)
{
    trace += "second ";
    return secondTrampoline(a, b) + 20000;
}

TEST_F(DetourTest, SecondDetourChainsThroughTheFirstHooksJump)
{
    CodeBuffer buffer(addFunction);
    std::uint8_t* target = buffer.Code();
    firstTrampoline = reinterpret_cast<CdeclFunction>(
        InstallDetour(target, reinterpret_cast<void*>(&FirstHook), pool));
    ASSERT_NE(firstTrampoline, nullptr);
    const std::vector<std::uint8_t> afterFirst = buffer.Bytes();

    secondTrampoline = reinterpret_cast<CdeclFunction>(
        InstallDetour(target, reinterpret_cast<void*>(&SecondHook), pool));
    ASSERT_NE(secondTrampoline, nullptr);
    EXPECT_EQ(buffer.Bytes(),
              PatchedBytes(afterFirst, target, reinterpret_cast<void*>(&SecondHook)));

    trace.clear();
    // The call goes through SecondHook, its trampoline, FirstHook and the first trampoline to the
    // add: 2 + 3 = 5, plus 1000 is 1005, plus 20000 is 21005. Entering at a trampoline skips the
    // hooks before it.
    EXPECT_EQ(reinterpret_cast<CdeclFunction>(target)(2, 3), 21005);
    EXPECT_EQ(trace, "second first ");
    trace.clear();
    EXPECT_EQ(secondTrampoline(2, 3), 1005);
    EXPECT_EQ(trace, "first ");
    trace.clear();
    EXPECT_EQ(firstTrampoline(2, 3), 5);
    EXPECT_EQ(trace, "");
}

// The hooks of two other plug-ins: one that was there before this detour,
// reached through its push/ret, and one that patches the head after it.
int EarlierPushReturnHook(int a, int b)
{
    return a * 1000 + b;
}

int LaterHook(int a, int b)
{
    return a * 1000000 + b;
}

// The 6-byte jmp [abs] reads its destination from memory, so the patch holds the address of this
// cell, not of LaterHook.
void* laterHookCell = reinterpret_cast<void*>(&LaterHook);

// x86 stores immediates and addresses low byte first: 0x11223344 becomes 44 33 22 11.
std::vector<std::uint8_t> LittleEndian(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Another plug-in's push/ret over the add function's first three
// instructions. The trampoline jumps to that hook itself and runs nothing of
// the target, so a later 6-byte jmp [abs] over the head, which overwrites the
// ret this detour left in place, leaves the trampoline as it was.
TEST_F(DetourTest, PushReturnHeadIsChainedAndOutlivesALaterPatchOverIt)
{
    std::vector<std::uint8_t> code = {0x68};
    for (std::uint8_t byte :
         LittleEndian(AddressOf(reinterpret_cast<void*>(&EarlierPushReturnHook))))
    {
        code.push_back(byte);
    }
    // The push takes bytes 0 to 4 and this ret byte 5; behind them the add function goes on from
    // its own byte 6, the add.
    code.insert(code.end(), {0xC3, 0x03, 0x45, 0x0C, 0x5D, 0xC3});
    CodeBuffer buffer(code);
    std::uint8_t* target = buffer.Code();
    ASSERT_EQ(Invoke(target, Convention::Cdecl, 2, 3), 2003) << "the push/ret itself";
    const std::vector<std::uint8_t> before = buffer.Bytes();
    void* replacement = reinterpret_cast<void*>(&CdeclReplacement);

    void* trampoline = InstallDetour(target, replacement, pool);

    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(buffer.Bytes(), PatchedBytes(before, target, replacement));
    EXPECT_EQ(Invoke(target, Convention::Cdecl, 2, 3), ReplacementResult(2, 3));
    EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, 2, 3), 2003);

    std::vector<std::uint8_t> laterPatch = {0xFF, 0x25};
    for (std::uint8_t byte : LittleEndian(AddressOf(&laterHookCell)))
    {
        laterPatch.push_back(byte);
    }
    buffer.Overwrite(0, laterPatch);

    EXPECT_EQ(Invoke(target, Convention::Cdecl, 2, 3), 2000003);
    EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, 2, 3), 2003);
    EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, -4, 7), -3993);
}

TEST_F(DetourTest, PatchAcrossAPageBoundaryRestoresBothPages)
{
    // With the code three bytes before the page end the jump is split: its opcode and two
    // displacement bytes fall on the first page, the other two on the second.
    CodeBuffer buffer(addFunction, TestPageSize() - 3);
    std::uint8_t* target = buffer.Code();
    const std::vector<std::uint8_t> before = buffer.Bytes();
    void* replacement = reinterpret_cast<void*>(&CdeclReplacement);

    void* trampoline = InstallDetour(target, replacement, pool);

    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(buffer.Bytes(), PatchedBytes(before, target, replacement));
    EXPECT_EQ(QueryPage(target), readExecute);
    EXPECT_EQ(QueryPage(target + 3), readExecute);
    EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, 2, 3), 5);
    EXPECT_EQ(Invoke(target, Convention::Cdecl, 2, 3), ReplacementResult(2, 3));
}

// A fresh pool, and the add function to detour in it; the pool's page may
// already hold a trampoline, whose page the install then has to write to.
struct FailureRun
{
    explicit FailureRun(bool withEarlierTrampoline)
    {
        if (withEarlierTrampoline)
        {
            earlierTrampoline =
                InstallDetour(earlier.Code(), reinterpret_cast<void*>(&CdeclReplacement), pool);
        }
        // Calls are numbered from 0, so the count so far is the number of the first call Install
        // will make; the earlier install's calls are left out.
        firstCall = backend.calls;
    }

    void* Install()
    {
        return InstallDetour(target.Code(), reinterpret_cast<void*>(&CdeclReplacement), pool);
    }

    InstrumentedBackend backend;
    TrampolinePool pool{backend};
    CodeBuffer earlier{addFunction};
    CodeBuffer target{addFunction};
    void* earlierTrampoline = nullptr;
    std::size_t firstCall = 0;
};

TEST(DetourFailure, EachFailingMemoryCallLeavesTargetAndPoolAsTheyWere)
{
    for (const bool withEarlierTrampoline : {false, true})
    {
        SCOPED_TRACE(withEarlierTrampoline ? "page already holds a trampoline" : "empty pool");
        // A run without failures counts the calls an install makes; then each of them fails once,
        // in a fresh run. This relies on equal runs making the same calls in the same order.
        std::size_t callsPerInstall = 0;
        {
            FailureRun run(withEarlierTrampoline);
            ASSERT_TRUE(!withEarlierTrampoline || run.earlierTrampoline != nullptr);
            ASSERT_NE(run.Install(), nullptr);
            callsPerInstall = run.backend.calls - run.firstCall;
        }
        std::set<std::string> failedKinds;
        for (std::size_t failing = 0; failing < callsPerInstall; ++failing)
        {
            SCOPED_TRACE("failing call " + std::to_string(failing));
            FailureRun run(withEarlierTrampoline);
            const std::vector<std::uint8_t> before = run.target.Bytes();
            const std::size_t pages = run.pool.PageCount();
            const std::size_t slots = run.pool.SlotsInUse();
            // The counter passes this number once, so just one call fails and any calls that undo
            // the install still reach the system.
            run.backend.failingCall = run.firstCall + failing;

            EXPECT_EQ(run.Install(), nullptr);

            failedKinds.insert(run.backend.failedKinds.begin(), run.backend.failedKinds.end());
            EXPECT_EQ(run.target.Bytes(), before);
            EXPECT_EQ(QueryPage(run.target.Code()), readExecute);
            EXPECT_EQ(run.pool.PageCount(), pages);
            EXPECT_EQ(run.pool.SlotsInUse(), slots);
            // A page allocated by the failed install must have been freed, not just dropped from
            // the pool.
            EXPECT_EQ(run.backend.allocatedPages.size(), pages);
            EXPECT_FALSE(run.backend.allocatedPageWasWritableAndExecutable);
            if (run.earlierTrampoline != nullptr)
            {
                EXPECT_EQ(Invoke(run.earlierTrampoline, Convention::Cdecl, 2, 3), 5);
            }

            // With the failure lifted, the same target and pool must take the detour, which shows
            // that nothing half-done was left in the way.
            run.backend.failingCall.reset();
            void* trampoline = run.Install();
            ASSERT_NE(trampoline, nullptr);
            EXPECT_EQ(Invoke(trampoline, Convention::Cdecl, 2, 3), 5);
            EXPECT_EQ(Invoke(run.target.Code(), Convention::Cdecl, 2, 3), ReplacementResult(2, 3));
        }
        // Guards the loop itself: if an install stopped making one of these calls, its failure
        // would otherwise go untested unnoticed.
        std::set<std::string> everyKind = {"IsReadable", "IsExecutable", "Protect", "Restore",
                                           "FlushInstructionCache"};
        if (!withEarlierTrampoline)
        {
            // The earlier trampoline's page has room for another, so only the empty pool has to
            // allocate.
            everyKind.insert("AllocatePage");
        }
        EXPECT_EQ(failedKinds, everyKind);
    }
}

} // namespace
