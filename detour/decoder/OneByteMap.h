#pragma once

#include "detour/decoder/OpcodeRow.h"

#include <iterator>

// The one-byte opcode map in 32-bit mode, one row per opcode (or per small run
// of opcodes of the same shape), in opcode order.

namespace vantrel::x86
{

namespace onebyte
{
using enum ModRm;
using enum Immediate;
using enum X86Flow;
using enum Group;

// The r/m,r forms of the arithmetic rows, which a LOCK prefix may make atomic.
inline constexpr OpcodeRow atomic = Lockable(Op(Any));

// clang-format off
inline constexpr OpcodeRow map[] = {
    atomic, atomic, Op(Any), Op(Any),                      // 00-03 add r/m,r / r,r/m
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 04-05 add al,ib / eax,iz
    Op(NoModRm), Op(NoModRm),                            // 06-07 push es / pop es
    atomic, atomic, Op(Any), Op(Any),                      // 08-0B or
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 0C-0D or al,ib / eax,iz
    Op(NoModRm),                                         // 0E    push cs
    Escape(RowKind::Escape0F),                           // 0F    two-byte escape
    atomic, atomic, Op(Any), Op(Any),                      // 10-13 adc
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 14-15 adc al,ib / eax,iz
    Op(NoModRm), Op(NoModRm),                            // 16-17 push ss / pop ss
    atomic, atomic, Op(Any), Op(Any),                      // 18-1B sbb
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 1C-1D sbb al,ib / eax,iz
    Op(NoModRm), Op(NoModRm),                            // 1E-1F push ds / pop ds
    atomic, atomic, Op(Any), Op(Any),                      // 20-23 and
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 24-25 and al,ib / eax,iz
    prefix,                                              // 26    es:
    Op(NoModRm),                                         // 27    daa
    atomic, atomic, Op(Any), Op(Any),                      // 28-2B sub
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 2C-2D sub al,ib / eax,iz
    prefix,                                              // 2E    cs:
    Op(NoModRm),                                         // 2F    das
    atomic, atomic, Op(Any), Op(Any),                      // 30-33 xor
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 34-35 xor al,ib / eax,iz
    prefix,                                              // 36    ss:
    Op(NoModRm),                                         // 37    aaa
    Op(Any), Op(Any), Op(Any), Op(Any),                  // 38-3B cmp
    Op(NoModRm, Byte), Op(NoModRm, Full),                // 3C-3D cmp al,ib / eax,iz
    prefix,                                              // 3E    ds:
    Op(NoModRm),                                         // 3F    aas
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 40-43 inc r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 44-47 inc r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 48-4B dec r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 4C-4F dec r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 50-53 push r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 54-57 push r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 58-5B pop r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 5C-5F pop r32
    Op(NoModRm), Op(NoModRm),                            // 60-61 pusha / popa
    Op(MemoryOnly),                                      // 62    bound (mod = 11 is EVEX)
    Op(Any),                                             // 63    arpl
    prefix, prefix,                                      // 64-65 fs: / gs:
    prefix, prefix,                                      // 66-67 operand / address size
    Op(NoModRm, Full),                                   // 68    push iz
    Op(Any, Full),                                       // 69    imul r,r/m,iz
    Op(NoModRm, Byte),                                   // 6A    push ib
    Op(Any, Byte),                                       // 6B    imul r,r/m,ib
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 6C-6F ins / outs
    Branch(Relative8, ConditionalRelative),              // 70    jo rel8
    Branch(Relative8, ConditionalRelative),              // 71    jno
    Branch(Relative8, ConditionalRelative),              // 72    jb
    Branch(Relative8, ConditionalRelative),              // 73    jae
    Branch(Relative8, ConditionalRelative),              // 74    je
    Branch(Relative8, ConditionalRelative),              // 75    jne
    Branch(Relative8, ConditionalRelative),              // 76    jbe
    Branch(Relative8, ConditionalRelative),              // 77    ja
    Branch(Relative8, ConditionalRelative),              // 78    js
    Branch(Relative8, ConditionalRelative),              // 79    jns
    Branch(Relative8, ConditionalRelative),              // 7A    jp
    Branch(Relative8, ConditionalRelative),              // 7B    jnp
    Branch(Relative8, ConditionalRelative),              // 7C    jl
    Branch(Relative8, ConditionalRelative),              // 7D    jge
    Branch(Relative8, ConditionalRelative),              // 7E    jle
    Branch(Relative8, ConditionalRelative),              // 7F    jg
    Grp(Group1Byte),                                     // 80    group 1 r/m8,ib
    Grp(Group1Full),                                     // 81    group 1 r/m,iz
    Grp(Group1Byte),                                     // 82    group 1 r/m8,ib (alias of 80)
    Grp(Group1Byte),                                     // 83    group 1 r/m,ib
    Op(Any), Op(Any),                                    // 84-85 test r/m,r
    atomic, atomic,                                      // 86-87 xchg r/m,r
    Op(Any), Op(Any), Op(Any), Op(Any),                  // 88-8B mov
    RegFields(0x3F, Op(Any)),                            // 8C    mov r/m,sreg (es..gs)
    Op(MemoryOnly),                                      // 8D    lea
    RegFields(0x3D, Op(Any)),                            // 8E    mov sreg,r/m (not cs)
    Grp(Group1A),                                        // 8F    group 1A: pop r/m
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 90-93 nop / xchg eax,r32
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 94-97 xchg eax,r32
    Op(NoModRm), Op(NoModRm),                            // 98-99 cwde / cdq
    Op(NoModRm, FarPointer),                             // 9A    call ptr16:32
    Op(NoModRm),                                         // 9B    fwait
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // 9C-9F pushf / popf / sahf / lahf
    Op(NoModRm, MemoryOffset), Op(NoModRm, MemoryOffset), // A0-A1 mov al/eax,moffs
    Op(NoModRm, MemoryOffset), Op(NoModRm, MemoryOffset), // A2-A3 mov moffs,al/eax
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // A4-A7 movs / cmps
    Op(NoModRm, Byte), Op(NoModRm, Full),                // A8-A9 test al,ib / eax,iz
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // AA-AD stos / lods
    Op(NoModRm), Op(NoModRm),                            // AE-AF scas
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // B0-B1 mov r8,ib
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // B2-B3 mov r8,ib
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // B4-B5 mov r8,ib
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // B6-B7 mov r8,ib
    Op(NoModRm, Full), Op(NoModRm, Full),                // B8-B9 mov r32,iz
    Op(NoModRm, Full), Op(NoModRm, Full),                // BA-BB mov r32,iz
    Op(NoModRm, Full), Op(NoModRm, Full),                // BC-BD mov r32,iz
    Op(NoModRm, Full), Op(NoModRm, Full),                // BE-BF mov r32,iz
    Op(Any, Byte), Op(Any, Byte),                        // C0-C1 group 2 shifts by ib
    Op(NoModRm, Word, Return),                           // C2    ret iw
    Op(NoModRm, NoImmediate, Return),                    // C3    ret
    Escape(RowKind::VexOrFarLoad),                       // C4    les / three-byte VEX
    Escape(RowKind::VexOrFarLoad),                       // C5    lds / two-byte VEX
    Grp(Group11Byte),                                    // C6    group 11: mov r/m8,ib
    Grp(Group11Full),                                    // C7    group 11: mov r/m,iz
    Op(NoModRm, Enter),                                  // C8    enter iw,ib
    Op(NoModRm),                                         // C9    leave
    Op(NoModRm, Word, Return),                           // CA    retf iw
    Op(NoModRm, NoImmediate, Return),                    // CB    retf
    Op(NoModRm),                                         // CC    int3
    Op(NoModRm, Byte),                                   // CD    int ib
    Op(NoModRm),                                         // CE    into
    Op(NoModRm, NoImmediate, Return),                    // CF    iret
    Op(Any), Op(Any), Op(Any), Op(Any),                  // D0-D3 group 2 shifts by 1 / cl
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // D4-D5 aam ib / aad ib
    undefined,                                           // D6    (salc, undocumented)
    Op(NoModRm),                                         // D7    xlat
    Grp(X87D8), Grp(X87D9), Grp(X87DA), Grp(X87DB),      // D8-DB x87 escapes
    Grp(X87DC), Grp(X87DD), Grp(X87DE), Grp(X87DF),      // DC-DF x87 escapes
    Branch(Relative8, LoopRelative),                     // E0    loopne rel8
    Branch(Relative8, LoopRelative),                     // E1    loope rel8
    Branch(Relative8, LoopRelative),                     // E2    loop rel8
    Branch(Relative8, LoopRelative),                     // E3    jecxz rel8
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // E4-E5 in al/eax,ib
    Op(NoModRm, Byte), Op(NoModRm, Byte),                // E6-E7 out ib,al/eax
    Branch(RelativeFull, CallRelative),                  // E8    call rel32
    Branch(RelativeFull, JumpRelative),                  // E9    jmp rel32
    Branch(FarPointer, JumpIndirect),                    // EA    jmp ptr16:32
    Branch(Relative8, JumpRelative),                     // EB    jmp rel8
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // EC-EF in / out with dx
    prefix,                                              // F0    lock
    Op(NoModRm),                                         // F1    int1
    prefix, prefix,                                      // F2-F3 repne / rep
    Op(NoModRm),                                         // F4    hlt
    Op(NoModRm),                                         // F5    cmc
    Grp(Group3Byte),                                     // F6    group 3 r/m8
    Grp(Group3Full),                                     // F7    group 3 r/m
    Op(NoModRm), Op(NoModRm), Op(NoModRm), Op(NoModRm),  // F8-FB clc / stc / cli / sti
    Op(NoModRm), Op(NoModRm),                            // FC-FD cld / std
    Grp(Group4),                                         // FE    group 4: inc/dec r/m8
    Grp(Group5),                                         // FF    group 5
};
// clang-format on
static_assert(std::size(map) == 256);

} // namespace onebyte

} // namespace vantrel::x86
