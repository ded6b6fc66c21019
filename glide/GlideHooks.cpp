#include "glide/GlideHooks.h"

#include "glide/GameMemory.h"
#include "glide/GameMemoryOperations.h"
#include "glide/GlideGate.h"
#include "glide/GlidePhysics.h"
#include "settings/PluginSettings.h"

void* physicsTrampoline = nullptr;
void* stateTrampoline = nullptr;

namespace
{

// PhysicsHook goes on here once it has found the gate open, by a jump, so
// this has the physics method's convention and returns the game's result
// itself. Only the assembly reaches it, by the symbol given here.
__attribute__((used)) PhysicsMethodType PhysicsWithGateOpen asm("vantrelPhysicsWithGateOpen");

// The step record pointer is read from the stack slot the game's call left it
// in (the first stack argument lies at the frame's canonical frame address),
// not through the parameter. GCC copies a stack parameter into a register on
// entry and, in a function with branches, stores it back into its slot before
// the tail call: two instructions on every path, the paths that never look at
// the step record among them. Read from the slot afresh at each use, it costs
// one load on the paths that scale the movement, and the tail call finds the
// slot as the game left it, with nothing to store. (A single value for both
// uses would be stored back just the same.) Always inlined, so the frame it
// reads is PhysicsWithGateOpen's own.
__attribute__((always_inline)) inline GameStepRecord* StepAsPassed()
{
    return *static_cast<GameStepRecord**>(__builtin_dwarf_cfa());
}

// The one place that reads the plug-in's settings: the step itself takes them
// as an argument.
std::uint32_t PhysicsWithGateOpen(GameMover* mover, GameStepRecord*) noexcept
{
    GameMemoryOperations game;
    ApplyGlide(game, glideSettings, mover, StepAsPassed());
    return game.RunOriginalPhysics(mover, StepAsPassed());
}

} // namespace

// The assembly below spells these out as literals.
static_assert(glideOffStateCode == 2);
static_assert(sizeof(glideEnabled) == 1);

// Both hooks are written by hand. PhysicsHook is the gate test alone, so that
// a closed gate reads nothing else and enters the game's method at once: a
// jump to the trampoline is a correct tail call in the physics method's
// convention, since the trampoline removes the step record and returns the
// game's result straight to the game's caller. With the gate open the stack
// and ECX are still as the game set them, so the C++ side takes over by a
// jump as well.
// clang-format off
asm(VANTREL_ASM_FUNCTION_BEGIN(PhysicsHook)
    "    cmpb $0, " VANTREL_ASM_NAME(glideEnabled) "\n"
    "    jne vantrelPhysicsWithGateOpen\n"
    "    jmp *" VANTREL_ASM_NAME(physicsTrampoline) "\n"
    VANTREL_ASM_FUNCTION_END(PhysicsHook));

// No compiler promises to leave ECX, EDX and the stack alone: the game's own
// state method must find them exactly as its caller set them up, and return
// straight to that caller. Only EAX and the flags change. A plain byte store
// is the relaxed atomic store of the gate on x86.
asm(VANTREL_ASM_FUNCTION_BEGIN(StateHook)
    // The state record: the first stack argument, above the return address.
    "    movl 4(%esp), %eax\n"
    // The whole 32-bit code counts, so 258 (low byte 2) still opens.
    "    cmpl $2, " VANTREL_ASM_TEXT(VANTREL_STATE_CODE_OFFSET) "(%eax)\n"
    "    setne " VANTREL_ASM_NAME(glideEnabled) "\n"
    "    jmp *" VANTREL_ASM_NAME(stateTrampoline) "\n"
    VANTREL_ASM_FUNCTION_END(StateHook));
// clang-format on
