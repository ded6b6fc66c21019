#pragma once

#include "detour/decoder/OpcodeRow.h"

#include <iterator>

// The two-byte opcode map (0F xx) in 32-bit mode, in opcode order. For the
// SSE and AVX rows the last two columns say under which mandatory prefixes
// (none, 66, F3, F2) the legacy form and the VEX form are defined.

namespace vantrel::x86
{

namespace twobyte
{
using enum ModRm;
using enum Immediate;
using enum X86Flow;
using enum Group;

// Rows that recur throughout the map.
inline constexpr OpcodeRow system = Op(NoModRm); // no operands at all
inline constexpr OpcodeRow general = Op(Any);    // r, r/m at operand size
inline constexpr OpcodeRow cmov = Op(Any);       // cmovcc r, r/m
inline constexpr OpcodeRow setcc = Op(Any);      // setcc r/m8
inline constexpr OpcodeRow jcc = Branch(RelativeFull, ConditionalRelative); // jcc rel32
// bsf / bsr, and with F3 tzcnt / lzcnt; F2 is no form of them.
inline constexpr OpcodeRow bitScan = Sse(Any, NoImmediate, mmxOrSse | prefixF3, noForm);
// ps / pd / ss / sd arithmetic, legacy and VEX.
inline constexpr OpcodeRow allForms = Sse(Any, NoImmediate, anyPrefix, anyPrefix);
// ps / pd only, legacy and VEX.
inline constexpr OpcodeRow packed = Sse(Any, NoImmediate, mmxOrSse, mmxOrSse);
// MMX (no prefix) / SSE2 (66) integer, VEX with 66.
inline constexpr OpcodeRow integer = Sse(Any, NoImmediate, mmxOrSse, prefix66);
// ps / pd and an F3 form, legacy and VEX.
inline constexpr OpcodeRow packedOrF3 =
    Sse(Any, NoImmediate, mmxOrSse | prefixF3, mmxOrSse | prefixF3);
// Conversions with MMX (none, 66) or a general register (F3, F2; also VEX).
inline constexpr OpcodeRow conversion = Sse(Any, NoImmediate, anyPrefix, prefixF3 | prefixF2);
// 66 / F3 / F2 forms only, legacy and VEX.
inline constexpr OpcodeRow notUnprefixed =
    Sse(Any, NoImmediate, prefix66 | prefixF3 | prefixF2, prefix66 | prefixF3 | prefixF2);
// The packed forms have one source; the scalar forms merge into vvvv.
inline constexpr OpcodeRow scalarMerges = NoVvvv(allForms, mmxOrSse);
// movups/pd/ss/sd: as above, but the scalar loads and stores have no vvvv.
inline constexpr OpcodeRow moveUnaligned = NoVvvvWithMemory(scalarMerges, prefixF3 | prefixF2);
// movlps/movhps (a memory half, or movhlps/movlhps between registers) and
// movlpd/movhpd (memory only) merge into vvvv, 128-bit only; movsldup,
// movshdup and movddup have one source of either length.
constexpr OpcodeRow MoveHalf(OpcodeRow row)
{
    return Vex256Under(prefixF3 | prefixF2,
                       MemoryOnlyUnder(prefix66, NoVvvv(row, prefixF3 | prefixF2)));
}
// The stores of one half: memory only, one source, 128-bit only.
inline constexpr OpcodeRow storeHalf =
    Vex128Only(NoVvvv(Sse(MemoryOnly, NoImmediate, mmxOrSse, mmxOrSse)));

// clang-format off
inline constexpr OpcodeRow map[] = {
    Grp(Group6),                                                   // 00 group 6
    Grp(Group7),                                                   // 01 group 7
    general, general,                                              // 02-03 lar / lsl
    undefined,                                                     // 04
    system,                                                        // 05 syscall
    system,                                                        // 06 clts
    system,                                                        // 07 sysret
    system, system,                                                // 08-09 invd / wbinvd
    undefined,                                                     // 0A
    system,                                                        // 0B ud2
    undefined,                                                     // 0C
    Op(MemoryOnly),                                                // 0D prefetch / prefetchw
    system,                                                        // 0E femms
    undefined,                                                     // 0F 3DNow! (not supported)
    moveUnaligned, moveUnaligned,                                  // 10-11 movups/pd/ss/sd
    MoveHalf(allForms),                                            // 12 movlps/hlps/lpd, movsldup
    storeHalf,                                                     // 13 movlps/movlpd m64,xmm
    packed, packed,                                                // 14-15 unpcklps/pd, unpckhps/pd
    MoveHalf(packedOrF3),                                          // 16 movhps/lhps/hpd, movshdup
    storeHalf,                                                     // 17 movhps/movhpd m64,xmm
    Op(Any),                                                       // 18 group 16: prefetch hints
    Op(Any), Op(Any), Op(Any), Op(Any),                            // 19-1C hint nops, bnd*
    Op(Any), Op(Any),                                              // 1D-1E hint nops, endbr32
    Op(Any),                                                       // 1F nop r/m
    RegFields(0x1D, Op(RegisterAlways)),                           // 20 mov r32,cr0/cr2/cr3/cr4
    Op(RegisterAlways),                                            // 21 mov r32,dr
    RegFields(0x1D, Op(RegisterAlways)),                           // 22 mov cr0/cr2/cr3/cr4,r32
    Op(RegisterAlways),                                            // 23 mov dr,r32
    undefined, undefined, undefined, undefined,                    // 24-27
    NoVvvv(packed), NoVvvv(packed),                                // 28-29 movaps/pd
    conversion,                                                    // 2A cvtpi2ps/pd, cvtsi2ss/sd
    NoVvvv(Sse(MemoryOnly, NoImmediate, mmxOrSse, mmxOrSse)),      // 2B movntps/pd
    NoVvvv(conversion),                                            // 2C cvttps2pi/pd2pi/ss2si/sd2si
    NoVvvv(conversion),                                            // 2D cvtps2pi/pd2pi/ss2si/sd2si
    NoVvvv(packed), NoVvvv(packed),                                // 2E-2F ucomiss/sd, comiss/sd
    system, system, system, system,                                // 30-33 wrmsr/rdtsc/rdmsr/rdpmc
    system, system,                                                // 34-35 sysenter / sysexit
    undefined,                                                     // 36
    system,                                                        // 37 getsec
    Escape(RowKind::Escape0F38),                                   // 38 three-byte escape
    undefined,                                                     // 39
    Escape(RowKind::Escape0F3A),                                   // 3A three-byte escape
    undefined, undefined, undefined, undefined, undefined,         // 3B-3F
    cmov, cmov, cmov, cmov, cmov, cmov, cmov, cmov,                // 40-47 cmovo .. cmova
    cmov, cmov, cmov, cmov, cmov, cmov, cmov, cmov,                // 48-4F cmovs .. cmovg
    NoVvvv(Sse(RegisterOnly, NoImmediate, mmxOrSse, mmxOrSse)),    // 50 movmskps/pd
    scalarMerges,                                                  // 51 sqrtps/pd/ss/sd
    NoVvvv(Sse(Any, NoImmediate, noPrefix | prefixF3, noPrefix | prefixF3), noPrefix), // 52 rsqrt
    NoVvvv(Sse(Any, NoImmediate, noPrefix | prefixF3, noPrefix | prefixF3), noPrefix), // 53 rcp
    packed, packed, packed, packed,                                // 54-57 and/andn/or/xor ps/pd
    allForms, allForms,                                            // 58-59 add, mul
    scalarMerges,                                                  // 5A cvtps2pd/pd2ps/ss2sd/sd2ss
    NoVvvv(packedOrF3),                                            // 5B cvtdq2ps/ps2dq/tps2dq
    allForms, allForms, allForms, allForms,                        // 5C-5F sub, min, div, max
    integer, integer, integer, integer,                            // 60-63 punpckl*, packsswb
    integer, integer, integer, integer,                            // 64-67 pcmpgt(b,w,d), packuswb
    integer, integer, integer, integer,                            // 68-6B punpckh*, packssdw
    Sse(Any, NoImmediate, prefix66, prefix66),                     // 6C punpcklqdq
    Sse(Any, NoImmediate, prefix66, prefix66),                     // 6D punpckhqdq
    Vex128Only(NoVvvv(integer)),                                   // 6E movd mm/xmm,r/m32
    NoVvvv(Sse(Any, NoImmediate, mmxOrSse | prefixF3, prefix66 | prefixF3)), // 6F movq, movdq*
    NoVvvv(Sse(Any, Byte, anyPrefix, prefix66 | prefixF3 | prefixF2)), // 70 pshufw/d/hw/lw ib
    SseGroup(Group12, mmxOrSse, prefix66),                         // 71 group 12: word shifts ib
    SseGroup(Group13, mmxOrSse, prefix66),                         // 72 group 13: dword shifts ib
    ByPrefix(SseGroup(Group14, mmxOrSse, prefix66)),               // 73 group 14: qword shifts ib
    integer, integer, integer,                                     // 74-76 pcmpeq(b,w,d)
    NoVvvv(Sse(NoModRm, NoImmediate, noPrefix, noPrefix)),         // 77 emms, vzeroupper/all
    Sse(Any, NoImmediate, noPrefix, noForm),                       // 78 vmread (not SSE4a extrq)
    Sse(Any, NoImmediate, noPrefix, noForm),                       // 79 vmwrite (not SSE4a insertq)
    undefined, undefined,                                          // 7A-7B
    Sse(Any, NoImmediate, prefix66 | prefixF2, prefix66 | prefixF2), // 7C haddpd/ps
    Sse(Any, NoImmediate, prefix66 | prefixF2, prefix66 | prefixF2), // 7D hsubpd/ps
    Vex128Only(NoVvvv(Sse(Any, NoImmediate, mmxOrSse | prefixF3, prefix66 | prefixF3))), // 7E movd
    NoVvvv(Sse(Any, NoImmediate, mmxOrSse | prefixF3, prefix66 | prefixF3)), // 7F movq, movdq*
    jcc, jcc, jcc, jcc, jcc, jcc, jcc, jcc,                        // 80-87 jo .. ja rel32
    jcc, jcc, jcc, jcc, jcc, jcc, jcc, jcc,                        // 88-8F js .. jg rel32
    setcc, setcc, setcc, setcc, setcc, setcc, setcc, setcc,        // 90-97 seto .. seta
    setcc, setcc, setcc, setcc, setcc, setcc, setcc, setcc,        // 98-9F sets .. setg
    system, system,                                                // A0-A1 push fs / pop fs
    system,                                                        // A2 cpuid
    general,                                                       // A3 bt r/m,r
    Op(Any, Byte),                                                 // A4 shld r/m,r,ib
    general,                                                       // A5 shld r/m,r,cl
    undefined, undefined,                                          // A6-A7
    system, system,                                                // A8-A9 push gs / pop gs
    system,                                                        // AA rsm
    Lockable(general),                                             // AB bts r/m,r
    Op(Any, Byte),                                                 // AC shrd r/m,r,ib
    general,                                                       // AD shrd r/m,r,cl
    Vex128Only(NoVvvv(ByPrefix(SseGroup(Group15, anyPrefix, noPrefix)))), // AE group 15
    general,                                                       // AF imul r,r/m
    Lockable(general), Lockable(general),                          // B0-B1 cmpxchg
    Op(MemoryOnly),                                                // B2 lss
    Lockable(general),                                             // B3 btr r/m,r
    Op(MemoryOnly), Op(MemoryOnly),                                // B4-B5 lfs / lgs
    general, general,                                              // B6-B7 movzx
    Sse(Any, NoImmediate, prefixF3, noForm),                       // B8 popcnt (F3 only)
    general,                                                       // B9 ud1 r,r/m
    Grp(Group8),                                                   // BA group 8: bt* r/m,ib
    Lockable(general),                                             // BB btc r/m,r
    bitScan, bitScan,                                              // BC-BD bsf/tzcnt, bsr/lzcnt
    general, general,                                              // BE-BF movsx
    Lockable(general), Lockable(general),                          // C0-C1 xadd
    Sse(Any, Byte, anyPrefix, anyPrefix),                          // C2 cmpps/pd/ss/sd ib
    Sse(MemoryOnly, NoImmediate, noPrefix, noForm),                // C3 movnti
    Vex128Only(Sse(Any, Byte, mmxOrSse, prefix66)),                // C4 pinsrw ib
    Vex128Only(NoVvvv(Sse(RegisterOnly, Byte, mmxOrSse, prefix66))), // C5 pextrw ib
    Sse(Any, Byte, mmxOrSse, mmxOrSse),                            // C6 shufps/pd ib
    ByPrefix(Grp(Group9)),                                         // C7 group 9
    system, system, system, system,                                // C8-CB bswap
    system, system, system, system,                                // CC-CF bswap
    Sse(Any, NoImmediate, prefix66 | prefixF2, prefix66 | prefixF2), // D0 addsubpd/ps
    integer, integer, integer, integer,                            // D1-D4 psrl(w,d,q), paddq
    integer,                                                       // D5 pmullw
    Vex128Only(NoVvvv(Sse(Any, NoImmediate, prefix66, prefix66))), // D6 movq (not movq2dq/dq2q)
    NoVvvv(Sse(RegisterOnly, NoImmediate, mmxOrSse, prefix66)),    // D7 pmovmskb
    integer, integer, integer, integer,                            // D8-DB psubus*, pminub, pand
    integer, integer, integer, integer,                            // DC-DF paddus*, pmaxub, pandn
    integer, integer, integer, integer,                            // E0-E3 pavgb, psra(w,d), pavgw
    integer, integer,                                              // E4-E5 pmulhuw, pmulhw
    NoVvvv(notUnprefixed),                                         // E6 cvttpd2dq/dq2pd/pd2dq
    NoVvvv(Sse(MemoryOnly, NoImmediate, mmxOrSse, prefix66)),      // E7 movntq / movntdq
    integer, integer, integer, integer,                            // E8-EB psubs(b,w), pminsw, por
    integer, integer, integer, integer,                            // EC-EF padds(b,w), pmaxsw, pxor
    NoVvvv(Sse(MemoryOnly, NoImmediate, prefixF2, prefixF2)),      // F0 lddqu
    integer, integer, integer,                                     // F1-F3 psll(w,d,q)
    integer, integer, integer,                                     // F4-F6 pmuludq, pmaddwd, psadbw
    Vex128Only(NoVvvv(Sse(RegisterOnly, NoImmediate, mmxOrSse, prefix66))), // F7 maskmovq/dqu
    integer, integer, integer, integer,                            // F8-FB psub(b,w,d,q)
    integer, integer, integer,                                     // FC-FE padd(b,w,d)
    general,                                                       // FF ud0 r,r/m
};
// clang-format on
static_assert(std::size(map) == 256);

} // namespace twobyte

} // namespace vantrel::x86
