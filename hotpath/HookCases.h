#pragma once

#include "gameworld/StandardFall.h"
#include "hotpath/BenchGame.h"

#include <array>
#include <cstdint>
#include <string_view>

// The ways a call of the game's physics method can go, for the benchmarks
// and the instruction counts: undetoured, and every path through the hook.
enum class HookCase
{
    Direct,     // the method as compiled, no detour in front of it
    GateClosed, // detoured, the state method has closed the gate
    AboveBand,  // detoured, gate open, mode value above the glide band
    BelowBand,  // detoured, gate open, mode value below the glide band
    Glide,      // detoured, plain glide band, descending
    LiftUp,     // detoured, lift-up band, descending
    LiftDown,   // detoured, lift-down band, descending
};

inline constexpr std::array<HookCase, 7> allHookCases = {
    HookCase::Direct, HookCase::GateClosed, HookCase::AboveBand, HookCase::BelowBand,
    HookCase::Glide,  HookCase::LiftUp,     HookCase::LiftDown};

std::string_view HookCaseName(HookCase hookCase);

// The benchmark game set up for one case: the mode value, the gate and the
// method to call. Each call first puts back the velocity and movement a fresh
// frame would bring (the same stores in every case), so every call takes the
// case's path and no value drifts towards infinity or a subnormal.
class HookCaseRunner
{
  public:
    // False, with a message on stderr, if the benchmark game cannot be set up.
    bool Prepare(HookCase hookCase);

    std::uint32_t Call()
    {
        objects.SetVelocity(standardFallVelocity);
        objects.SetMovement(standardFallMovement);
        return method(objects.Mover(), objects.Step());
    }

    // Calls n times; kept out of line so instruction counters can find it.
    std::uint32_t CallRepeatedly(std::uint64_t n);

  private:
    BenchGameObjects objects;
    PhysicsMethod method = undetouredPhysicsMethod;
};
