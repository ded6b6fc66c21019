#include "detour/Detour.h"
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

struct Call
{
    int a;
    int b;
    int expected;
};

// A hand-written function whose first instructions the detour must move.
struct Prologue
{
    std::string name;
    std::vector<std::uint8_t> code;
    Convention convention;
    std::vector<Call> calls;
};

void PrintTo(const Prologue& prologue, std::ostream* out)
{
    *out << prologue.name;
}

const Prologue prologues[] = {
    {"FramePointerAndLocals",
     {
         0x55,             // push ebp
         0x8B, 0xEC,       // mov ebp, esp
         0x83, 0xEC, 0x08, // sub esp, 8
         0x8B, 0x45, 0x08, // mov eax, [ebp+8]
         0x89, 0x45, 0xFC, // mov [ebp-4], eax
         0x8B, 0x45, 0x0C, // mov eax, [ebp+12]
         0x03, 0x45, 0xFC, // add eax, [ebp-4]
         0x8B, 0xE5,       // mov esp, ebp
         0x5D,             // pop ebp
         0xC3,             // ret
     },
     Convention::Cdecl,
     {{2, 3, 5}, {-7, 4, -3}}},
    {"FrameSavingEsiFromEcx",
     {
         0x55,             // push ebp
         0x8B, 0xEC,       // mov ebp, esp
         0x56,             // push esi
         0x8B, 0xF1,       // mov esi, ecx: the jump ends inside this instruction
         0x8D, 0x04, 0x16, // lea eax, [esi+edx]
         0x5E,             // pop esi
         0x5D,             // pop ebp
         0xC3,             // ret
     },
     Convention::Fastcall,
     {{2, 3, 5}, {-7, 4, -3}}},
    {"HotPatchStart",
     {
         0x8B, 0xFF,       // mov edi, edi
         0x55,             // push ebp
         0x8B, 0xEC,       // mov ebp, esp
         0x8B, 0x45, 0x08, // mov eax, [ebp+8]
         0x2B, 0x45, 0x0C, // sub eax, [ebp+12]
         0x5D,             // pop ebp
         0xC3,             // ret
     },
     Convention::Cdecl,
     {{9, 4, 5}, {1, 3, -2}}},
    {"ExceptionFramePushes",
     {
         0x6A, 0xFF,                   // push -1
         0x68, 0x44, 0x33, 0x22, 0x11, // push 0x11223344
         0x58,                         // pop eax
         0x59,                         // pop ecx
         0x01, 0xC8,                   // add eax, ecx
         0x03, 0x44, 0x24, 0x04,       // add eax, [esp+4]
         0xC3,                         // ret
     },
     Convention::Cdecl,
     {{0, 0, 0x11223343}, {5, 0, 0x11223348}}},
    {"JccRel8LeavingTheCopy",
     {
         0x85, 0xC9,                   // test ecx, ecx
         0x74, 0x04,                   // jz +4 (to the mov, outside the copy)
         0x8D, 0x41, 0x01,             // lea eax, [ecx+1]
         0xC3,                         // ret
         0xB8, 0x2A, 0x00, 0x00, 0x00, // mov eax, 42
         0xC3,                         // ret
     },
     Convention::Fastcall,
     {{0, 0, 42}, {5, 0, 6}}},
    {"JccRel8InsideTheCopy",
     {
         0x49,             // dec ecx
         0x74, 0x01,       // jz +1 (over the next dec, inside the copy)
         0x49,             // dec ecx
         0x8D, 0x41, 0x64, // lea eax, [ecx+100]
         0xC3,             // ret
     },
     Convention::Fastcall,
     {{1, 0, 100}, {5, 0, 103}, {0, 0, 98}}},
    {"LoopInsideTheCopy",
     {
         0x31, 0xC0, // xor eax, eax
         0x40,       // inc eax
         0xE2, 0xFD, // loop -3 (to the inc)
         0xC3,       // ret
     },
     Convention::Fastcall,
     {{1, 0, 1}, {7, 0, 7}}},
    {"CallRel32",
     {
         0xE8, 0x03, 0x00, 0x00, 0x00, // call +3 (to the mov)
         0x40,                         // inc eax
         0xC3,                         // ret
         0xCC,                         // int3
         0x8B, 0x44, 0x24, 0x08,       // mov eax, [esp+8]: the caller's first argument
         0xC3,                         // ret
     },
     Convention::Cdecl,
     {{41, 0, 42}, {-1, 0, 0}}},
    {"JmpRel8OverPadding",
     {
         0xEB, 0x03,       // jmp +3
         0xCC, 0xCC, 0xCC, // int3 padding
         0x8D, 0x04, 0x11, // lea eax, [ecx+edx]
         0xC3,             // ret
     },
     Convention::Fastcall,
     {{2, 3, 5}}},
    {"ShortFunctionThenInt3",
     {
         0x8D, 0x04, 0x11, // lea eax, [ecx+edx]
         0xC3,             // ret
         0xCC, 0xCC, 0xCC, // int3 padding
     },
     Convention::Fastcall,
     {{2, 3, 5}, {-4, 4, 0}}},
    {"ShortFunctionThenNop",
     {
         0x8D, 0x04, 0x11, // lea eax, [ecx+edx]
         0xC3,             // ret
         0x90, 0x90, 0x90, // nop padding
     },
     Convention::Fastcall,
     {{2, 3, 5}}},
};

class PrologueTest : public ::testing::TestWithParam<Prologue>
{
  protected:
    InstrumentedBackend backend;
    TrampolinePool pool{backend};
};

TEST_P(PrologueTest, TrampolineRunsTheOriginalAndTargetReachesReplacement)
{
    const Prologue& prologue = GetParam();
    CodeBuffer buffer(prologue.code);
    std::uint8_t* target = buffer.Code();
    for (const Call& call : prologue.calls)
    {
        ASSERT_EQ(Invoke(target, prologue.convention, call.a, call.b), call.expected)
            << "the hand-written function itself";
    }
    const std::vector<std::uint8_t> before = buffer.Bytes();
    const PageState targetPage = QueryPage(target);
    void* replacement = ReplacementFor(prologue.convention);

    void* trampoline = InstallDetour(target, replacement, pool);

    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(buffer.Bytes(), PatchedBytes(before, target, replacement));
    EXPECT_EQ(QueryPage(target), targetPage);
    EXPECT_EQ(QueryPage(trampoline), (PageState{true, false, true}));
    EXPECT_FALSE(backend.allocatedPageWasWritableAndExecutable);
    for (const Call& call : prologue.calls)
    {
        EXPECT_EQ(Invoke(trampoline, prologue.convention, call.a, call.b), call.expected)
            << call.a << ", " << call.b;
        EXPECT_EQ(Invoke(target, prologue.convention, call.a, call.b),
                  ReplacementResult(call.a, call.b));
    }
}

// Another library that saved the target's first five bytes before this
// detour (to hook it too) and writes them back when it unhooks takes this
// detour away with its own; what is left must be the target's own code,
// whole, however far the moved instructions reached past the jump. The
// trampoline keeps working as well.
TEST_P(PrologueTest, WritingBackTheFirstFiveBytesLeavesTheTargetsOwnCode)
{
    const Prologue& prologue = GetParam();
    CodeBuffer buffer(prologue.code);
    std::uint8_t* target = buffer.Code();
    const std::vector<std::uint8_t> before = buffer.Bytes();
    void* trampoline = InstallDetour(target, ReplacementFor(prologue.convention), pool);
    ASSERT_NE(trampoline, nullptr);

    buffer.Overwrite(0, std::vector<std::uint8_t>(before.begin(), before.begin() + 5));

    EXPECT_EQ(buffer.Bytes(), before);
    for (const Call& call : prologue.calls)
    {
        EXPECT_EQ(Invoke(target, prologue.convention, call.a, call.b), call.expected)
            << call.a << ", " << call.b;
        EXPECT_EQ(Invoke(trampoline, prologue.convention, call.a, call.b), call.expected)
            << call.a << ", " << call.b;
    }
}

INSTANTIATE_TEST_SUITE_P(Prologues, PrologueTest, ::testing::ValuesIn(prologues),
                         [](const auto& info) { return info.param.name; });

} // namespace
