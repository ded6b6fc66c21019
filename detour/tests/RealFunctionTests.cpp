#include "detour/Detour.h"
#include "detour/tests/RealTargets.h"
#include "testing/TestMemory.h"

#include <gtest/gtest.h>

namespace
{

// The hook of one compiled function: counts the calls that reach it and
// runs the original through the trampoline, as the plug-in's hooks do.
template <auto target> struct RealHook;

template <class Result, class... Arguments, Result (*target)(Arguments...)> struct RealHook<target>
{
    static inline Result (*trampoline)(Arguments...) = nullptr;
    static inline int calls = 0;

    static Result Replacement(Arguments... arguments)
    {
        ++calls;
        return trampoline(arguments...);
    }
};

template <class Function> void* CodeAddress(Function* function)
{
    return reinterpret_cast<void*>(function);
}

// Detours target in the process's own pool (for good: the trampoline must
// stay valid as long as the function is patched) and checks that the
// function and its trampoline still give the results they gave before.
template <auto target, class... Arguments>
void ExpectSameResultsThroughTheDetour(Arguments... arguments)
{
    using Hook = RealHook<target>;
    const auto expected = target(arguments...);
    const PageState codePage = QueryPage(CodeAddress(target));

    void* trampoline = InstallDetour(CodeAddress(target), CodeAddress(&Hook::Replacement));

    ASSERT_NE(trampoline, nullptr);
    Hook::trampoline = reinterpret_cast<decltype(Hook::trampoline)>(trampoline);
    EXPECT_EQ(QueryPage(CodeAddress(target)), codePage);
    EXPECT_EQ(QueryPage(trampoline), (PageState{true, false, true}));
    EXPECT_EQ(target(arguments...), expected);
    EXPECT_EQ(Hook::calls, 1);
    EXPECT_EQ(Hook::trampoline(arguments...), expected);
    EXPECT_EQ(Hook::calls, 1);
}

TEST(RealFunctionDetour, LoopOverIntegers)
{
    ExpectSameResultsThroughTheDetour<&SumOfSquares>(12);
}

TEST(RealFunctionDetour, FloatArithmetic)
{
    ExpectSameResultsThroughTheDetour<&Blend>(1.5f, -2.25f, 0.375f);
}

TEST(RealFunctionDetour, PointerAndLoop)
{
    static const unsigned char text[] = "a glide, not a fall";
    ExpectSameResultsThroughTheDetour<&Checksum>(text, unsigned{sizeof text - 1});
}

} // namespace
