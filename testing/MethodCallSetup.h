#pragma once

#include <cstddef>
#include <cstdint>

// A call of a method with the game's member-function convention (object in
// ECX, stack arguments the callee removes) made from hand-written code, as
// compiled game code makes it: every register chosen, the stack misaligned on
// purpose (the game keeps it only 4-byte aligned), and the machine recorded
// as the call came back. For the hook tests and the stand-in game's tests.
struct MethodCallSetup
{
    // Filled in by the caller.
    std::uint32_t target;
    std::uint32_t ecx;
    std::uint32_t edx;
    std::uint32_t ebx;
    std::uint32_t esi;
    std::uint32_t edi;
    std::uint32_t ebp;
    std::uint32_t argument;      // the one stack argument, [esp+4] at the target's entry
    std::uint32_t argumentAbove; // what the caller keeps above it, [esp+8] at the entry
    std::uint32_t stackBias;     // ESP is a multiple of 16 minus this before the argument is pushed
    // Filled in by the call.
    std::uint32_t espAtCall; // with the argument pushed, just before the call
    std::uint32_t returnAddress;
    std::uint32_t espAfterReturn;
    std::uint32_t eax;
    std::uint32_t ebxAfter;
    std::uint32_t esiAfter;
    std::uint32_t ediAfter;
    std::uint32_t ebpAfter;

    // ESP as the target sees it on entry, below the argument and the return
    // address.
    std::uint32_t EspAtEntry() const { return espAtCall - 4; }
};

// The assembly reads and writes the record by these offsets.
static_assert(
    offsetof(MethodCallSetup, target) == 0x00 && offsetof(MethodCallSetup, ecx) == 0x04 &&
    offsetof(MethodCallSetup, edx) == 0x08 && offsetof(MethodCallSetup, ebx) == 0x0C &&
    offsetof(MethodCallSetup, esi) == 0x10 && offsetof(MethodCallSetup, edi) == 0x14 &&
    offsetof(MethodCallSetup, ebp) == 0x18 && offsetof(MethodCallSetup, argument) == 0x1C &&
    offsetof(MethodCallSetup, argumentAbove) == 0x20 &&
    offsetof(MethodCallSetup, stackBias) == 0x24 && offsetof(MethodCallSetup, espAtCall) == 0x28 &&
    offsetof(MethodCallSetup, returnAddress) == 0x2C &&
    offsetof(MethodCallSetup, espAfterReturn) == 0x30 && offsetof(MethodCallSetup, eax) == 0x34 &&
    offsetof(MethodCallSetup, ebxAfter) == 0x38 && offsetof(MethodCallSetup, esiAfter) == 0x3C &&
    offsetof(MethodCallSetup, ediAfter) == 0x40 && offsetof(MethodCallSetup, ebpAfter) == 0x44);

// The stackBias that makes ESP % 16 equal entryRemainder (0, 4, 8 or 12) at
// the target's entry.
constexpr std::uint32_t StackBiasForEntry(std::uint32_t entryRemainder)
{
    return (8u - entryRemainder) & 15u;
}

// A call of target with ECX, the stack argument and the word above it as
// given, ESP at entryRemainder off 16-byte alignment, and EDX, EBX, ESI, EDI
// and EBP each holding a marker of its own, so that a callee that loses,
// swaps or leaks one of them shows.
inline MethodCallSetup MarkedMethodCall(std::uint32_t target, std::uint32_t ecx,
                                        std::uint32_t argument, std::uint32_t argumentAbove,
                                        std::uint32_t entryRemainder)
{
    MethodCallSetup call{};
    call.target = target;
    call.ecx = ecx;
    call.argument = argument;
    call.argumentAbove = argumentAbove;
    call.stackBias = StackBiasForEntry(entryRemainder);
    call.edx = 0xEDEDEDEDu;
    call.ebx = 0xB0B0B0B0u;
    call.esi = 0x51515151u;
    call.edi = 0xD1D1D1D1u;
    call.ebp = 0xEBEBEBEBu;
    return call;
}

// Stores argumentAbove and pushes argument, loads ECX, EDX, EBX, ESI, EDI and
// EBP, calls target and records EAX, ESP and the callee-saved registers after
// it returns. Restores its own caller's registers and stack whatever the
// target did to them. One call at a time: while the target runs, every
// register is the call's, so the record's address waits in a fixed cell.
extern "C" void CallWithRegisters(MethodCallSetup* setup);

// Returns EAX as the target left it.
inline std::uint32_t CallMethodWithRegisters(MethodCallSetup& setup)
{
    CallWithRegisters(&setup);
    return setup.eax;
}
