#include "detour/decoder/X86Decoder.h"
#include "hotpath/BenchGame.h"
#include "hotpath/CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The physics hook runs on every physics step of the game: it must allocate
// nothing, take no lock and make no system call, on any path. A child process
// runs a million hooked calls over every path with a seccomp filter that
// kills it at its first system call, counting allocations on the way; the
// machine code reachable from PhysicsHook is also read for locked or
// system-call instructions.

namespace
{

constexpr int allocationsExitCode = 3;
constexpr int setupExitCode = 4;

struct PhysicsCallInput
{
    bool passState;
    std::int32_t stateCode;
    float modeValue;
    Velocity velocity;
};

// Every path: gate closed and reopened by the state hook (with the codes that
// look like 2 but are not), mode values on and around each band edge and
// outside any number, and velocities descending, level and rising.
std::vector<PhysicsCallInput> EveryPathInputs()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::int32_t codes[] = {0, 2, 3, 258, -2};
    const float modes[] = {nan,    -inf,   inf,    0.0f,   349.0f, std::nextafter(349.0f, 400.0f),
                           350.0f, 351.0f, 400.0f, 449.0f, 450.0f, std::nextafter(451.0f, 400.0f),
                           451.0f, 500.0f};
    const float verticals[] = {-9.0f, -0.0f, 0.0f, 1.0f, nan, -inf};
    std::vector<PhysicsCallInput> inputs;
    for (std::int32_t code : codes)
    {
        for (float mode : modes)
        {
            for (float z : verticals)
            {
                inputs.push_back({inputs.size() % 7 == 0, code, mode, {3.0f, -2.0f, z}});
            }
        }
    }
    return inputs;
}

// A filter that lets the process end and kills it at any other system call.
bool ForbidSystemCalls()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit_group, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

enum class Intrusion
{
    None,
    SystemCall, // the control runs: each shows the check can fail
    Allocation,
};

// In a child: a million calls through the detoured method between the filter
// and the exit. Returns the child's wait status.
int RunHookedCallsInChild(Intrusion intrusion)
{
    const std::vector<PhysicsCallInput> inputs = EveryPathInputs();
    const pid_t child = fork();
    if (child == 0)
    {
        BenchGameObjects objects;
        if (!OwnModeValuePage() || !InstallBenchGameDetours())
        {
            _exit(setupExitCode);
        }
        PassStateCode(0);
        const std::uint64_t allocationsBefore = AllocatorCalls();
        if (!ForbidSystemCalls())
        {
            _exit(setupExitCode);
        }
        std::uint32_t combined = 0;
        for (std::size_t i = 0; i < 1'000'000; ++i)
        {
            const PhysicsCallInput& input = inputs[i % inputs.size()];
            if (input.passState)
            {
                combined ^= PassStateCode(input.stateCode);
            }
            SetModeValue(input.modeValue);
            objects.SetVelocity(input.velocity);
            objects.SetMovement({1.0f, 0.5f});
            combined ^= detouredPhysicsMethod(objects.Mover(), objects.Step());
        }
        if (intrusion == Intrusion::SystemCall)
        {
            combined ^= static_cast<std::uint32_t>(syscall(SYS_getpid));
        }
        if (intrusion == Intrusion::Allocation)
        {
            void* volatile block = std::malloc(16);
            std::free(block);
        }
        const bool allocated = AllocatorCalls() != allocationsBefore;
        // Keeps the calls' results alive without another system call.
        asm volatile("" : : "r"(combined));
        syscall(SYS_exit_group, allocated ? allocationsExitCode : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(HookSideEffects, AMillionCallsOnEveryPathMakeNoSystemCallAndAllocateNothing)
{
    const int status = RunHookedCallsInChild(Intrusion::None);
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        << "a hooked call made a system call";
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), allocationsExitCode) << "a hooked call allocated memory";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(HookSideEffects, TheChecksSeeASystemCallAndAnAllocation)
{
    const int afterSystemCall = RunHookedCallsInChild(Intrusion::SystemCall);
    EXPECT_TRUE(WIFSIGNALED(afterSystemCall) && WTERMSIG(afterSystemCall) == SIGSYS);
    const int afterAllocation = RunHookedCallsInChild(Intrusion::Allocation);
    ASSERT_TRUE(WIFEXITED(afterAllocation));
    EXPECT_EQ(WEXITSTATUS(afterAllocation), allocationsExitCode);
}

// What an instruction would do that the hook must not: a locked
// read-modify-write (explicit lock prefix, or xchg with memory, which locks
// by itself), or entering the kernel.
std::string Forbidden(const std::uint8_t* code, const X86Instruction& instruction)
{
    const std::size_t prefixes = instruction.prefixLength;
    if (std::memchr(code, 0xF0, prefixes) != nullptr)
    {
        return "lock prefix";
    }
    const std::uint8_t* opcode = code + prefixes;
    if ((opcode[0] == 0x86 || opcode[0] == 0x87) && (opcode[1] >> 6) != 3)
    {
        return "xchg with memory";
    }
    if (opcode[0] == 0xCD || opcode[0] == 0xCC || opcode[0] == 0xCE)
    {
        return "software interrupt";
    }
    if (opcode[0] == 0x0F && (opcode[1] == 0x05 || opcode[1] == 0x34))
    {
        return "syscall or sysenter";
    }
    return {};
}

TEST(HookSideEffects, TheInstructionCheckKnowsLocksAndKernelEntries)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        bool forbidden;
    };
    const Case cases[] = {
        {{0xF0, 0x0F, 0xB1, 0x0A}, true},        // lock cmpxchg [edx], ecx
        {{0x3E, 0xF0, 0xFF, 0x00}, true},        // ds lock inc dword [eax]
        {{0x87, 0x01}, true},                    // xchg [ecx], eax
        {{0x86, 0x05, 0, 0, 0, 0}, true},        // xchg [abs], al
        {{0xCD, 0x80}, true},                    // int 0x80
        {{0x0F, 0x05}, true},                    // syscall
        {{0x0F, 0x34}, true},                    // sysenter
        {{0x87, 0xC8}, false},                   // xchg eax, ecx: registers only
        {{0x80, 0x3D, 0, 0, 0, 0, 0}, false},    // cmp byte [abs], 0
        {{0xF3, 0x0F, 0x59, 0x42, 0x10}, false}, // mulss xmm0, [edx+0x10]
        {{0xFF, 0x25, 0, 0, 0, 0}, false},       // jmp [abs]
    };
    for (const Case& c : cases)
    {
        // The decoder may look at up to 15 bytes.
        std::array<std::uint8_t, maxX86InstructionLength> code{};
        std::copy(c.bytes.begin(), c.bytes.end(), code.begin());
        const X86Instruction instruction = DecodeX86Instruction(code.data());
        ASSERT_EQ(instruction.length, c.bytes.size()) << "first byte " << std::hex << int(code[0]);
        EXPECT_EQ(!Forbidden(code.data(), instruction).empty(), c.forbidden)
            << "first byte " << std::hex << int(code[0]);
    }
}

TEST(HookSideEffects, NoCodeReachableFromPhysicsHookLocksOrEntersTheKernel)
{
    // Every path through PhysicsHook and any function it calls directly; the
    // walk ends at returns and at jumps through memory (the trampoline).
    const auto* entry = reinterpret_cast<const std::uint8_t*>(&PhysicsHook);
    std::vector<const std::uint8_t*> pending{entry};
    std::set<const std::uint8_t*> seen;
    while (!pending.empty() && seen.size() < 10'000)
    {
        const std::uint8_t* at = pending.back();
        pending.pop_back();
        if (!seen.insert(at).second)
        {
            continue;
        }
        const X86Instruction instruction = DecodeX86Instruction(at);
        ASSERT_NE(instruction.length, 0) << "cannot decode PhysicsHook's code at +" << (at - entry)
                                         << " (byte " << std::hex << int(at[0]) << ")";
        const std::string forbidden = Forbidden(at, instruction);
        EXPECT_TRUE(forbidden.empty()) << forbidden << " at PhysicsHook+" << (at - entry);

        const std::uint8_t* next = at + instruction.length;
        const std::uint8_t* target = next + instruction.relative;
        switch (instruction.flow)
        {
        case X86Flow::Sequential:
            pending.push_back(next);
            break;
        case X86Flow::JumpRelative:
            pending.push_back(target);
            break;
        case X86Flow::CallRelative:
        case X86Flow::ConditionalRelative:
        case X86Flow::LoopRelative:
            pending.push_back(target);
            pending.push_back(next);
            break;
        case X86Flow::Return:
        case X86Flow::JumpIndirect:
            break;
        }
    }
    EXPECT_TRUE(pending.empty()) << "the walk did not end";
    EXPECT_GT(seen.size(), 10u) << "too little code found to be PhysicsHook";
}

} // namespace
