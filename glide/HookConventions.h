#pragma once

// The compiler-specific forms the hooks need to meet the game's machine code,
// kept here so the hook code itself reads the same for mingw and 32-bit Linux.

#if !defined(__i386__)
#error "the hooks' entry points are 32-bit x86 code"
#endif

// The game's physics method is a member function: the object in ECX and one
// stack argument that the callee removes, which is GCC's thiscall. (Typed as
// fastcall with an unused EDX parameter instead, every call would set EDX for
// nothing.) GCC applies the attribute to a free function too but warns that it
// is not a member function; so each function type of that convention is named
// once, with the warning silenced for that one declaration, and functions are
// declared with the type rather than with the attribute.
#define VANTREL_THISCALL __attribute__((thiscall))
#define VANTREL_SILENCE_NON_MEMBER_THISCALL_BEGIN                                                  \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wattributes\"")
#define VANTREL_SILENCE_NON_MEMBER_THISCALL_END _Pragma("GCC diagnostic pop")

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

// A constant's macro as assembly text: VANTREL_ASM_TEXT(X) is the expansion
// of X in quotes, so that the assembly and the C++ share one definition.
#define VANTREL_ASM_TEXT(macro) VANTREL_ASM_QUOTED(macro)
#define VANTREL_ASM_QUOTED(text) #text
