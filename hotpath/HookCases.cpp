/*
 * Names the cases and sets up the benchmark game so that the calls that follow take one case's
 * path. Prepare chooses the method, sets the gate through the state method and writes the mode
 * value; CallRepeatedly then makes the calls. The gate and the mode value belong to the process,
 * not to a runner, so Prepare must run again once another runner has been prepared.
 */
#include "hotpath/HookCases.h"

#include "gameworld/StandardFall.h"
#include "glide/GlidePhysics.h"

std::string_view HookCaseName(HookCase hookCase)
{
    switch (hookCase)
    {
    case HookCase::Direct:
        return "direct";
    case HookCase::GateClosed:
        return "gate_closed";
    case HookCase::AboveBand:
        return "above_band";
    case HookCase::BelowBand:
        return "below_band";
    case HookCase::Glide:
        return "glide";
    case HookCase::LiftUp:
        return "lift_up";
    case HookCase::LiftDown:
        return "lift_down";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

bool HookCaseRunner::Prepare(HookCase hookCase)
{
    if (!OwnModeValuePage() || !InstallBenchGameDetours())
    {
        return false;
    }
    method = hookCase == HookCase::Direct ? undetouredPhysicsMethod : detouredPhysicsMethod;
    // The gate goes through the real state hook, as the game would close it.
    PassStateCode(hookCase == HookCase::GateClosed ? glideOffStateCode : 0);
    switch (hookCase)
    {
    // These three share one mode value, so they differ only in the method called and in the gate.
    case HookCase::Direct:
    case HookCase::GateClosed:
    case HookCase::AboveBand:
        SetModeValue(noGlideSampleMode);
        break;
    case HookCase::BelowBand:
        SetModeValue(0.0f);
        break;
    case HookCase::Glide:
        SetModeValue(glideSampleMode);
        break;
    case HookCase::LiftUp:
        SetModeValue(liftUpSampleMode);
        break;
    case HookCase::LiftDown:
        SetModeValue(liftDownSampleMode);
        break;
    }
    return true;
}

__attribute__((noinline)) std::uint32_t HookCaseRunner::CallRepeatedly(std::uint64_t n)
{
    std::uint32_t combined = 0;
    for (std::uint64_t i = 0; i < n; ++i)
    {
        // Folding every result into the returned value keeps each of them in use.
        combined ^= Call();
    }
    return combined;
}
