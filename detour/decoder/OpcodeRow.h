#pragma once

#include "detour/decoder/X86Decoder.h"

#include <compare>
#include <cstdint>

// The vocabulary of the opcode tables. Each opcode map is a 256-row table of
// OpcodeRow, so that a row can be checked against the processor manual's
// opcode map at a glance; the decoder itself only interprets the columns.

namespace vantrel::x86
{

// What a row stands for before any operand is read.
enum class RowKind : std::uint8_t
{
    Undefined,    // undefined, reserved or invalid in 32-bit mode: refuse
    Instruction,  // operands follow as described by the row
    Prefix,       // a legacy prefix, consumed before the opcode
    Escape0F,     // 0F: the two-byte map
    Escape0F38,   // 0F 38: the first three-byte map
    Escape0F3A,   // 0F 3A: the second three-byte map
    VexOrFarLoad, // C4 LES / C5 LDS, or a VEX prefix when the next byte has mod = 11
    Group,        // the ModRM reg field selects a row of an opcode-extension group
};

// Whether a ModRM byte follows the opcode and which forms of it are defined.
enum class ModRm : std::uint8_t
{
    NoModRm,        // no ModRM byte
    Any,            // register or memory operand
    MemoryOnly,     // mod = 11 is undefined (lea, les, movntps...)
    RegisterOnly,   // mod != 11 is undefined (movmskps, psrlw imm...)
    RegisterAlways, // mov to or from CRn/DRn: mod is ignored, never a displacement
};

// The immediate (or offset, or branch displacement) that follows ModRM.
enum class Immediate : std::uint8_t
{
    NoImmediate,
    Byte,         // ib
    Word,         // iw, whatever the operand size (ret imm16)
    Full,         // iz: imm32, imm16 under a 66 prefix
    Enter,        // iw ib
    FarPointer,   // ptr16:32, ptr16:16 under a 66 prefix
    MemoryOffset, // moffs: a 32-bit address, a 16-bit one under a 67 prefix
    Relative8,    // rel8
    RelativeFull, // rel32, rel16 under a 66 prefix
};

// Opcode-extension groups: the ModRM reg field picks one of eight rows.
enum class Group : std::uint8_t
{
    NoGroup,
    Group1Byte,  // 80, 82, 83: add/or/adc/sbb/and/sub/xor/cmp r/m,ib
    Group1Full,  // 81: the same with iz
    Group1A,     // 8F: pop
    Group3Byte,  // F6: test/not/neg/mul/imul/div/idiv r/m8
    Group3Full,  // F7: the same at operand size
    Group4,      // FE: inc/dec r/m8
    Group5,      // FF: inc/dec/call/callf/jmp/jmpf/push
    Group11Byte, // C6: mov r/m8, imm8; xabort
    Group11Full, // C7: mov r/m, imm
    Group6,      // 0F 00: sldt/str/lldt/ltr/verr/verw
    Group7,      // 0F 01: descriptor tables and system instructions
    Group8,      // 0F BA: bt/bts/btr/btc imm8
    // The groups below that come in fours are selected by the mandatory
    // prefix (none, 66, F3, F2, in this order), as the manual's tables do.
    Group9,        // 0F C7: cmpxchg8b, xsave family, vmx, rdrand/rdseed
    Group9With66,  //       with 66: vmclear, 16-bit rdrand/rdseed
    Group9WithF3,  //       with F3: vmxon, rdpid
    Group9WithF2,  //       with F2: cmpxchg8b with xacquire
    Group12,       // 0F 71: word shifts by imm8
    Group13,       // 0F 72: doubleword shifts by imm8
    Group14,       // 0F 73: quadword shifts by imm8
    Group14With66, //      with 66: also the byte shifts of the whole register
    Group14WithF3, //      no form
    Group14WithF2, //      no form
    Group15,       // 0F AE: fxsave family, fences, vldmxcsr/vstmxcsr
    Group15With66, //      with 66: clwb, clflushopt, tpause
    Group15WithF3, //      with F3: ptwrite, incsspd, clrssbsy, umonitor
    Group15WithF2, //      with F2: umwait
    Group17,       // VEX 0F 38 F3: blsr, blsmsk, blsi
    X87D8,         // D8..DF: the x87 escapes, one group each
    X87D9,
    X87DA,
    X87DB,
    X87DC,
    X87DD,
    X87DE,
    X87DF,
};

// The mandatory prefixes under which a row of the 0F maps is defined: the
// legacy prefix that selects the SSE form, or a VEX prefix's pp field.
using PrefixSet = std::uint8_t;
inline constexpr PrefixSet noPrefix = 1 << 0;
inline constexpr PrefixSet prefix66 = 1 << 1;
inline constexpr PrefixSet prefixF3 = 1 << 2;
inline constexpr PrefixSet prefixF2 = 1 << 3;
inline constexpr PrefixSet noForm = 0;
inline constexpr PrefixSet anyPrefix = noPrefix | prefix66 | prefixF3 | prefixF2;
inline constexpr PrefixSet mmxOrSse = noPrefix | prefix66;

// Bit n of a mask of ModRM reg values: the value n is defined.
inline constexpr std::uint8_t allRegisters = 0xFF;

struct OpcodeRow
{
    RowKind kind = RowKind::Undefined;
    ModRm modRm = ModRm::NoModRm;
    Immediate immediate = Immediate::NoImmediate;
    X86Flow flow = X86Flow::Sequential;
    Group group = Group::NoGroup;
    PrefixSet legacy = anyPrefix; // mandatory prefixes without VEX
    PrefixSet vex128 = noForm;    // VEX pp values with a defined VEX.L = 0 form
    PrefixSet vex256 = noForm;    // VEX pp values with a defined VEX.L = 1 form
    // VEX pp values whose form has no operand in VEX.vvvv, which must then
    // be 1111; the second set only when the operand is in memory.
    PrefixSet vvvvUnused = noForm;
    PrefixSet vvvvUnusedWithMemory = noForm;
    PrefixSet registerRefused = noForm;    // mandatory prefixes without a mod = 11 form
    std::uint8_t regFields = allRegisters; // ModRM reg values that name a register
    bool lockable = false;                 // takes a LOCK prefix with a memory operand
    bool groupByPrefix = false;            // the mandatory prefix picks one of four groups

    constexpr auto operator<=>(const OpcodeRow&) const = default;
};

// Row builders, named so that a table row reads like the manual's entry.
inline constexpr OpcodeRow undefined{};
inline constexpr OpcodeRow prefix{RowKind::Prefix};

constexpr OpcodeRow Op(ModRm modRm, Immediate immediate = Immediate::NoImmediate,
                       X86Flow flow = X86Flow::Sequential)
{
    return {RowKind::Instruction, modRm, immediate, flow};
}

constexpr OpcodeRow Branch(Immediate immediate, X86Flow flow)
{
    return {RowKind::Instruction, ModRm::NoModRm, immediate, flow};
}

constexpr OpcodeRow Grp(Group group)
{
    return {RowKind::Group, ModRm::Any, Immediate::NoImmediate, X86Flow::Sequential, group};
}

// A read-modify-write instruction that a LOCK prefix may make atomic.
constexpr OpcodeRow Lockable(OpcodeRow row)
{
    row.lockable = true;
    return row;
}

constexpr OpcodeRow Escape(RowKind kind)
{
    return {kind};
}

// An SSE-style row: defined under the listed legacy mandatory prefixes and,
// with a VEX prefix of either length, under the listed pp values.
constexpr OpcodeRow Sse(ModRm modRm, Immediate immediate, PrefixSet legacy, PrefixSet vex)
{
    return {RowKind::Instruction, modRm,  immediate, X86Flow::Sequential,
            Group::NoGroup,       legacy, vex,       vex};
}

// A row that exists only in VEX form (AVX, AVX2, FMA, BMI).
constexpr OpcodeRow VexOnly(ModRm modRm, Immediate immediate, PrefixSet vex)
{
    return Sse(modRm, immediate, noForm, vex);
}

constexpr OpcodeRow SseGroup(Group group, PrefixSet legacy, PrefixSet vex)
{
    return {RowKind::Group,
            ModRm::Any,
            Immediate::NoImmediate,
            X86Flow::Sequential,
            group,
            legacy,
            vex,
            vex};
}

// A group whose rows depend on the mandatory prefix: group is the first of
// four consecutive groups (none, 66, F3, F2).
constexpr OpcodeRow ByPrefix(OpcodeRow row)
{
    row.groupByPrefix = true;
    return row;
}

// The VEX forms exist with VEX.L = 0 only (128-bit or scalar, L must be 0).
constexpr OpcodeRow Vex128Only(OpcodeRow row)
{
    row.vex256 = noForm;
    return row;
}

// The VEX forms exist with VEX.L = 1 only (256-bit lanes, permutes).
constexpr OpcodeRow Vex256Only(OpcodeRow row)
{
    row.vex128 = noForm;
    return row;
}

// Under the pp values outside pp, the VEX forms exist with VEX.L = 0 only.
constexpr OpcodeRow Vex256Under(PrefixSet pp, OpcodeRow row)
{
    row.vex256 &= pp;
    return row;
}

// The VEX forms under pp (all of them by default) have no operand in vvvv.
constexpr OpcodeRow NoVvvv(OpcodeRow row, PrefixSet pp = anyPrefix)
{
    row.vvvvUnused = static_cast<PrefixSet>((row.vex128 | row.vex256) & pp);
    return row;
}

// The same, only where the operand is in memory (scalar loads and stores).
constexpr OpcodeRow NoVvvvWithMemory(OpcodeRow row, PrefixSet pp)
{
    row.vvvvUnusedWithMemory = pp;
    return row;
}

// Under the mandatory prefixes pp the instruction takes a memory operand only.
constexpr OpcodeRow MemoryOnlyUnder(PrefixSet pp, OpcodeRow row)
{
    row.registerRefused = pp;
    return row;
}

// Only the ModRM reg values in mask name a register (segment or control).
constexpr OpcodeRow RegFields(std::uint8_t mask, OpcodeRow row)
{
    row.regFields = mask;
    return row;
}

// One row of an opcode-extension group, for one value of the ModRM reg field.
struct GroupRow
{
    bool legacy = false;            // defined without a VEX prefix
    bool memory = false;            // defined with a memory operand (mod != 11)
    std::uint8_t registerForms = 0; // bit n: defined with mod = 11 and rm = n
    Immediate immediate = Immediate::NoImmediate;
    X86Flow flow = X86Flow::Sequential;
    bool lockable = false; // takes a LOCK prefix with a memory operand
    bool vex = false;      // defined with a VEX prefix (the opcode row says which)

    constexpr auto operator<=>(const GroupRow&) const = default;
};

inline constexpr GroupRow undefinedForm{};

constexpr GroupRow Both(Immediate immediate = Immediate::NoImmediate,
                        X86Flow flow = X86Flow::Sequential)
{
    return {true, true, allRegisters, immediate, flow};
}

constexpr GroupRow Lockable(GroupRow row)
{
    row.lockable = true;
    return row;
}

constexpr GroupRow MemoryForm(X86Flow flow = X86Flow::Sequential)
{
    return {true, true, 0, Immediate::NoImmediate, flow};
}

constexpr GroupRow RegisterForms(std::uint8_t rms, Immediate immediate = Immediate::NoImmediate)
{
    return {true, false, rms, immediate};
}

constexpr GroupRow MemoryAndRegisterForms(std::uint8_t rms)
{
    return {true, true, rms};
}

// The form exists with a VEX prefix as well.
constexpr GroupRow AlsoVex(GroupRow row)
{
    row.vex = true;
    return row;
}

// The form exists with a VEX prefix only.
constexpr GroupRow OnlyVex(GroupRow row)
{
    row.legacy = false;
    row.vex = true;
    return row;
}

} // namespace vantrel::x86
