#pragma once

// Calling hand-written machine code and the replacements the tests detour it
// to, in the two conventions the test prologues use.

enum class Convention
{
    Cdecl,    // arguments on the stack, caller cleans
    Fastcall, // first two arguments in ecx and edx
};

using CdeclFunction = int (*)(int, int);
using FastcallFunction = int(__attribute__((fastcall)) *)(int, int);

inline int Invoke(const void* code, Convention convention, int a, int b)
{
    // An object pointer converts to a function pointer only without const
    // (clang refuses what GCC lets pass).
    void* entry = const_cast<void*>(code);
    if (convention == Convention::Cdecl)
    {
        return reinterpret_cast<CdeclFunction>(entry)(a, b);
    }
    return reinterpret_cast<FastcallFunction>(entry)(a, b);
}

// What a call that reached a replacement returns: unlike any result of the
// test functions, and showing both arguments arrived.
inline int ReplacementResult(int a, int b)
{
    return -(a * 100 + b) - 1;
}

inline int CdeclReplacement(int a, int b)
{
    return ReplacementResult(a, b);
}

inline int __attribute__((fastcall)) FastcallReplacement(int a, int b)
{
    return ReplacementResult(a, b);
}

inline void* ReplacementFor(Convention convention)
{
    if (convention == Convention::Cdecl)
    {
        return reinterpret_cast<void*>(&CdeclReplacement);
    }
    return reinterpret_cast<void*>(&FastcallReplacement);
}
