#pragma once

#include "detour/decoder/OpcodeRow.h"

#include <cstddef>
#include <iterator>

// The opcode-extension groups, where the ModRM reg field (/0../7) picks the
// instruction, and the x87 escapes D8..DF, which work the same way. Each row
// says whether the memory form is defined and, bit n for rm = n, which
// register forms (mod = 11) are; some register forms are whole instructions
// of their own (0F 01 D0 xgetbv, D9 E8 fld1).

namespace vantrel::x86
{

struct GroupTable
{
    Group group;
    GroupRow rows[8];
};

namespace groups
{
using enum Immediate;
using enum X86Flow;
using enum Group;

inline constexpr GroupTable tables[] = {
    {NoGroup, {}},
    {Group1Byte,
     {
         Lockable(Both(Byte)), // /0 add r/m,ib
         Lockable(Both(Byte)), // /1 or
         Lockable(Both(Byte)), // /2 adc
         Lockable(Both(Byte)), // /3 sbb
         Lockable(Both(Byte)), // /4 and
         Lockable(Both(Byte)), // /5 sub
         Lockable(Both(Byte)), // /6 xor
         Both(Byte),           // /7 cmp
     }},
    {Group1Full,
     {
         Lockable(Both(Full)), // /0 add r/m,iz
         Lockable(Both(Full)), // /1 or
         Lockable(Both(Full)), // /2 adc
         Lockable(Both(Full)), // /3 sbb
         Lockable(Both(Full)), // /4 and
         Lockable(Both(Full)), // /5 sub
         Lockable(Both(Full)), // /6 xor
         Both(Full),           // /7 cmp
     }},
    {Group1A,
     {
         Both(),        // /0 pop r/m
         undefinedForm, // /1../7 would be an XOP prefix (not supported)
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
     }},
    {Group3Byte,
     {
         Both(Byte),       // /0 test r/m8,ib
         Both(Byte),       // /1 test r/m8,ib (alias)
         Lockable(Both()), // /2 not
         Lockable(Both()), // /3 neg
         Both(),           // /4 mul
         Both(),           // /5 imul
         Both(),           // /6 div
         Both(),           // /7 idiv
     }},
    {Group3Full,
     {
         Both(Full),       // /0 test r/m,iz
         Both(Full),       // /1 test r/m,iz (alias)
         Lockable(Both()), // /2 not
         Lockable(Both()), // /3 neg
         Both(),           // /4 mul
         Both(),           // /5 imul
         Both(),           // /6 div
         Both(),           // /7 idiv
     }},
    {Group4,
     {
         Lockable(Both()), // /0 inc r/m8
         Lockable(Both()), // /1 dec r/m8
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
     }},
    {Group5,
     {
         Lockable(Both()),                // /0 inc r/m
         Lockable(Both()),                // /1 dec r/m
         Both(),                          // /2 call r/m (returns here)
         MemoryForm(),                    // /3 call m16:32
         Both(NoImmediate, JumpIndirect), // /4 jmp r/m
         MemoryForm(JumpIndirect),        // /5 jmp m16:32
         Both(),                          // /6 push r/m
         undefinedForm,                   // /7
     }},
    {Group11Byte,
     {
         Both(Byte), // /0 mov r/m8,ib
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, undefinedForm, undefinedForm,
         RegisterForms(0x01, Byte), // /7 F8 xabort ib
     }},
    {Group11Full,
     {
         Both(Full), // /0 mov r/m,iz
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, undefinedForm, undefinedForm,
         undefinedForm, // /7 F8 xbegin: a relative branch the relocator cannot move
     }},
    {Group6,
     {
         Both(),                       // /0 sldt
         Both(),                       // /1 str
         Both(),                       // /2 lldt
         Both(),                       // /3 ltr
         Both(),                       // /4 verr
         Both(),                       // /5 verw
         undefinedForm, undefinedForm, // /6../7
     }},
    {Group7,
     {
         MemoryAndRegisterForms(0x1E), // /0 sgdt; C1 vmcall, C2 vmlaunch, C3 vmresume, C4 vmxoff
         MemoryAndRegisterForms(0x8F), // /1 sidt; C8 monitor, C9 mwait, CA clac, CB stac, CF encls
         MemoryAndRegisterForms(0xF3), // /2 lgdt; D0 xgetbv, D1 xsetbv, D4 vmfunc, D5 xend,
                                       //    D6 xtest, D7 enclu
         MemoryAndRegisterForms(0xFF), // /3 lidt; D8..DF vmrun .. invlpga
         Both(),                       // /4 smsw
         RegisterForms(0xC1),          // /5 E8 serialize, EE rdpkru, EF wrpkru
         Both(),                       // /6 lmsw
         MemoryAndRegisterForms(0x3E), // /7 invlpg; F9 rdtscp, FA monitorx, FB mwaitx,
                                       //    FC clzero, FD rdpru (F8 swapgs is 64-bit only)
     }},
    {Group8,
     {
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /0../3
         Both(Byte),                                                 // /4 bt r/m,ib
         Lockable(Both(Byte)),                                       // /5 bts r/m,ib
         Lockable(Both(Byte)),                                       // /6 btr r/m,ib
         Lockable(Both(Byte)),                                       // /7 btc r/m,ib
     }},
    {Group9,
     {
         undefinedForm,          // /0
         Lockable(MemoryForm()), // /1 cmpxchg8b m64
         undefinedForm,          // /2
         MemoryForm(),           // /3 xrstors
         MemoryForm(),           // /4 xsavec
         MemoryForm(),           // /5 xsaves
         Both(),                 // /6 vmptrld m64; rdrand r
         Both(),                 // /7 vmptrst m64; rdseed r
     }},
    {Group9With66,
     {
         undefinedForm,          // /0
         Lockable(MemoryForm()), // /1 cmpxchg8b m64 (66 changes nothing)
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /2../5
         Both(),                                                     // /6 vmclear m64; rdrand r16
         RegisterForms(allRegisters),                                // /7 rdseed r16
     }},
    {Group9WithF3,
     {
         undefinedForm,          // /0
         Lockable(MemoryForm()), // /1 cmpxchg8b m64 (xrelease with lock)
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /2../5
         MemoryForm(),                // /6 vmxon m64 (senduipi is 64-bit only)
         RegisterForms(allRegisters), // /7 rdpid r32
     }},
    {Group9WithF2,
     {
         undefinedForm,          // /0
         Lockable(MemoryForm()), // /1 cmpxchg8b m64 (xacquire with lock)
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
         undefinedForm,
     }},
    {Group12,
     {
         undefinedForm, undefinedForm,               // /0../1
         AlsoVex(RegisterForms(allRegisters, Byte)), // /2 psrlw ib
         undefinedForm,                              // /3
         AlsoVex(RegisterForms(allRegisters, Byte)), // /4 psraw ib
         undefinedForm,                              // /5
         AlsoVex(RegisterForms(allRegisters, Byte)), // /6 psllw ib
         undefinedForm,                              // /7
     }},
    {Group13,
     {
         undefinedForm, undefinedForm,               // /0../1
         AlsoVex(RegisterForms(allRegisters, Byte)), // /2 psrld ib
         undefinedForm,                              // /3
         AlsoVex(RegisterForms(allRegisters, Byte)), // /4 psrad ib
         undefinedForm,                              // /5
         AlsoVex(RegisterForms(allRegisters, Byte)), // /6 pslld ib
         undefinedForm,                              // /7
     }},
    {Group14,
     {
         undefinedForm, undefinedForm,      // /0../1
         RegisterForms(allRegisters, Byte), // /2 psrlq mm,ib
         undefinedForm,                     // /3 (psrldq needs 66)
         undefinedForm, undefinedForm,      // /4../5
         RegisterForms(allRegisters, Byte), // /6 psllq mm,ib
         undefinedForm,                     // /7 (pslldq needs 66)
     }},
    {Group14With66,
     {
         undefinedForm, undefinedForm,               // /0../1
         AlsoVex(RegisterForms(allRegisters, Byte)), // /2 psrlq xmm,ib
         AlsoVex(RegisterForms(allRegisters, Byte)), // /3 psrldq xmm,ib
         undefinedForm, undefinedForm,               // /4../5
         AlsoVex(RegisterForms(allRegisters, Byte)), // /6 psllq xmm,ib
         AlsoVex(RegisterForms(allRegisters, Byte)), // /7 pslldq xmm,ib
     }},
    {Group14WithF3, {}},
    {Group14WithF2, {}},
    {Group15,
     {
         MemoryForm(),                         // /0 fxsave
         MemoryForm(),                         // /1 fxrstor
         AlsoVex(MemoryForm()),                // /2 ldmxcsr, vldmxcsr
         AlsoVex(MemoryForm()),                // /3 stmxcsr, vstmxcsr
         MemoryForm(),                         // /4 xsave
         MemoryAndRegisterForms(allRegisters), // /5 xrstor; E8..EF lfence
         MemoryAndRegisterForms(0x01),         // /6 xsaveopt; F0 mfence
         MemoryAndRegisterForms(0x01),         // /7 clflush; F8 sfence
     }},
    {Group15With66,
     {
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /0../3
         undefinedForm, undefinedForm,                               // /4../5
         MemoryAndRegisterForms(allRegisters),                       // /6 clwb; tpause r32
         MemoryForm(),                                               // /7 clflushopt
     }},
    {Group15WithF3,
     {
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /0../3 (64-bit only)
         Both(),                                                     // /4 ptwrite r/m32
         RegisterForms(allRegisters),                                // /5 incsspd r32
         MemoryAndRegisterForms(allRegisters), // /6 clrssbsy m64; umonitor r32
         undefinedForm,                        // /7
     }},
    {Group15WithF2,
     {
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /0../3
         undefinedForm, undefinedForm,                               // /4../5
         RegisterForms(allRegisters),                                // /6 umwait r32
         undefinedForm,                                              // /7
     }},
    {Group17,
     {
         undefinedForm,                                              // /0
         OnlyVex(Both()),                                            // /1 blsr
         OnlyVex(Both()),                                            // /2 blsmsk
         OnlyVex(Both()),                                            // /3 blsi
         undefinedForm, undefinedForm, undefinedForm, undefinedForm, // /4../7
     }},
    {X87D8,
     {
         Both(), // /0 fadd m32 / st,st(i)
         Both(), // /1 fmul
         Both(), // /2 fcom
         Both(), // /3 fcomp
         Both(), // /4 fsub
         Both(), // /5 fsubr
         Both(), // /6 fdiv
         Both(), // /7 fdivr
     }},
    {X87D9,
     {
         Both(),                       // /0 fld m32 / st(i)
         RegisterForms(allRegisters),  // /1 fxch st(i)
         MemoryAndRegisterForms(0x01), // /2 fst m32; D0 fnop
         MemoryForm(),                 // /3 fstp m32
         MemoryAndRegisterForms(0x33), // /4 fldenv; E0 fchs, E1 fabs, E4 ftst, E5 fxam
         MemoryAndRegisterForms(0x7F), // /5 fldcw; E8..EE fld1 .. fldz
         Both(),                       // /6 fnstenv; F0..F7 f2xm1 .. fincstp
         Both(),                       // /7 fnstcw; F8..FF fprem .. fcos
     }},
    {X87DA,
     {
         Both(),                       // /0 fiadd m32; fcmovb
         Both(),                       // /1 fimul m32; fcmove
         Both(),                       // /2 ficom m32; fcmovbe
         Both(),                       // /3 ficomp m32; fcmovu
         MemoryForm(),                 // /4 fisub m32
         MemoryAndRegisterForms(0x02), // /5 fisubr m32; E9 fucompp
         MemoryForm(),                 // /6 fidiv m32
         MemoryForm(),                 // /7 fidivr m32
     }},
    {X87DB,
     {
         Both(),                      // /0 fild m32; fcmovnb
         Both(),                      // /1 fisttp m32; fcmovne
         Both(),                      // /2 fist m32; fcmovnbe
         Both(),                      // /3 fistp m32; fcmovnu
         RegisterForms(0x0C),         // /4 E2 fnclex, E3 fninit
         Both(),                      // /5 fld m80; fucomi
         RegisterForms(allRegisters), // /6 fcomi
         MemoryForm(),                // /7 fstp m80
     }},
    {X87DC,
     {
         Both(),       // /0 fadd m64; fadd st(i),st
         Both(),       // /1 fmul m64; fmul st(i),st
         MemoryForm(), // /2 fcom m64
         MemoryForm(), // /3 fcomp m64
         Both(),       // /4 fsub m64; fsubr st(i),st
         Both(),       // /5 fsubr m64; fsub st(i),st
         Both(),       // /6 fdiv m64; fdivr st(i),st
         Both(),       // /7 fdivr m64; fdiv st(i),st
     }},
    {X87DD,
     {
         Both(),                      // /0 fld m64; ffree
         MemoryForm(),                // /1 fisttp m64
         Both(),                      // /2 fst m64; fst st(i)
         Both(),                      // /3 fstp m64; fstp st(i)
         Both(),                      // /4 frstor; fucom
         RegisterForms(allRegisters), // /5 fucomp
         MemoryForm(),                // /6 fnsave
         MemoryForm(),                // /7 fnstsw m16
     }},
    {X87DE,
     {
         Both(),                       // /0 fiadd m16; faddp
         Both(),                       // /1 fimul m16; fmulp
         MemoryForm(),                 // /2 ficom m16
         MemoryAndRegisterForms(0x02), // /3 ficomp m16; D9 fcompp
         Both(),                       // /4 fisub m16; fsubrp
         Both(),                       // /5 fisubr m16; fsubp
         Both(),                       // /6 fidiv m16; fdivrp
         Both(),                       // /7 fidivr m16; fdivp
     }},
    {X87DF,
     {
         Both(),                       // /0 fild m16; ffreep
         MemoryForm(),                 // /1 fisttp m16
         MemoryForm(),                 // /2 fist m16
         MemoryForm(),                 // /3 fistp m16
         MemoryAndRegisterForms(0x01), // /4 fbld m80; E0 fnstsw ax
         Both(),                       // /5 fild m64; fucomip
         Both(),                       // /6 fbstp m80; fcomip
         MemoryForm(),                 // /7 fistp m64
     }},
};

constexpr bool InEnumOrder()
{
    for (std::size_t i = 0; i < std::size(tables); ++i)
    {
        if (static_cast<std::size_t>(tables[i].group) != i)
        {
            return false;
        }
    }
    return std::size(tables) == static_cast<std::size_t>(X87DF) + 1;
}
static_assert(InEnumOrder(), "one table per group, in the order of the Group enum");

} // namespace groups

} // namespace vantrel::x86
