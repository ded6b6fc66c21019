#include "GameMethods.h"

#include "GameImage.h"
#include "detour/CodeBytes.h"
#include "plugin/HookTargets.h"

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

GameMethodLog gameMethodLog{};

namespace
{
std::vector<std::uint8_t> physicsMethodCode;
std::vector<std::uint8_t> stateMethodCode;

// Assembles machine code for a known address, so relative calls can be
// resolved as they are written.
class MachineCodeAssembler
{
  public:
    explicit MachineCodeAssembler(std::uint32_t address) : address(address) {}

    MachineCodeAssembler& Bytes(std::initializer_list<std::uint8_t> bytes)
    {
        code.insert(code.end(), bytes);
        return *this;
    }
    MachineCodeAssembler& Word(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            code.push_back(static_cast<std::uint8_t>(value >> shift));
        }
        return *this;
    }
    MachineCodeAssembler& CallRelative(std::uint32_t target)
    {
        Bytes({0xE8});
        return Word(target - (Here() + 4));
    }
    std::uint32_t Here() const { return address + static_cast<std::uint32_t>(code.size()); }
    const std::vector<std::uint8_t>& Code() const { return code; }

  private:
    std::uint32_t address;
    std::vector<std::uint8_t> code;
};

// What the physics method's machine code calls once its frame is set up. The
// fastcall convention with an unused second register argument is thiscall's
// twin: the mover comes in ECX and the callee removes the stack argument.
std::uint32_t __fastcall PhysicsMethodBody(GameMover* mover, std::uint32_t /*edx*/,
                                           GameStepRecord* step)
{
    return RunGamePhysics(mover, step);
}

// What the state method's machine code calls with the registers and stack it
// found on entry.
std::uint32_t StateMethodBody(const StateMethodEntry* entry)
{
    const std::int32_t code = entry->record->stateCode;
    reinterpret_cast<GameStateOwner*>(entry->ecx)->currentStateCode = code;
    const std::uint32_t result = 0x57A7E000u + ++gameMethodLog.stateCalls;
    gameMethodLog.lastState = StateMethodCall{*entry, code, result};
    return result;
}

// push ebp / mov ebp, esp / and esp, -16 / sub esp, 28h: a frame with a
// 16-byte aligned local area, as a compiler makes for code with SSE locals.
std::vector<std::uint8_t> PhysicsMethodAssembly(std::uint32_t address)
{
    MachineCodeAssembler code(address);
    code.Bytes({0x55})             // push ebp
        .Bytes({0x8B, 0xEC})       // mov ebp, esp
        .Bytes({0x83, 0xE4, 0xF0}) // and esp, -16
        .Bytes({0x83, 0xEC, 0x28}) // sub esp, 28h
        .Bytes({0xFF, 0x75, 0x08}) // push dword [ebp+8]     the step record
        .CallRelative(AddressOf(reinterpret_cast<const void*>(&PhysicsMethodBody)))
        .Bytes({0x8B, 0xE5})        // mov esp, ebp
        .Bytes({0x5D})              // pop ebp
        .Bytes({0xC2, 0x04, 0x00}); // ret 4
    return code.Code();
}

// sub esp, 8 / push esi / mov esi, [esp+10h]: a frame without EBP that
// takes its first stack argument into ESI. The rest hands the registers and
// stack as found on entry to the C++ body.
std::vector<std::uint8_t> StateMethodAssembly(std::uint32_t address)
{
    MachineCodeAssembler code(address);
    code.Bytes({0x83, 0xEC, 0x08})       // sub esp, 8
        .Bytes({0x56})                   // push esi
        .Bytes({0x8B, 0x74, 0x24, 0x10}) // mov esi, [esp+10h]      the state record
        .Bytes({0x56})                   // push esi                entry.record
        .Bytes({0xFF, 0x74, 0x24, 0x10}) // push dword [esp+10h]    entry.returnAddress
        .Bytes({0x8D, 0x44, 0x24, 0x14}) // lea eax, [esp+14h]      ESP on entry
        .Bytes({0x50})                   // push eax                entry.entryEsp
        .Bytes({0x57})                   // push edi
        .Bytes({0x55})                   // push ebp
        .Bytes({0x53})                   // push ebx
        .Bytes({0x52})                   // push edx
        .Bytes({0x51})                   // push ecx
        .Bytes({0x54})                   // push esp                &entry
        .CallRelative(AddressOf(reinterpret_cast<const void*>(&StateMethodBody)))
        .Bytes({0x83, 0xC4, 0x24})  // add esp, 24h
        .Bytes({0x5E})              // pop esi
        .Bytes({0x83, 0xC4, 0x08})  // add esp, 8
        .Bytes({0xC2, 0x04, 0x00}); // ret 4
    return code.Code();
}

// The method of the unrelocatable builds: over after "ret 4", three bytes,
// with the next function's hot-patchable prologue straight after it. The
// five bytes a jump needs would run into that function, and there is no
// padding to spare.
std::vector<std::uint8_t> UnrelocatableMethodAssembly()
{
    return {0xC2, 0x04, 0x00,             // ret 4
            0x8B, 0xFF, 0x55, 0x8B, 0xEC, // mov edi, edi / push ebp / mov ebp, esp
            0x33, 0xC0, 0x5D, 0xC3};      // xor eax, eax / pop ebp / ret
}

std::string PlaceMethodCode(const char* what, std::uint32_t address,
                      const std::vector<std::uint8_t>& code)
{
    const auto length = static_cast<std::uint32_t>(code.size());
    if (!GameImage::Covers(address, length))
    {
        char message[160];
        std::snprintf(message, sizeof message,
                      "the %s at 0x%08X lies outside the game image 0x%08X..0x%08X", what, address,
                      GameImage::Begin(), GameImage::End());
        return message;
    }
    std::byte* target = GameImage::At(address);
    DWORD oldProtection = 0;
    if (!VirtualProtect(target, length, PAGE_READWRITE, &oldProtection))
    {
        return std::string("cannot make the ") + what + " writable";
    }
    std::memcpy(target, code.data(), length);
    if (!VirtualProtect(target, length, PAGE_EXECUTE_READ, &oldProtection) ||
        !FlushInstructionCache(GetCurrentProcess(), target, length))
    {
        return std::string("cannot make the ") + what + " executable";
    }
    return {};
}
} // namespace

std::string InstallGameCode(GameBuild build)
{
    if (std::string problem = GameImage::CheckFixedAddresses(); !problem.empty())
    {
        return problem;
    }
    physicsMethodCode = build == GameBuild::UnrelocatablePhysicsMethod
                            ? UnrelocatableMethodAssembly()
                            : PhysicsMethodAssembly(HookTargets::physicsMethodAddress);
    stateMethodCode = build == GameBuild::UnrelocatableStateMethod
                          ? UnrelocatableMethodAssembly()
                          : StateMethodAssembly(HookTargets::stateMethodAddress);

    for (std::string problem :
         {PlaceMethodCode("physics method", HookTargets::physicsMethodAddress, physicsMethodCode),
          PlaceMethodCode("state method", HookTargets::stateMethodAddress, stateMethodCode)})
    {
        if (!problem.empty())
        {
            return problem;
        }
    }
    return {};
}

const std::vector<std::uint8_t>& PhysicsMethodCode()
{
    return physicsMethodCode;
}
const std::vector<std::uint8_t>& StateMethodCode()
{
    return stateMethodCode;
}

std::uint32_t CallPhysicsMethod(GameMover* mover, GameStepRecord* step)
{
    using Method = std::uint32_t(__fastcall*)(GameMover*, std::uint32_t, GameStepRecord*);
    return reinterpret_cast<Method>(HookTargets::physicsMethodAddress)(mover, 0, step);
}

std::uint32_t CallStateMethod(GameStateOwner* owner, GameStateRecord* record)
{
    using Method = std::uint32_t(__fastcall*)(GameStateOwner*, std::uint32_t, GameStateRecord*);
    return reinterpret_cast<Method>(HookTargets::stateMethodAddress)(owner, 0, record);
}

std::uint32_t RunGamePhysics(GameMover* mover, GameStepRecord* step)
{
    GameMotionState& motion = *mover->motionState;
    const std::uint32_t result = 0x0D1D0000u + (++gameMethodLog.physicsCalls & 0xFFFFu);
    gameMethodLog.lastPhysics =
        PhysicsMethodCall{mover, step, motion.velocity, step->movement, result};

    motion.position.x = motion.position.x + step->movement.x;
    motion.position.y = motion.position.y + step->movement.y;
    motion.position.z = motion.position.z + motion.velocity.z * step->deltaTime;
    motion.velocity.z = motion.velocity.z + gameGravity * step->deltaTime;
    return result;
}
