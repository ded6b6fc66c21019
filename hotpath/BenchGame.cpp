/*
 * Imitates just enough of the game to run the hooks: a physics and a state method, objects with
 * fields at the game's offsets, and the memory page holding the mode value. A caller owns that
 * page with OwnModeValuePage before SetModeValue writes to it, and installs the detours so that
 * calls to the methods enter the hooks first. BenchGameObjects supplies a step's inputs and reads
 * back what the physics method found and returned.
 */
#include "hotpath/BenchGame.h"

#include "detour/Detour.h"
#include "gameworld/GameWorld.h"
#include "glide/GameMemory.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace
{

using GameMemory::ReadAt;
using GameMemory::WriteAt;

struct Position
{
    float x;
    float y;
    float z;
};

} // namespace

// What a game's physics step does, in a few dozen instructions: integrate the
// motion state over the step's time, move by the step's movement, pull down
// by gravity, and answer whether the mover is below ground. It also notes
// what it found, so a caller can see what the hook left for it. noipa keeps
// the two copies two functions and every call a real call.
template <int Copy>
__attribute__((noipa)) std::uint32_t BenchGamePhysicsStep(GameMover* mover,
                                                          GameStepRecord* step) noexcept
{
    using namespace BenchGameLayout;
    void* state = ReadAt<void*>(mover, GameMemory::motionStatePointerOffset);
    Velocity velocity = ReadAt<Velocity>(state, GameMemory::velocityOffset);
    const Movement movement = ReadAt<Movement>(step, GameMemory::movementOffset);
    const float time = ReadAt<float>(step, stepTimeOffset);
    WriteAt(step, stepSeenVelocity, velocity);
    WriteAt(step, stepSeenMovement, movement);

    Position position = ReadAt<Position>(state, positionOffset);
    // The movement is a distance and is added whole, while velocity is multiplied by the step's
    // time; z has no movement part.
    position.x = position.x + movement.x + velocity.x * time;
    position.y = position.y + movement.y + velocity.y * time;
    position.z = position.z + velocity.z * time;
    // Follows the position update, so gravity from this step moves the mover only from the next
    // one.
    velocity.z = velocity.z + gameGravity * time;
    WriteAt(state, positionOffset, position);
    WriteAt(state, GameMemory::velocityOffset, velocity);

    const std::uint32_t belowGround = position.z < 0.0f ? 1u : 0u;
    // The result carries the token, with its top bit flipped when below ground: token 5 gives
    // 0x80000005 at z = -1 and 5 at z = 0.
    const std::uint32_t result = ReadAt<std::uint32_t>(step, stepTokenOffset) ^ (belowGround << 31);
    WriteAt(step, stepResultOffset, result);
    return result;
}

// The template body is visible in this file alone, so both copies have to be instantiated here for
// callers elsewhere to link.
template PhysicsMethodType BenchGamePhysicsStep<0>;
template PhysicsMethodType BenchGamePhysicsStep<1>;

std::int32_t lastStateCodeSeen = 0;

__attribute__((noipa)) std::uint32_t BenchGameStateMethod(void*, const void* stateRecord) noexcept
{
    lastStateCodeSeen = ReadAt<std::int32_t>(stateRecord, GameMemory::stateCodeOffset);
    // Converted before adding, so the largest code, 0x7FFFFFFF, gives 0x80000000 without signed
    // overflow, and -1 gives 0.
    return static_cast<std::uint32_t>(lastStateCodeSeen) + 1u;
}

BenchGameObjects::BenchGameObjects()
{
    WriteAt(mover, GameMemory::motionStatePointerOffset, static_cast<void*>(motionState));
    WriteAt(step, BenchGameLayout::stepTimeOffset, gameStepSeconds);
}

void BenchGameObjects::SetVelocity(Velocity velocity)
{
    WriteAt(motionState, GameMemory::velocityOffset, velocity);
}

Velocity BenchGameObjects::GetVelocity() const
{
    return ReadAt<Velocity>(motionState, GameMemory::velocityOffset);
}

void BenchGameObjects::SetMovement(Movement movement)
{
    WriteAt(step, GameMemory::movementOffset, movement);
}

Movement BenchGameObjects::GetMovement() const
{
    return ReadAt<Movement>(step, GameMemory::movementOffset);
}

void BenchGameObjects::SetToken(std::uint32_t token)
{
    WriteAt(step, BenchGameLayout::stepTokenOffset, token);
}

Velocity BenchGameObjects::SeenVelocity() const
{
    return ReadAt<Velocity>(step, BenchGameLayout::stepSeenVelocity);
}

Movement BenchGameObjects::SeenMovement() const
{
    return ReadAt<Movement>(step, BenchGameLayout::stepSeenMovement);
}

std::uint32_t BenchGameObjects::ReturnedResult() const
{
    return ReadAt<std::uint32_t>(step, BenchGameLayout::stepResultOffset);
}

void BenchGameObjects::ForgetSeen()
{
    // All-ones bytes read as a float are a NaN, so a seen velocity left from an earlier step
    // cannot pass for a new one.
    std::memset(step + BenchGameLayout::stepSeenVelocity, 0xFF,
                BenchGameLayout::stepSize - BenchGameLayout::stepSeenVelocity);
}

namespace
{

bool MapModeValuePage()
{
#if defined(_WIN32)
    // Reservations start on the 64 KiB allocation granularity.
    constexpr std::uintptr_t base = GameMemory::modeValueAddress & ~std::uintptr_t{0xFFFF};
    void* area = VirtualAlloc(reinterpret_cast<void*>(base), 0x10000, MEM_RESERVE | MEM_COMMIT,
                              PAGE_READWRITE);
    if (area != reinterpret_cast<void*>(base))
    {
        std::fprintf(stderr,
                     "benchmark game: cannot allocate the mode value page at %#lx (error %lu)\n",
                     static_cast<unsigned long>(base), GetLastError());
        return false;
    }
#else
    // Clears the low 12 bits to find the page start, as 0x12345 becomes 0x12000.
    constexpr std::uintptr_t modeValuePage = GameMemory::modeValueAddress & ~std::uintptr_t{0xFFF};
    void* area = mmap(reinterpret_cast<void*>(modeValuePage), 0x1000, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    // Covers failure and also older kernels that take MAP_FIXED_NOREPLACE as a mere hint and may
    // map elsewhere.
    if (area != reinterpret_cast<void*>(modeValuePage))
    {
        std::fprintf(stderr, "benchmark game: cannot map the mode value page at %#lx\n",
                     static_cast<unsigned long>(modeValuePage));
        return false;
    }
#endif
    return true;
}

} // namespace

bool OwnModeValuePage()
{
    // Runs the mapping once; a second attempt would find the page taken and fail, so later calls
    // get the first answer, failure included.
    static const bool owned = MapModeValuePage();
    return owned;
}

void SetModeValue(float modeValue)
{
    // Writes to a fixed address, so OwnModeValuePage must have returned true first.
    WriteAt(reinterpret_cast<void*>(GameMemory::modeValueAddress), 0, modeValue);
}

namespace
{

bool Detour(void* target, void* replacement, void*& trampoline, const char* name)
{
    trampoline = InstallDetour(target, replacement);
    if (trampoline == nullptr)
    {
        std::fprintf(stderr, "benchmark game: cannot detour the %s method\n", name);
        return false;
    }
    return true;
}

bool DetourBoth()
{
    // The plug-in's order: physics first, then state.
    return Detour(reinterpret_cast<void*>(detouredPhysicsMethod),
                  reinterpret_cast<void*>(&PhysicsHook), physicsTrampoline, "physics") &&
           Detour(reinterpret_cast<void*>(&BenchGameStateMethod),
                  reinterpret_cast<void*>(&StateHook), stateTrampoline, "state");
}

} // namespace

bool InstallBenchGameDetours()
{
    // Attempted once per program, since a second pass would detour methods already detoured and
    // replace their trampolines.
    static const bool installed = DetourBoth();
    return installed;
}

std::uint32_t PassStateCode(std::int32_t stateCode)
{
    alignas(4) std::byte record[BenchGameLayout::stateCodeRecordSize] = {};
    WriteAt(record, GameMemory::stateCodeOffset, stateCode);
    // A plain call to the method, which enters StateHook once the detours are in place.
    return BenchGameStateMethod(nullptr, record);
}
