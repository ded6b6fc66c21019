#include "detour/CodeBytes.h"
#include "testing/MethodCallSetup.h"

#include "glide/GlideGate.h"
#include "glide/GlideHooks.h"
#include "glide/HookConventions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// What the game's own state method found on entry, recorded by hand-written
// code so that nothing a compiler does disturbs the registers first.
struct StateSighting
{
    std::uint32_t ecx;
    std::uint32_t edx;
    std::uint32_t ebx;
    std::uint32_t esi;
    std::uint32_t edi;
    std::uint32_t ebp;
    std::uint32_t esp;
    std::uint32_t returnAddress;
    std::uint32_t argument0;
    std::uint32_t argument1;
    // Widened from the one-byte gate with movzbl, so a closed gate reads as 0 and an open one as
    // 1.
    std::uint32_t gate;
    // Incremented in place rather than stored, so it counts entries since stateSeen was last
    // zeroed.
    std::uint32_t calls;
};
// The assembly stores to literal offsets +0 to +44, so a field added, removed or resized here must
// be matched there.
static_assert(sizeof(StateSighting) == 48 && offsetof(StateSighting, gate) == 40);

// C linkage keeps these names unmangled, so the assembly can refer to them.
extern "C"
{
    StateSighting stateSeen;
    // Loaded into EAX as the last step before the return; EAX is scratch until then, which is why
    // StateSighting has no field for it.
    std::uint32_t stateResult;
    void RecordingStateOriginal();
}

// Removes its one stack argument on return, as a member function does, so
// the caller's ESP afterwards shows that this method, not the hook, returned.
// clang-format off
asm(VANTREL_ASM_FUNCTION_BEGIN(RecordingStateOriginal)
    "    movl %ecx, " VANTREL_ASM_NAME(stateSeen) "+0\n"
    "    movl %edx, " VANTREL_ASM_NAME(stateSeen) "+4\n"
    "    movl %ebx, " VANTREL_ASM_NAME(stateSeen) "+8\n"
    "    movl %esi, " VANTREL_ASM_NAME(stateSeen) "+12\n"
    "    movl %edi, " VANTREL_ASM_NAME(stateSeen) "+16\n"
    "    movl %ebp, " VANTREL_ASM_NAME(stateSeen) "+20\n"
    "    movl %esp, " VANTREL_ASM_NAME(stateSeen) "+24\n"
    "    movl (%esp), %eax\n"
    "    movl %eax, " VANTREL_ASM_NAME(stateSeen) "+28\n"
    "    movl 4(%esp), %eax\n"
    "    movl %eax, " VANTREL_ASM_NAME(stateSeen) "+32\n"
    "    movl 8(%esp), %eax\n"
    "    movl %eax, " VANTREL_ASM_NAME(stateSeen) "+36\n"
    "    movzbl " VANTREL_ASM_NAME(glideEnabled) ", %eax\n"
    "    movl %eax, " VANTREL_ASM_NAME(stateSeen) "+40\n"
    "    incl " VANTREL_ASM_NAME(stateSeen) "+44\n"
    "    movl " VANTREL_ASM_NAME(stateResult) ", %eax\n"
    "    ret $4\n"
    VANTREL_ASM_FUNCTION_END(RecordingStateOriginal));
// clang-format on

namespace
{

// Copied during static initialisation, before any fixture runs; TearDown also stores null, so a
// later look could not tell the load-time value from a reset one.
const bool stateTrampolineNullAtLoad = stateTrampoline == nullptr;

constexpr std::size_t stateCodeAt = 0x0C;
constexpr std::byte untouched{0x5C};

class StateHookMachine : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        stateTrampoline = reinterpret_cast<void*>(&RecordingStateOriginal);
        glideEnabled.store(true);
    }
    void TearDown() override
    {
        stateTrampoline = nullptr;
        glideEnabled.store(true);
    }
};

TEST(StateHookLoad, TrampolineIsNullFromLoad)
{
    EXPECT_TRUE(stateTrampolineNullAtLoad);
}

// The gate follows the whole 32-bit code, and the game's own method runs as if
// the hook were not there: same registers but EAX, same stack, same return
// address, and its own result and stack clean-up reach the caller.
TEST_F(StateHookMachine, SetsTheGateAndPassesEverythingThrough)
{
    // Only 2 closes the gate. 258 is 0x102 and 0x02000002 also ends in the byte 02, so a
    // comparison of the low byte alone would wrongly close it for both.
    const struct
    {
        std::int32_t code;
        bool opens;
    } cases[] = {
        {2, false}, {3, true}, {258, true}, {0, true}, {-2, true}, {0x02000002, true},
    };
    const std::uint32_t entryRemainders[] = {0, 4, 8, 12};

    // Differs on each of the 48 runs, so a result left over from an earlier run cannot pass for
    // the current one.
    std::uint32_t nextResult = 0x57A7E001;
    for (const auto& c : cases)
    {
        // Starting from both states shows that the hook really writes the gate: code 2 must close
        // an open one, and code 3 must open a closed one.
        for (const bool gateBefore : {true, false})
        {
            for (const std::uint32_t remainder : entryRemainders)
            {
                const std::string context = "code " + std::to_string(c.code) + ", gate was " +
                                            (gateBefore ? "open" : "closed") +
                                            ", esp % 16 = " + std::to_string(remainder);
                alignas(4) std::array<std::byte, 0x20> record;
                record.fill(untouched);
                std::memcpy(record.data() + stateCodeAt, &c.code, sizeof c.code);
                const auto recordBefore = record;

                glideEnabled.store(gateBefore);
                stateSeen = StateSighting{};
                stateResult = nextResult++;

                MethodCallSetup call =
                    MarkedMethodCall(AddressOf(reinterpret_cast<const void*>(&StateHook)),
                                     0xC0C0C0C0u, AddressOf(record.data()), 0xA2A2A2A2u, remainder);
                CallWithRegisters(&call);

                // Checks the set-up itself: without the intended stack alignment the run would not
                // cover its case.
                ASSERT_EQ(call.EspAtEntry() % 16, remainder) << context;
                EXPECT_EQ(glideEnabled.load(), c.opens) << context;
                EXPECT_EQ(record, recordBefore) << context << ": the record is only read";

                // Stops here if the method was not entered exactly once, as the fields compared
                // below would then mean nothing.
                ASSERT_EQ(stateSeen.calls, 1u) << context;
                EXPECT_EQ(stateSeen.gate, c.opens ? 1u : 0u)
                    << context << ": the gate is set before the game's method runs";
                EXPECT_EQ(stateSeen.ecx, call.ecx) << context;
                EXPECT_EQ(stateSeen.edx, call.edx) << context;
                EXPECT_EQ(stateSeen.ebx, call.ebx) << context;
                EXPECT_EQ(stateSeen.esi, call.esi) << context;
                EXPECT_EQ(stateSeen.edi, call.edi) << context;
                EXPECT_EQ(stateSeen.ebp, call.ebp) << context;
                // An equal ESP means the hook has taken off anything it pushed and added no return
                // address of its own.
                EXPECT_EQ(stateSeen.esp, call.EspAtEntry()) << context;
                EXPECT_EQ(stateSeen.returnAddress, call.returnAddress) << context;
                EXPECT_EQ(stateSeen.argument0, call.argument) << context;
                EXPECT_EQ(stateSeen.argument1, call.argumentAbove) << context;

                EXPECT_EQ(call.eax, stateResult) << context;
                // The call pushes 4 bytes and "ret $4" removes 8, the return address and the
                // argument, which leaves ESP 4 above its value before the call.
                EXPECT_EQ(call.espAfterReturn, call.espAtCall + 4)
                    << context << ": the game's method removed its argument and returned";
            }
        }
    }
}

} // namespace
