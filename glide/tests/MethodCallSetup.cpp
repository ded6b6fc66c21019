#include "MachineCall.h"

#include "glide/HookConventions.h"

// clang-format off
asm(VANTREL_ASM_FUNCTION_BEGIN(CallWithMachineState)
    "    pushl %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl 20(%esp), %ebp\n"
    "    movl %esp, 64(%ebp)\n"
    // A 16-byte boundary, then stackAdjust bytes below it: with the two
    // arguments and the return address on top, the target's entry ESP has
    // the requested remainder.
    "    andl $-16, %esp\n"
    "    subl $64, %esp\n"
    "    subl 4(%ebp), %esp\n"
    "    movl %esp, 40(%ebp)\n"
    "    pushl 12(%ebp)\n"
    "    pushl 8(%ebp)\n"
    "    movl $1f, 48(%ebp)\n"
    "    movl 16(%ebp), %ecx\n"
    "    movl 20(%ebp), %edx\n"
    "    movl 24(%ebp), %ebx\n"
    "    movl 28(%ebp), %esi\n"
    "    movl 32(%ebp), %edi\n"
    "    call *(%ebp)\n"
    "1:\n"
    "    movl %eax, 36(%ebp)\n"
    "    movl %esp, 44(%ebp)\n"
    "    movl %ebx, 52(%ebp)\n"
    "    movl %esi, 56(%ebp)\n"
    "    movl %edi, 60(%ebp)\n"
    // EBP still holds the record unless the target broke its contract;
    // a broken one crashes the test, which is a failure too.
    "    movl 64(%ebp), %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n"
    VANTREL_ASM_FUNCTION_END(CallWithMachineState));
// clang-format on
