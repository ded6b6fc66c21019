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
// The register-level caller lives in the page after the state method, its
// three scratch words beside the mode value.
constexpr std::uint32_t methodCallerAddress = 0x00654000;
constexpr std::uint32_t callerSetupSlot = 0x01B16300;
constexpr std::uint32_t callerEspSlot = 0x01B16304;
constexpr std::uint32_t callerResultSlot = 0x01B16308;

std::vector<std::uint8_t> physicsMethodCode;
std::vector<std::uint8_t> stateMethodCode;
std::uint32_t methodCallerReturnAddress = 0;

// Assembles machine code for a known address, so relative calls can be
// resolved as they are written.
class CodeWriter
{
  public:
    explicit CodeWriter(std::uint32_t address) : address(address) {}

    CodeWriter& Bytes(std::initializer_list<std::uint8_t> bytes)
    {
        code.insert(code.end(), bytes);
        return *this;
    }
    CodeWriter& Word(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            code.push_back(static_cast<std::uint8_t>(value >> shift));
        }
        return *this;
    }
    CodeWriter& CallRelative(std::uint32_t target)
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
    CodeWriter code(address);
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
    CodeWriter code(address);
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

// cdecl, the setup pointer as its one argument. The scratch words keep the
// setup pointer and the caller's ESP while every register belongs to the call.
std::vector<std::uint8_t> MethodCallerAssembly(std::uint32_t address)
{
    static_assert(offsetof(MethodCallSetup, target) == 0x00);
    static_assert(offsetof(MethodCallSetup, ecx) == 0x04);
    static_assert(offsetof(MethodCallSetup, edx) == 0x08);
    static_assert(offsetof(MethodCallSetup, ebx) == 0x0C);
    static_assert(offsetof(MethodCallSetup, esi) == 0x10);
    static_assert(offsetof(MethodCallSetup, edi) == 0x14);
    static_assert(offsetof(MethodCallSetup, ebp) == 0x18);
    static_assert(offsetof(MethodCallSetup, argument) == 0x1C);
    static_assert(offsetof(MethodCallSetup, stackBias) == 0x20);
    static_assert(offsetof(MethodCallSetup, espAtCall) == 0x24);
    static_assert(offsetof(MethodCallSetup, espAfterReturn) == 0x2C);
    static_assert(offsetof(MethodCallSetup, eax) == 0x30);
    static_assert(offsetof(MethodCallSetup, ebxAfter) == 0x34);
    static_assert(offsetof(MethodCallSetup, esiAfter) == 0x38);
    static_assert(offsetof(MethodCallSetup, ediAfter) == 0x3C);
    static_assert(offsetof(MethodCallSetup, ebpAfter) == 0x40);

    CodeWriter code(address);
    code.Bytes({0x55, 0x53, 0x56, 0x57}) // push ebp / ebx / esi / edi
        .Bytes({0x8B, 0x44, 0x24, 0x14}) // mov eax, [esp+14h]    the setup
        .Bytes({0xA3})
        .Word(callerSetupSlot) // mov [setup slot], eax
        .Bytes({0x89, 0x25})
        .Word(callerEspSlot)       // mov [esp slot], esp
        .Bytes({0x83, 0xE4, 0xF0}) // and esp, -16
        .Bytes({0x2B, 0x60, 0x20}) // sub esp, [eax+stackBias]
        .Bytes({0xFF, 0x70, 0x1C}) // push dword [eax+argument]
        .Bytes({0x89, 0x60, 0x24}) // mov [eax+espAtCall], esp
        .Bytes({0x8B, 0x48, 0x04}) // mov ecx, [eax+ecx]
        .Bytes({0x8B, 0x50, 0x08}) // mov edx, [eax+edx]
        .Bytes({0x8B, 0x58, 0x0C}) // mov ebx, [eax+ebx]
        .Bytes({0x8B, 0x70, 0x10}) // mov esi, [eax+esi]
        .Bytes({0x8B, 0x78, 0x14}) // mov edi, [eax+edi]
        .Bytes({0x8B, 0x68, 0x18}) // mov ebp, [eax+ebp]
        .Bytes({0xFF, 0x10});      // call [eax+target]
    methodCallerReturnAddress = code.Here();
    code.Bytes({0xA3})
        .Word(callerResultSlot) // mov [result slot], eax
        .Bytes({0xA1})
        .Word(callerSetupSlot)     // mov eax, [setup slot]
        .Bytes({0x89, 0x60, 0x2C}) // mov [eax+espAfterReturn], esp
        .Bytes({0x89, 0x58, 0x34}) // mov [eax+ebxAfter], ebx
        .Bytes({0x89, 0x70, 0x38}) // mov [eax+esiAfter], esi
        .Bytes({0x89, 0x78, 0x3C}) // mov [eax+ediAfter], edi
        .Bytes({0x89, 0x68, 0x40}) // mov [eax+ebpAfter], ebp
        .Bytes({0x8B, 0x0D})
        .Word(callerResultSlot)    // mov ecx, [result slot]
        .Bytes({0x89, 0x48, 0x30}) // mov [eax+eax], ecx
        .Bytes({0x8B, 0x25})
        .Word(callerEspSlot)             // mov esp, [esp slot]
        .Bytes({0x8B, 0xC1})             // mov eax, ecx
        .Bytes({0x5F, 0x5E, 0x5B, 0x5D}) // pop edi / esi / ebx / ebp
        .Bytes({0xC3});                  // ret
    return code.Code();
}

std::string WriteCode(const char* what, std::uint32_t address,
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
    for (std::uint32_t slot : {callerSetupSlot, callerEspSlot, callerResultSlot})
    {
        if (!GameImage::Covers(slot, 4))
        {
            return "the game image does not hold the caller's scratch words";
        }
    }

    physicsMethodCode = build == GameBuild::UnrelocatablePhysicsMethod
                            ? UnrelocatableMethodAssembly()
                            : PhysicsMethodAssembly(HookTargets::physicsMethodAddress);
    stateMethodCode = build == GameBuild::UnrelocatableStateMethod
                          ? UnrelocatableMethodAssembly()
                          : StateMethodAssembly(HookTargets::stateMethodAddress);

    for (std::string problem :
         {WriteCode("physics method", HookTargets::physicsMethodAddress, physicsMethodCode),
          WriteCode("state method", HookTargets::stateMethodAddress, stateMethodCode),
          WriteCode("method caller", methodCallerAddress,
                    MethodCallerAssembly(methodCallerAddress))})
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

std::uint32_t CallMethodWithRegisters(MethodCallSetup& setup)
{
    using Caller = std::uint32_t (*)(MethodCallSetup*);
    setup.returnAddress = methodCallerReturnAddress;
    return reinterpret_cast<Caller>(methodCallerAddress)(&setup);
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
