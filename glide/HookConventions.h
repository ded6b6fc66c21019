#pragma once

// The compiler-specific forms the hooks need to meet the game's machine code,
// kept here so the hook code itself reads the same for mingw and 32-bit Linux.

#if !defined(__i386__)
#error "the hooks' entry points are 32-bit x86 code"
#endif

// The game's physics method is a member function: the object in ECX and one
// stack argument that the callee removes. A fastcall function takes its first
// two arguments in ECX and EDX and also removes its stack arguments, so one
// with an unused second (EDX) parameter has exactly that shape. GCC's thiscall
// attribute would say it directly but warns under -Wpedantic on a free
// function.
#define VANTREL_FASTCALL __attribute__((fastcall))

// Hand-written entry points are top-level assembly, which must spell symbol
// names as the object format does: mingw prefixes C names with an underscore,
// ELF does not. Variables at global namespace scope are not mangled in C++, so
// the same rule reaches glideEnabled and the trampolines. Each block must leave
// the assembler in the section the compiler believes it is in: ELF pushes and
// pops; mingw's COFF assembler cannot, so there the block stays in .text,
// where GCC is when it emits top-level assembly ahead of the functions.
#if defined(_WIN32)
#define VANTREL_ASM_NAME(name) "_" #name
#define VANTREL_ASM_FUNCTION_BEGIN(name)                                                           \
    ".text\n"                                                                                      \
    ".globl _" #name "\n"                                                                          \
    ".def _" #name "; .scl 2; .type 32; .endef\n"                                                  \
    ".p2align 4\n"                                                                                 \
    "_" #name ":\n"
#define VANTREL_ASM_FUNCTION_END(name) ""
#else
#define VANTREL_ASM_NAME(name) #name
#define VANTREL_ASM_FUNCTION_BEGIN(name)                                                           \
    ".pushsection .text\n"                                                                         \
    ".globl " #name "\n"                                                                           \
    ".type " #name ", @function\n"                                                                 \
    ".p2align 4\n" #name ":\n"
#define VANTREL_ASM_FUNCTION_END(name) ".size " #name ", . - " #name "\n.popsection\n"
#endif
