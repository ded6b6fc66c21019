#include "testing/MethodCallSetup.h"

#include "glide/HookConventions.h"

#include <cstdint>

// While the target runs every register belongs to the call: the record and
// the caller's own ESP wait here, and EAX as the target returned it while the
// record's address is loaded again.
extern "C"
{
    std::uint32_t callWithRegistersSetup;
    std::uint32_t callWithRegistersEsp;
    std::uint32_t callWithRegistersResult;
}

// clang-format off
asm(VANTREL_ASM_FUNCTION_BEGIN(CallWithRegisters)
    "    pushl %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl 20(%esp), %eax\n"
    "    movl %eax, " VANTREL_ASM_NAME(callWithRegistersSetup) "\n"
    "    movl %esp, " VANTREL_ASM_NAME(callWithRegistersEsp) "\n"
    // A multiple of 16 with room below the caller's frame, then stackBias
    // below it; argumentAbove goes in the slot the argument's push leaves
    // above it.
    "    andl $-16, %esp\n"
    "    subl $64, %esp\n"
    "    subl 0x24(%eax), %esp\n"
    "    movl 0x20(%eax), %ecx\n"
    "    movl %ecx, (%esp)\n"
    "    pushl 0x1C(%eax)\n"
    "    movl %esp, 0x28(%eax)\n"
    "    movl $1f, 0x2C(%eax)\n"
    "    movl 0x04(%eax), %ecx\n"
    "    movl 0x08(%eax), %edx\n"
    "    movl 0x0C(%eax), %ebx\n"
    "    movl 0x10(%eax), %esi\n"
    "    movl 0x14(%eax), %edi\n"
    "    movl 0x18(%eax), %ebp\n"
    "    call *(%eax)\n"
    "1:\n"
    "    movl %eax, " VANTREL_ASM_NAME(callWithRegistersResult) "\n"
    "    movl " VANTREL_ASM_NAME(callWithRegistersSetup) ", %eax\n"
    "    movl %esp, 0x30(%eax)\n"
    "    movl %ebx, 0x38(%eax)\n"
    "    movl %esi, 0x3C(%eax)\n"
    "    movl %edi, 0x40(%eax)\n"
    "    movl %ebp, 0x44(%eax)\n"
    "    movl " VANTREL_ASM_NAME(callWithRegistersResult) ", %ecx\n"
    "    movl %ecx, 0x34(%eax)\n"
    "    movl " VANTREL_ASM_NAME(callWithRegistersEsp) ", %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n"
    VANTREL_ASM_FUNCTION_END(CallWithRegisters));
// clang-format on
