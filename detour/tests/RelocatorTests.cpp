#include "detour/CodeBytes.h"
#include "detour/Relocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// The trampoline is built as if it lay this far after the code, so that a
// displacement back to the original code is the same number wherever the
// test's array happens to be.
constexpr std::int64_t trampolineDistance = 0x1000;

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
    {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

Bytes Rel32(std::int64_t value)
{
    const auto encoded = static_cast<std::uint32_t>(value);
    Bytes bytes(4);
    std::memcpy(bytes.data(), &encoded, 4);
    return bytes;
}

// rel32 of a branch in the trampoline that ends at trampoline offset end and
// goes to offset destination of the original code.
Bytes ToOriginal(std::int64_t destination, std::int64_t end)
{
    return Rel32(destination - end - trampolineDistance);
}

// The code under test, followed by int3 so the decoder may read its full
// window past the end of a short case.
Bytes Padded(Bytes code)
{
    code.resize(32, int3Filler);
    return code;
}

struct Relocation
{
    std::string name;
    Bytes code;
    std::size_t patchedLength;
    Bytes trampoline;
};

void PrintTo(const Relocation& relocation, std::ostream* out)
{
    *out << relocation.name;
}

const Relocation relocations[] = {
    {"HotPatchStartCopiedAsIs",
     {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08},
     5,
     Join({{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0xE9}, ToOriginal(5, 10)})},
    {"ExceptionFramePushes",
     {0x6A, 0xFF, 0x68, 0x44, 0x33, 0x22, 0x11, 0x64, 0xA1, 0x00, 0x00, 0x00, 0x00},
     7,
     Join({{0x6A, 0xFF, 0x68, 0x44, 0x33, 0x22, 0x11, 0xE9}, ToOriginal(7, 12)})},
    {"FsRelativeLoadCopiedAsIs",
     {0x64, 0xA1, 0x00, 0x00, 0x00, 0x00, 0x50},
     6,
     Join({{0x64, 0xA1, 0x00, 0x00, 0x00, 0x00, 0xE9}, ToOriginal(6, 11)})},
    {"JccRel8LeavingTheCopyIsWidened",
     {0x85, 0xC9, 0x74, 0x04, 0x8D, 0x41, 0x01, 0xC3, 0xB8, 0x2A, 0x00, 0x00, 0x00, 0xC3},
     7,
     Join({{0x85, 0xC9, 0x0F, 0x84},
           ToOriginal(8, 8),
           {0x8D, 0x41, 0x01, 0xE9},
           ToOriginal(7, 16)})},
    {"PrefixedJccRel8KeepsItsPrefix",
     {0x85, 0xC0, 0x3E, 0x74, 0x10},
     5,
     Join({{0x85, 0xC0, 0x3E, 0x0F, 0x84}, ToOriginal(21, 9), {0xE9}, ToOriginal(5, 14)})},
    {"JccRel32IsRetargeted",
     {0x85, 0xC0, 0x0F, 0x85, 0x00, 0x01, 0x00, 0x00},
     8,
     Join({{0x85, 0xC0, 0x0F, 0x85}, ToOriginal(264, 8), {0xE9}, ToOriginal(8, 13)})},
    // The jz lands on the second dec, which the widened jz moves from 3 to 7.
    {"JccRel8InsideTheCopyFollowsItsInstruction",
     {0x49, 0x74, 0x01, 0x49, 0x8D, 0x41, 0x64, 0xC3},
     7,
     Join({{0x49, 0x0F, 0x84}, Rel32(1), {0x49, 0x8D, 0x41, 0x64, 0xE9}, ToOriginal(7, 16)})},
    {"BranchBackToTheStartStaysInTheTrampoline",
     {0x40, 0x75, 0xFD, 0x8B, 0xC1},
     5,
     Join({{0x40, 0x0F, 0x85}, Rel32(-7), {0x8B, 0xC1, 0xE9}, ToOriginal(5, 14)})},
    // inc eax; jz +0; loop -5 (to the inc): the loop stays rel8 but must
    // reach back over the widened jz.
    {"LoopInsideTheCopyReachesOverAWidenedBranch",
     {0x40, 0x74, 0x00, 0xE2, 0xFB, 0xC3},
     5,
     Join({{0x40, 0x0F, 0x84}, Rel32(0), {0xE2, 0xF7, 0xE9}, ToOriginal(5, 14)})},
    {"CallRel32GoesToItsOriginalDestination",
     {0xE8, 0x03, 0x00, 0x00, 0x00, 0x40, 0xC3, 0xCC, 0x8B, 0x44, 0x24, 0x08, 0xC3},
     5,
     Join({{0xE8}, ToOriginal(8, 5), {0xE9}, ToOriginal(5, 10)})},
    {"EarlierHooksJumpIsFollowed", Join({{0xE9}, Rel32(0x12345678 - 5)}), 5,
     Join({{0xE9}, ToOriginal(0x12345678, 5)})},
    {"JmpRel8OverPaddingIsWidened",
     {0xEB, 0x03, 0xCC, 0xCC, 0xCC, 0x8D, 0x04, 0x11, 0xC3},
     5,
     Join({{0xE9}, ToOriginal(5, 5)})},
    {"ShortFunctionThenInt3", {0x8D, 0x04, 0x11, 0xC3, 0xCC}, 5, {0x8D, 0x04, 0x11, 0xC3}},
    {"ShortFunctionThenNop", {0x8D, 0x04, 0x11, 0xC3, 0x90, 0x90}, 5, {0x8D, 0x04, 0x11, 0xC3}},
    {"RetEndingExactlyAtFiveBytes",
     {0x8B, 0x44, 0x24, 0x04, 0xC3, 0x55},
     5,
     {0x8B, 0x44, 0x24, 0x04, 0xC3}},
};

class RelocationTest : public ::testing::TestWithParam<Relocation>
{
};

TEST_P(RelocationTest, BuildsTheExpectedTrampoline)
{
    const Relocation& relocation = GetParam();
    const Bytes code = Padded(relocation.code);
    const std::uint32_t codeAddress = AddressOf(code.data());

    const RelocationPlan plan = PlanRelocation(code.data());
    ASSERT_EQ(plan.status, RelocationStatus::Relocated);
    EXPECT_EQ(plan.patchedLength, relocation.patchedLength);

    const TrampolineCode trampoline = EmitTrampoline(
        plan, code.data(), codeAddress + static_cast<std::uint32_t>(trampolineDistance));
    EXPECT_EQ(Bytes(trampoline.bytes.begin(), trampoline.bytes.begin() + trampoline.length),
              relocation.trampoline);
}

INSTANTIATE_TEST_SUITE_P(Relocations, RelocationTest, ::testing::ValuesIn(relocations),
                         [](const auto& info) { return info.param.name; });

// push imm32 directly followed by ret is another hook's jump to imm32: moved
// as one jmp rel32 there, the trampoline needs no jump back and never runs
// the ret, and the detour takes over both instructions. Any other push stays
// as it was, and so does a ret that is not right after it.
TEST(PushReturnJump, IsMovedAsOneJumpToItsAddress)
{
    constexpr std::uint32_t hook = 0x12345678;
    struct Case
    {
        std::string name;
        Bytes code;
        std::size_t patchedLength;
        Bytes copied;     // the trampoline's bytes before its final jmp rel32
        bool jumpsToHook; // the final jmp goes to hook, else back to patchedLength
    };
    const Case cases[] = {
        {"push/ret at the head", Join({{0x68}, Rel32(hook), {0xC3, 0x55}}), 6, {}, true},
        {"push/ret after a hot-patch nop",
         Join({{0x8B, 0xFF, 0x68}, Rel32(hook), {0xC3}}),
         8,
         {0x8B, 0xFF},
         true},
        {"push, ret imm16", Join({{0x68}, Rel32(hook), {0xC2, 0x04, 0x00}}), 5,
         Join({{0x68}, Rel32(hook)}), false},
        {"push, then no ret", Join({{0x68}, Rel32(hook), {0x90}}), 5, Join({{0x68}, Rel32(hook)}),
         false},
        {"prefixed push, ret", Join({{0x3E, 0x68}, Rel32(hook), {0xC3}}), 6,
         Join({{0x3E, 0x68}, Rel32(hook)}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes code = Padded(c.code);
        const std::uint32_t codeAddress = AddressOf(code.data());
        const std::uint32_t trampolineAddress =
            codeAddress + static_cast<std::uint32_t>(trampolineDistance);

        const RelocationPlan plan = PlanRelocation(code.data());
        ASSERT_EQ(plan.status, RelocationStatus::Relocated);
        EXPECT_EQ(plan.patchedLength, c.patchedLength);
        EXPECT_EQ(plan.fallsThrough, !c.jumpsToHook);

        const TrampolineCode trampoline = EmitTrampoline(plan, code.data(), trampolineAddress);
        const std::uint32_t destination =
            c.jumpsToHook ? hook : codeAddress + static_cast<std::uint32_t>(c.patchedLength);
        const auto end = static_cast<std::uint32_t>(c.copied.size() + 5);
        EXPECT_EQ(Bytes(trampoline.bytes.begin(), trampoline.bytes.begin() + trampoline.length),
                  Join({c.copied, {0xE9}, Rel32(destination - (trampolineAddress + end))}));
    }
}

struct Refusal
{
    std::string name;
    Bytes code;
    RelocationStatus status;
};

TEST(RelocationRefusal, NamesWhyTheCodeCannotMove)
{
    const Refusal refusals[] = {
        {"undefined opcode 0F 04", {0x0F, 0x04, 0x90, 0x90, 0x90}, RelocationStatus::Undecodable},
        {"undecodable after a good instruction", {0x55, 0x0F, 0x04}, RelocationStatus::Undecodable},
        {"jmp rel16", {0x66, 0xE9, 0x10, 0x00, 0x90}, RelocationStatus::Rel16Branch},
        {"jcc rel16", {0x85, 0xC0, 0x66, 0x0F, 0x84, 0x10, 0x00}, RelocationStatus::Rel16Branch},
        {"loop forward out of the copy",
         {0xE2, 0x10, 0x90, 0x90, 0x90},
         RelocationStatus::LoopLeavesCopy},
        {"loopne back before the function",
         {0x40, 0xE0, 0xF0, 0x40, 0x40},
         RelocationStatus::LoopLeavesCopy},
        {"jecxz out of the copy", {0x31, 0xC0, 0xE3, 0x20, 0x90}, RelocationStatus::LoopLeavesCopy},
        {"ret, then code", {0x31, 0xC0, 0xC3, 0x55, 0x8B}, RelocationStatus::EndsBeforePatch},
        {"ret, padding, then code",
         {0xC3, 0xCC, 0x90, 0x55, 0x8B},
         RelocationStatus::EndsBeforePatch},
        {"indirect jmp, then code",
         {0xFF, 0xE0, 0x55, 0x8B, 0xEC},
         RelocationStatus::EndsBeforePatch},
        {"jmp rel8, then code", {0xEB, 0x10, 0x55, 0x8B, 0xEC}, RelocationStatus::EndsBeforePatch},
        {"branch into the middle of a copied instruction",
         {0x74, 0x01, 0xB8, 0, 0, 0, 0},
         RelocationStatus::BranchIntoPatch},
        {"branch into overwritten padding",
         {0x75, 0x01, 0xC3, 0xCC, 0xCC},
         RelocationStatus::BranchIntoPatch},
        {"je rel8 behind ten fs prefixes widens to 16 bytes",
         {0x90, 0x90, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x74, 0x00},
         RelocationStatus::WidenedTooLong},
        {"jmp rel8 behind eleven fs prefixes widens to 16 bytes",
         {0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0xEB, 0x00},
         RelocationStatus::WidenedTooLong},
    };
    for (const Refusal& refusal : refusals)
    {
        const Bytes code = Padded(refusal.code);
        EXPECT_EQ(PlanRelocation(code.data()).status, refusal.status) << refusal.name;
    }
}

} // namespace
