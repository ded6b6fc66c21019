#pragma once

#include <cstddef>
#include <cstdint>

// A call into a hook made the way compiled game code makes it, with chosen
// register values and a chosen stack misalignment, recording what the machine
// looked like when the call came back.
struct MachineCall
{
    // Set by the test.
    const void* target;
    std::uint32_t stackAdjust; // from AdjustForEntryAlignment
    std::uint32_t argument0;   // [esp+4] at the target's entry
    std::uint32_t argument1;   // [esp+8] at the target's entry
    std::uint32_t ecx;
    std::uint32_t edx;
    std::uint32_t ebx;
    std::uint32_t esi;
    std::uint32_t edi;

    // Filled in by CallWithMachineState. During the call EBP holds the
    // address of this record.
    std::uint32_t eax;
    std::uint32_t espBeforeArguments;
    std::uint32_t espAfterReturn;
    std::uint32_t returnAddress;
    std::uint32_t ebxAfter;
    std::uint32_t esiAfter;
    std::uint32_t ediAfter;
    std::uint32_t savedEsp;

    // ESP as the target sees it on entry: below the two arguments and the
    // return address.
    std::uint32_t EspAtEntry() const { return espBeforeArguments - 12; }
};

// The assembly reads and writes the record by these offsets.
static_assert(offsetof(MachineCall, target) == 0 && offsetof(MachineCall, stackAdjust) == 4 &&
              offsetof(MachineCall, argument0) == 8 && offsetof(MachineCall, argument1) == 12 &&
              offsetof(MachineCall, ecx) == 16 && offsetof(MachineCall, edx) == 20 &&
              offsetof(MachineCall, ebx) == 24 && offsetof(MachineCall, esi) == 28 &&
              offsetof(MachineCall, edi) == 32 && offsetof(MachineCall, eax) == 36 &&
              offsetof(MachineCall, espBeforeArguments) == 40 &&
              offsetof(MachineCall, espAfterReturn) == 44 &&
              offsetof(MachineCall, returnAddress) == 48 && offsetof(MachineCall, ebxAfter) == 52 &&
              offsetof(MachineCall, esiAfter) == 56 && offsetof(MachineCall, ediAfter) == 60 &&
              offsetof(MachineCall, savedEsp) == 64);

// The stackAdjust that makes ESP % 16 equal entryRemainder (0, 4, 8 or 12) at
// the target's entry, as the game's 4-byte-aligned stack may.
constexpr std::uint32_t AdjustForEntryAlignment(std::uint32_t entryRemainder)
{
    return (4u - entryRemainder) & 15u;
}

// Pushes argument1 then argument0, loads ECX, EDX, EBX, ESI and EDI, calls
// target and records EAX, ESP and the callee-saved registers after it
// returns. Restores its own caller's registers and stack whatever the target
// did to ESP.
extern "C" void CallWithMachineState(MachineCall* call);
