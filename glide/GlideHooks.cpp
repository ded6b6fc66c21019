#include "GlideHooks.h"

#include "GameMemory.h"
#include "GameMemoryOperations.h"
#include "GlideGate.h"
#include "GlidePhysics.h"

void* physicsTrampoline = nullptr;
void* stateTrampoline = nullptr;

std::uint32_t VANTREL_FASTCALL PhysicsHook(GameMover* mover, void*, GameStepRecord* step) noexcept
{
    GameMemoryOperations game;
    return GlidePhysicsStep(game, mover, step);
}

// The assembly below spells these out as literals.
static_assert(GameMemory::stateCodeOffset == 0x0C);
static_assert(glideOffStateCode == 2);
static_assert(sizeof(glideEnabled) == 1);

// Written by hand because no compiler promises to leave ECX, EDX and the stack
// alone: the game's own state method must find them exactly as its caller set
// them up, and return straight to that caller. Only EAX and the flags change.
// A plain byte store is the relaxed atomic store of the gate on x86.
// clang-format off
asm(VANTREL_ASM_FUNCTION_BEGIN(StateHook)
    // The state record: the first stack argument, above the return address.
    "    movl 4(%esp), %eax\n"
    // The whole 32-bit code counts, so 258 (low byte 2) still opens.
    "    cmpl $2, 0x0C(%eax)\n"
    "    setne " VANTREL_ASM_NAME(glideEnabled) "\n"
    "    jmp *" VANTREL_ASM_NAME(stateTrampoline) "\n"
    VANTREL_ASM_FUNCTION_END(StateHook));
// clang-format on
