#pragma once

#include "detour/decoder/OpcodeRow.h"

#include <iterator>

// The three-byte opcode maps 0F 38 xx and 0F 3A xx in 32-bit mode, in opcode
// order. Every 0F 3A instruction takes an imm8. The last two columns say under
// which mandatory prefixes the legacy and the VEX forms are defined.

namespace vantrel::x86
{

namespace threebyte
{
using enum ModRm;
using enum Immediate;
using enum Group;

// SSSE3: MMX without a prefix, XMM with 66; AVX with 66.
inline constexpr OpcodeRow ssse3 = Sse(Any, NoImmediate, mmxOrSse, prefix66);
// SSE4.1, SSE4.2, AES and friends: 66 only, legacy and VEX.
inline constexpr OpcodeRow sse4 = Sse(Any, NoImmediate, prefix66, prefix66);
// AVX, AVX2 and FMA additions with no legacy form: VEX.66 only.
inline constexpr OpcodeRow avx = VexOnly(Any, NoImmediate, prefix66);
// The same in the 0F 3A map, with their imm8.
inline constexpr OpcodeRow sse4Imm = Sse(Any, Byte, prefix66, prefix66);
inline constexpr OpcodeRow avxImm = VexOnly(Any, Byte, prefix66);
// Forms with one source operand: VEX.vvvv must be 1111.
inline constexpr OpcodeRow ssse3Unary = NoVvvv(ssse3);
inline constexpr OpcodeRow sse4Unary = NoVvvv(sse4);
inline constexpr OpcodeRow avxUnary = NoVvvv(avx);
// Operations across the two 128-bit lanes of a 256-bit register.
inline constexpr OpcodeRow acrossLanes = Vex256Only(avx);
inline constexpr OpcodeRow acrossLanesImm = Vex256Only(avxImm);
// movbe (none or 66) moves to or from memory only; crc32 (F2) takes either.
inline constexpr OpcodeRow movbeOrCrc32 =
    MemoryOnlyUnder(mmxOrSse, Sse(Any, NoImmediate, mmxOrSse | prefixF2, noForm));
// BMI1, BMI2: general registers, VEX.L must be 0.
constexpr OpcodeRow Bmi(PrefixSet pp)
{
    return Vex128Only(VexOnly(Any, NoImmediate, pp));
}

// clang-format off
inline constexpr OpcodeRow map0F38[] = {
    ssse3, ssse3, ssse3, ssse3,                            // 00-03 pshufb, phadd(w,d,sw)
    ssse3, ssse3, ssse3, ssse3,                            // 04-07 pmaddubsw, phsub(w,d,sw)
    ssse3, ssse3, ssse3, ssse3,                            // 08-0B psignb/w/d, pmulhrsw
    avx, avx, avxUnary, avxUnary,                          // 0C-0F vpermilps/pd, vtestps/pd
    Sse(Any, NoImmediate, prefix66, noForm),               // 10 pblendvb
    undefined, undefined,                                  // 11-12
    avxUnary,                                              // 13 vcvtph2ps
    Sse(Any, NoImmediate, prefix66, noForm),               // 14 blendvps
    Sse(Any, NoImmediate, prefix66, noForm),               // 15 blendvpd
    acrossLanes,                                           // 16 vpermps
    sse4Unary,                                             // 17 ptest
    avxUnary,                                              // 18 vbroadcastss
    Vex256Only(avxUnary),                                  // 19 vbroadcastsd
    Vex256Only(NoVvvv(VexOnly(MemoryOnly, NoImmediate, prefix66))), // 1A vbroadcastf128
    undefined,                                             // 1B
    ssse3Unary, ssse3Unary, ssse3Unary,                    // 1C-1E pabsb/w/d
    undefined,                                             // 1F
    sse4Unary, sse4Unary, sse4Unary,                       // 20-22 pmovsxbw, bd, bq
    sse4Unary, sse4Unary, sse4Unary,                       // 23-25 pmovsxwd, wq, dq
    undefined, undefined,                                  // 26-27
    sse4, sse4,                                            // 28-29 pmuldq, pcmpeqq
    NoVvvv(Sse(MemoryOnly, NoImmediate, prefix66, prefix66)), // 2A movntdqa
    sse4,                                                  // 2B packusdw
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 2C vmaskmovps load
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 2D vmaskmovpd load
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 2E vmaskmovps store
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 2F vmaskmovpd store
    sse4Unary, sse4Unary, sse4Unary,                       // 30-32 pmovzxbw, bd, bq
    sse4Unary, sse4Unary, sse4Unary,                       // 33-35 pmovzxwd, wq, dq
    acrossLanes,                                           // 36 vpermd
    sse4,                                                  // 37 pcmpgtq
    sse4, sse4, sse4, sse4,                                // 38-3B pminsb, pminsd, pminuw, pminud
    sse4, sse4, sse4, sse4,                                // 3C-3F pmaxsb, pmaxsd, pmaxuw, pmaxud
    sse4,                                                  // 40 pmulld
    Vex128Only(sse4Unary),                                 // 41 phminposuw
    undefined, undefined, undefined,                       // 42-44
    avx, avx, avx,                                         // 45-47 vpsrlv, vpsrav, vpsllv
    undefined, undefined, undefined, undefined,            // 48-4B
    undefined, undefined, undefined, undefined,            // 4C-4F
    undefined, undefined, undefined, undefined,            // 50-53
    undefined, undefined, undefined, undefined,            // 54-57
    avxUnary, avxUnary,                                    // 58-59 vpbroadcastd/q
    Vex256Only(NoVvvv(VexOnly(MemoryOnly, NoImmediate, prefix66))), // 5A vbroadcasti128
    undefined,                                             // 5B
    undefined, undefined, undefined, undefined,            // 5C-5F
    undefined, undefined, undefined, undefined,            // 60-63
    undefined, undefined, undefined, undefined,            // 64-67
    undefined, undefined, undefined, undefined,            // 68-6B
    undefined, undefined, undefined, undefined,            // 6C-6F
    undefined, undefined, undefined, undefined,            // 70-73
    undefined, undefined, undefined, undefined,            // 74-77
    avxUnary, avxUnary,                                    // 78-79 vpbroadcastb/w
    undefined, undefined,                                  // 7A-7B
    undefined, undefined, undefined, undefined,            // 7C-7F
    Sse(MemoryOnly, NoImmediate, prefix66, noForm),        // 80 invept
    Sse(MemoryOnly, NoImmediate, prefix66, noForm),        // 81 invvpid
    Sse(MemoryOnly, NoImmediate, prefix66, noForm),        // 82 invpcid
    undefined,                                             // 83
    undefined, undefined, undefined, undefined,            // 84-87
    undefined, undefined, undefined, undefined,            // 88-8B
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 8C vpmaskmovd/q load
    undefined,                                             // 8D
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 8E vpmaskmovd/q store
    undefined,                                             // 8F
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 90 vpgatherdd/dq
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 91 vpgatherqd/qq
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 92 vgatherdps/dpd
    VexOnly(MemoryOnly, NoImmediate, prefix66),            // 93 vgatherqps/qpd
    undefined, undefined,                                  // 94-95
    avx, avx,                                              // 96-97 vfmaddsub132, vfmsubadd132
    avx, avx, avx, avx,                                    // 98-9B vfmadd132, vfmsub132
    avx, avx, avx, avx,                                    // 9C-9F vfnmadd132, vfnmsub132
    undefined, undefined, undefined, undefined,            // A0-A3
    undefined, undefined,                                  // A4-A5
    avx, avx,                                              // A6-A7 vfmaddsub213, vfmsubadd213
    avx, avx, avx, avx,                                    // A8-AB vfmadd213, vfmsub213
    avx, avx, avx, avx,                                    // AC-AF vfnmadd213, vfnmsub213
    undefined, undefined, undefined, undefined,            // B0-B3
    undefined, undefined,                                  // B4-B5
    avx, avx,                                              // B6-B7 vfmaddsub231, vfmsubadd231
    avx, avx, avx, avx,                                    // B8-BB vfmadd231, vfmsub231
    avx, avx, avx, avx,                                    // BC-BF vfnmadd231, vfnmsub231
    undefined, undefined, undefined, undefined,            // C0-C3
    undefined, undefined, undefined, undefined,            // C4-C7
    Sse(Any, NoImmediate, noPrefix, noForm),               // C8 sha1nexte
    Sse(Any, NoImmediate, noPrefix, noForm),               // C9 sha1msg1
    Sse(Any, NoImmediate, noPrefix, noForm),               // CA sha1msg2
    Sse(Any, NoImmediate, noPrefix, noForm),               // CB sha256rnds2
    Sse(Any, NoImmediate, noPrefix, noForm),               // CC sha256msg1
    Sse(Any, NoImmediate, noPrefix, noForm),               // CD sha256msg2
    undefined,                                             // CE
    sse4,                                                  // CF gf2p8mulb
    undefined, undefined, undefined, undefined,            // D0-D3
    undefined, undefined, undefined, undefined,            // D4-D7
    undefined, undefined, undefined,                       // D8-DA
    Vex128Only(sse4Unary),                                 // DB aesimc
    sse4, sse4, sse4, sse4,                                // DC-DF aesenc(last), aesdec(last)
    undefined, undefined, undefined, undefined,            // E0-E3
    undefined, undefined, undefined, undefined,            // E4-E7
    undefined, undefined, undefined, undefined,            // E8-EB
    undefined, undefined, undefined, undefined,            // EC-EF
    movbeOrCrc32,                                          // F0 movbe r,m / crc32 r,r/m8
    movbeOrCrc32,                                          // F1 movbe m,r / crc32 r,r/m
    Bmi(noPrefix),                                         // F2 andn
    Vex128Only(SseGroup(Group17, noForm, noPrefix)),       // F3 group 17: blsr, blsmsk, blsi
    undefined,                                             // F4
    Bmi(noPrefix | prefixF3 | prefixF2),                   // F5 bzhi, pext, pdep
    Vex128Only(Sse(Any, NoImmediate, prefix66 | prefixF3, prefixF2)), // F6 adcx, adox / mulx
    Bmi(anyPrefix),                                        // F7 bextr, shlx, sarx, shrx
    undefined, undefined, undefined, undefined,            // F8-FB
    undefined, undefined, undefined, undefined,            // FC-FF
};
// clang-format on
static_assert(std::size(map0F38) == 256);

// clang-format off
inline constexpr OpcodeRow map0F3A[] = {
    Vex256Only(NoVvvv(avxImm)), Vex256Only(NoVvvv(avxImm)), // 00-01 vpermq, vpermpd
    avxImm,                                                // 02 vpblendd
    undefined,                                             // 03
    NoVvvv(avxImm), NoVvvv(avxImm),                        // 04-05 vpermilps/pd ib
    acrossLanesImm,                                        // 06 vperm2f128
    undefined,                                             // 07
    NoVvvv(sse4Imm), NoVvvv(sse4Imm),                      // 08-09 roundps/pd
    sse4Imm, sse4Imm,                                      // 0A-0B roundss/sd
    sse4Imm, sse4Imm, sse4Imm,                             // 0C-0E blendps/pd, pblendw
    Sse(Any, Byte, mmxOrSse, prefix66),                    // 0F palignr
    undefined, undefined, undefined, undefined,            // 10-13
    Vex128Only(NoVvvv(sse4Imm)), Vex128Only(NoVvvv(sse4Imm)), // 14-15 pextrb/w
    Vex128Only(NoVvvv(sse4Imm)), Vex128Only(NoVvvv(sse4Imm)), // 16-17 pextrd, extractps
    acrossLanesImm,                                        // 18 vinsertf128
    Vex256Only(NoVvvv(avxImm)),                            // 19 vextractf128
    undefined, undefined, undefined,                       // 1A-1C
    NoVvvv(avxImm),                                        // 1D vcvtps2ph
    undefined, undefined,                                  // 1E-1F
    Vex128Only(sse4Imm), Vex128Only(sse4Imm),              // 20-21 pinsrb, insertps
    Vex128Only(sse4Imm),                                   // 22 pinsrd
    undefined,                                             // 23
    undefined, undefined, undefined, undefined,            // 24-27
    undefined, undefined, undefined, undefined,            // 28-2B
    undefined, undefined, undefined, undefined,            // 2C-2F
    undefined, undefined, undefined, undefined,            // 30-33
    undefined, undefined, undefined, undefined,            // 34-37
    acrossLanesImm,                                        // 38 vinserti128
    Vex256Only(NoVvvv(avxImm)),                            // 39 vextracti128
    undefined, undefined,                                  // 3A-3B
    undefined, undefined, undefined, undefined,            // 3C-3F
    sse4Imm,                                               // 40 dpps
    Vex128Only(sse4Imm),                                   // 41 dppd
    sse4Imm,                                               // 42 mpsadbw
    undefined,                                             // 43
    sse4Imm,                                               // 44 pclmulqdq
    undefined,                                             // 45
    acrossLanesImm,                                        // 46 vperm2i128
    undefined,                                             // 47
    undefined, undefined,                                  // 48-49 (XOP, not supported)
    avxImm, avxImm, avxImm,                                // 4A-4C vblendvps/pd, vpblendvb (is4)
    undefined, undefined, undefined,                       // 4D-4F
    undefined, undefined, undefined, undefined,            // 50-53
    undefined, undefined, undefined, undefined,            // 54-57
    undefined, undefined, undefined, undefined,            // 58-5B
    undefined, undefined, undefined, undefined,            // 5C-5F (FMA4, not supported)
    Vex128Only(NoVvvv(sse4Imm)), Vex128Only(NoVvvv(sse4Imm)), // 60-61 pcmpestrm/i
    Vex128Only(NoVvvv(sse4Imm)), Vex128Only(NoVvvv(sse4Imm)), // 62-63 pcmpistrm/i
    undefined, undefined, undefined, undefined,            // 64-67
    undefined, undefined, undefined, undefined,            // 68-6B
    undefined, undefined, undefined, undefined,            // 6C-6F
    undefined, undefined, undefined, undefined,            // 70-73
    undefined, undefined, undefined, undefined,            // 74-77
    undefined, undefined, undefined, undefined,            // 78-7B
    undefined, undefined, undefined, undefined,            // 7C-7F
    undefined, undefined, undefined, undefined,            // 80-83
    undefined, undefined, undefined, undefined,            // 84-87
    undefined, undefined, undefined, undefined,            // 88-8B
    undefined, undefined, undefined, undefined,            // 8C-8F
    undefined, undefined, undefined, undefined,            // 90-93
    undefined, undefined, undefined, undefined,            // 94-97
    undefined, undefined, undefined, undefined,            // 98-9B
    undefined, undefined, undefined, undefined,            // 9C-9F
    undefined, undefined, undefined, undefined,            // A0-A3
    undefined, undefined, undefined, undefined,            // A4-A7
    undefined, undefined, undefined, undefined,            // A8-AB
    undefined, undefined, undefined, undefined,            // AC-AF
    undefined, undefined, undefined, undefined,            // B0-B3
    undefined, undefined, undefined, undefined,            // B4-B7
    undefined, undefined, undefined, undefined,            // B8-BB
    undefined, undefined, undefined, undefined,            // BC-BF
    undefined, undefined, undefined, undefined,            // C0-C3
    undefined, undefined, undefined, undefined,            // C4-C7
    undefined, undefined, undefined, undefined,            // C8-CB
    Sse(Any, Byte, noPrefix, noForm),                      // CC sha1rnds4
    undefined,                                             // CD
    sse4Imm, sse4Imm,                                      // CE-CF gf2p8affineqb, gf2p8affineinvqb
    undefined, undefined, undefined, undefined,            // D0-D3
    undefined, undefined, undefined, undefined,            // D4-D7
    undefined, undefined, undefined, undefined,            // D8-DB
    undefined, undefined, undefined,                       // DC-DE
    Vex128Only(NoVvvv(sse4Imm)),                           // DF aeskeygenassist
    undefined, undefined, undefined, undefined,            // E0-E3
    undefined, undefined, undefined, undefined,            // E4-E7
    undefined, undefined, undefined, undefined,            // E8-EB
    undefined, undefined, undefined, undefined,            // EC-EF
    Vex128Only(NoVvvv(VexOnly(Any, Byte, prefixF2))),      // F0 rorx
    undefined, undefined, undefined,                       // F1-F3
    undefined, undefined, undefined, undefined,            // F4-F7
    undefined, undefined, undefined, undefined,            // F8-FB
    undefined, undefined, undefined, undefined,            // FC-FF
};
// clang-format on
static_assert(std::size(map0F3A) == 256);

} // namespace threebyte

inline constexpr const OpcodeRow (&threeByteMap0F3A)[256] = threebyte::map0F3A;

} // namespace vantrel::x86
