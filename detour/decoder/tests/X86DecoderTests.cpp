/*
 * Checks the 32-bit x86 decoder against tables of hand-encoded instructions, each listed with the
 * result it must give. Most tests hand a table to CheckCases, which copies each row up against a
 * guard page, decodes it through both public functions and compares the length, flow,
 * displacement, condition and 16-bit flag. A row that expects length 0 stands for an encoding the
 * decoder must refuse, and nothing but its length is compared. The prefix-length test runs its own
 * loop, because CheckCases does not look at that field.
 */
#include "detour/decoder/X86Decoder.h"

#include "detour/decoder/tests/GuardedCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using enum X86Flow;

// An aggregate filled by position, so a row can stop early and leave the rest at the defaults,
// which describe a plain sequential instruction. To reach a later member, the earlier ones must be
// written out: the 66-prefixed jmp rel16 row gives a condition of 0 only to get to relative16.
// Reordering the members would silently change what the rows mean or stop them compiling.
struct Case
{
    const char* name;
    std::vector<std::uint8_t> bytes; // the whole instruction and nothing after it
    std::uint8_t length;             // 0: must be refused
    X86Flow flow = Sequential;
    // Sign-extended from whatever width was encoded: 80 as a rel8 is -128, and FE FF as a rel16 is
    // -2.
    std::int32_t relative = 0;
    // Meaningful only with ConditionalRelative, since 0 is also the real condition of jo.
    std::uint8_t condition = 0;
    // Follows the 66 prefix and not the width of the displacement, so 66 EB 02 expects true
    // although its displacement is one byte. It stays false for instructions that are not relative
    // branches, such as 66 ret imm16.
    bool relative16 = false;
};

// Builds a run of equal prefix bytes followed by the rest of the instruction, so that the
// length-limit rows can state their arithmetic: Repeat(0x66, 14, {0x90}) is 14 + 1 = 15 bytes.
std::vector<std::uint8_t> Repeat(std::uint8_t byte, std::size_t count,
                                 std::vector<std::uint8_t> tail)
{
    // Parentheses pick the count-and-value constructor; braces would mean a list of two elements.
    std::vector<std::uint8_t> bytes(count, byte);
    // An empty tail adds nothing, which the row made only of prefixes relies on.
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Each case's bytes end at a guard page: besides the expected result, the
// decoder must not look at a single byte after the instruction.
void CheckCases(const std::vector<Case>& cases)
{
    // One guarded page serves the whole table. Each Place call overwrites the end of it, so a
    // pointer from an earlier row must not be used once the next row is placed. Leftovers of a
    // longer row lie before the new start, where a decoder reading forward does not see them.
    GuardedCode memory;
    for (const Case& c : cases)
    {
        // Puts the row's name into any failure reported during this iteration; without it a
        // failure would show only the shared line in this loop.
        SCOPED_TRACE(c.name);
        const std::uint8_t* code = memory.Place(c.bytes.data(), c.bytes.size());
        const X86Instruction instruction = DecodeX86Instruction(code);
        EXPECT_EQ(instruction.length, c.length);
        EXPECT_EQ(X86InstructionLength(code), c.length);
        // Refusal returns a default X86Instruction, so the other fields carry no information here.
        if (c.length == 0)
        {
            continue;
        }
        // Rows that leave these members out are still compared with the defaults, so a plain
        // instruction mistaken for a branch fails here even when its length is right.
        EXPECT_EQ(instruction.flow, c.flow);
        EXPECT_EQ(instruction.relative, c.relative);
        EXPECT_EQ(instruction.condition, c.condition);
        EXPECT_EQ(instruction.relative16, c.relative16);
    }
}

// These rows mix one-byte opcodes, SIB bytes, segment overrides and SSE prefixes, and the lengths
// are sums of the parts. For mov ecx,[esp+0x100], opcode 1 + ModRM 1 + SIB 1 + disp32 4 gives 7.
// The two encodings of mov ebp,esp are both listed because either opcode direction is valid.
TEST(X86Decoder, ClassicPrologues)
{
    CheckCases({
        {"push ebp", {0x55}, 1},
        {"mov ebp,esp (8B)", {0x8B, 0xEC}, 2},
        {"mov ebp,esp (89)", {0x89, 0xE5}, 2},
        {"mov edi,edi", {0x8B, 0xFF}, 2},
        {"sub esp,imm32", {0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}, 6},
        {"sub esp,imm8", {0x83, 0xEC, 0x10}, 3},
        {"push -1", {0x6A, 0xFF}, 2},
        {"push imm32", {0x68, 0x78, 0x56, 0x34, 0x12}, 5},
        {"mov eax,fs:[0]", {0x64, 0xA1, 0x00, 0x00, 0x00, 0x00}, 6},
        {"mov fs:[0],esp", {0x64, 0x89, 0x25, 0x00, 0x00, 0x00, 0x00}, 7},
        {"mov eax,[esp+4]", {0x8B, 0x44, 0x24, 0x04}, 4},
        {"mov ecx,[esp+0x100]", {0x8B, 0x8C, 0x24, 0x00, 0x01, 0x00, 0x00}, 7},
        {"movss xmm0,[esp+4]", {0xF3, 0x0F, 0x10, 0x44, 0x24, 0x04}, 6},
        {"movaps xmm1,xmm0", {0x0F, 0x28, 0xC8}, 3},
        {"fld dword [ecx+8]", {0xD9, 0x41, 0x08}, 3},
        {"fstp qword [esp]", {0xDD, 0x1C, 0x24}, 3},
        {"and esp,-16", {0x83, 0xE4, 0xF0}, 3},
        {"lea ebp,[esp-0x10]", {0x8D, 0x6C, 0x24, 0xF0}, 4},
        {"nop word cs:[eax+eax+0]",
         {0x66, 0x2E, 0x0F, 0x1F, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
         10},
        {"endbr32", {0xF3, 0x0F, 0x1E, 0xFB}, 4},
        {"int3 padding", {0xCC}, 1},
    });
}

// Displacements count from the next instruction: E9 FB FF FF FF is 5 bytes long with relative -5,
// so it targets its own first byte. The condition is the opcode's low nibble, 85 giving 5, but is
// filled in for jcc alone, so jecxz (E3) keeps 0. Calls through a register, memory or a far
// pointer count as Sequential, because control comes back and no relative displacement needs
// adjusting.
TEST(X86Decoder, BranchesAndTheirTargets)
{
    CheckCases({
        {"another hook's jmp rel32", {0xE9, 0xFB, 0xFF, 0xFF, 0xFF}, 5, JumpRelative, -5},
        {"jmp rel8", {0xEB, 0x10}, 2, JumpRelative, 0x10},
        {"call rel32", {0xE8, 0x78, 0x56, 0x34, 0x12}, 5, CallRelative, 0x12345678},
        {"je rel8", {0x74, 0x05}, 2, ConditionalRelative, 5, 0x4},
        {"jo rel8", {0x70, 0x80}, 2, ConditionalRelative, -128, 0x0},
        {"jg rel8", {0x7F, 0xFE}, 2, ConditionalRelative, -2, 0xF},
        {"jne rel32", {0x0F, 0x85, 0x00, 0x01, 0x00, 0x00}, 6, ConditionalRelative, 0x100, 0x5},
        {"jle rel32", {0x0F, 0x8E, 0xF0, 0xFF, 0xFF, 0xFF}, 6, ConditionalRelative, -16, 0xE},
        {"loop rel8", {0xE2, 0xFE}, 2, LoopRelative, -2},
        {"jecxz rel8", {0xE3, 0x03}, 2, LoopRelative, 3},
        {"jcxz rel8 (67)", {0x67, 0xE3, 0x03}, 3, LoopRelative, 3},
        {"66 jmp rel16", {0x66, 0xE9, 0xFE, 0xFF}, 4, JumpRelative, -2, 0, true},
        {"66 call rel16", {0x66, 0xE8, 0x00, 0x10}, 4, CallRelative, 0x1000, 0, true},
        {"66 jz rel16", {0x66, 0x0F, 0x84, 0x34, 0x12}, 5, ConditionalRelative, 0x1234, 0x4, true},
        {"66 jmp rel8", {0x66, 0xEB, 0x02}, 3, JumpRelative, 2, 0, true},
        {"branch-hinted je", {0x3E, 0x74, 0x02}, 3, ConditionalRelative, 2, 0x4},
        {"ret", {0xC3}, 1, Return},
        {"rep ret", {0xF3, 0xC3}, 2, Return},
        {"ret imm16", {0xC2, 0x08, 0x00}, 3, Return},
        {"66 ret imm16 stays imm16", {0x66, 0xC2, 0x08, 0x00}, 4, Return},
        {"retf", {0xCB}, 1, Return},
        {"retf imm16", {0xCA, 0x04, 0x00}, 3, Return},
        {"iret", {0xCF}, 1, Return},
        {"jmp eax", {0xFF, 0xE0}, 2, JumpIndirect},
        {"jmp [disp32]", {0xFF, 0x25, 0x00, 0x10, 0x40, 0x00}, 6, JumpIndirect},
        {"jmp [eax*4+disp32]", {0xFF, 0x24, 0x85, 0x00, 0x10, 0x40, 0x00}, 7, JumpIndirect},
        {"jmp far [disp32]", {0xFF, 0x2D, 0x00, 0x10, 0x40, 0x00}, 6, JumpIndirect},
        {"jmp far ptr16:32", {0xEA, 0x00, 0x10, 0x40, 0x00, 0x08, 0x00}, 7, JumpIndirect},
        {"66 jmp far ptr16:16", {0x66, 0xEA, 0x00, 0x10, 0x08, 0x00}, 6, JumpIndirect},
        {"call far ptr16:32", {0x9A, 0x00, 0x10, 0x40, 0x00, 0x08, 0x00}, 7},
        {"call [disp32] returns here", {0xFF, 0x15, 0x00, 0x10, 0x40, 0x00}, 6},
        {"call eax", {0xFF, 0xD0}, 2},
        {"jmp far with a register operand", {0xFF, 0xE8}, 0},
        {"call far with a register operand", {0xFF, 0xD8}, 0},
        {"xbegin, a relative branch that cannot be moved", {0xC7, 0xF8, 0, 0, 0, 0}, 0},
    });
}

// Prefix 66 shrinks a full immediate from 4 bytes to 2 but leaves imm8, the imm16 of ret and the
// operands of enter alone; 67 shrinks only the moffs address. In groups F6 and F7 the ModRM reg
// field decides whether an immediate exists at all: F6 4D 08 01 has reg 1, so a disp8 and an imm8
// follow for 4 bytes, while F6 D1 has reg 2 and ends at 2.
TEST(X86Decoder, ImmediateSizes)
{
    CheckCases({
        {"mov eax,imm32", {0xB8, 0x78, 0x56, 0x34, 0x12}, 5},
        {"66 mov ax,imm16", {0x66, 0xB8, 0x34, 0x12}, 4},
        {"mov al,imm8", {0xB0, 0x12}, 2},
        {"66 add ax,imm16", {0x66, 0x05, 0x34, 0x12}, 4},
        {"66 sub sp,imm16", {0x66, 0x81, 0xEC, 0x10, 0x00}, 5},
        {"66 sub sp,imm8 stays imm8", {0x66, 0x83, 0xEC, 0x10}, 4},
        {"66 push imm16", {0x66, 0x68, 0x34, 0x12}, 4},
        {"66 mov word [ebp-8],imm16", {0x66, 0xC7, 0x45, 0xF8, 0x01, 0x00}, 6},
        {"mov dword [ebp-8],imm32", {0xC7, 0x45, 0xF8, 0x01, 0x00, 0x00, 0x00}, 7},
        {"mov byte [eax],imm8", {0xC6, 0x00, 0x01}, 3},
        {"imul eax,ecx,imm32", {0x69, 0xC1, 0x00, 0x01, 0x00, 0x00}, 6},
        {"66 imul ax,cx,imm16", {0x66, 0x69, 0xC1, 0x00, 0x01}, 5},
        {"mov eax,[moffs32]", {0xA1, 0x00, 0x10, 0x40, 0x00}, 5},
        {"67 mov eax,[moffs16]", {0x67, 0xA1, 0x34, 0x12}, 4},
        {"67 66 mov [moffs16],ax", {0x67, 0x66, 0xA3, 0x34, 0x12}, 5},
        {"66 mov eax,[moffs32] keeps a 32-bit offset", {0x66, 0xA1, 0x00, 0x10, 0x40, 0x00}, 6},
        {"enter imm16,imm8", {0xC8, 0x10, 0x00, 0x00}, 4},
        {"66 enter stays imm16,imm8", {0x66, 0xC8, 0x10, 0x00, 0x01}, 5},
        {"test cl,imm8 (F6 /0)", {0xF6, 0xC1, 0x01}, 3},
        {"test byte [ebp+8],imm8 (F6 /1)", {0xF6, 0x4D, 0x08, 0x01}, 4},
        {"not cl (F6 /2) has no immediate", {0xF6, 0xD1}, 2},
        {"test ecx,imm32 (F7 /0)", {0xF7, 0xC1, 0x00, 0x00, 0x01, 0x00}, 6},
        {"66 test cx,imm16", {0x66, 0xF7, 0xC1, 0x00, 0x01}, 5},
        {"neg eax (F7 /3)", {0xF7, 0xD8}, 2},
        {"idiv dword [ecx] (F7 /7)", {0xF7, 0x39}, 2},
        {"bt eax,imm8", {0x0F, 0xBA, 0xE0, 0x03}, 4},
        {"shld eax,ecx,imm8", {0x0F, 0xA4, 0xC8, 0x04}, 4},
        {"int 0x2e", {0xCD, 0x2E}, 2},
        {"aam imm8", {0xD4, 0x0A}, 2},
    });
}

// The same ModRM byte can need different trailing bytes, depending on the SIB base and on prefix
// 67. In 8B 04 85 the SIB base is 101 under mod 00, which adds a disp32: 1 + 1 + 1 + 4 = 7. With
// 67, rm 100 no longer announces a SIB byte, so 67 8B 04 ends at 3. That prefix leaves immediates
// alone: 67 C7 80 takes a disp16 and still an imm32, 9 bytes in all.
TEST(X86Decoder, AddressingForms)
{
    CheckCases({
        {"[disp32]: mod 00 rm 101", {0x8B, 0x05, 0x00, 0x10, 0x40, 0x00}, 6},
        {"[eax]", {0x8B, 0x00}, 2},
        {"[esp]: SIB, no displacement", {0x8B, 0x04, 0x24}, 3},
        {"[disp32+eax*4]: SIB base 101, mod 00", {0x8B, 0x04, 0x85, 0x00, 0x10, 0x40, 0x00}, 7},
        {"[ebp+eax+8]: SIB base 101, mod 01", {0x8B, 0x44, 0x05, 0x08}, 4},
        {"[ebp+eax+disp32]: SIB base 101, mod 10", {0x8B, 0x84, 0x05, 0, 1, 0, 0}, 7},
        {"[ebp+8]", {0x8B, 0x45, 0x08}, 3},
        {"[ebp+disp32]", {0x8B, 0x85, 0x00, 0x01, 0x00, 0x00}, 6},
        {"67 [disp16]: mod 00 rm 110", {0x67, 0x8B, 0x06, 0x34, 0x12}, 5},
        {"67 [bx]", {0x67, 0x8B, 0x07}, 3},
        {"67 [si]: rm 100 is no SIB", {0x67, 0x8B, 0x04}, 3},
        {"67 [bp+8]: disp8", {0x67, 0x8B, 0x46, 0x08}, 4},
        {"67 [bx+disp16]", {0x67, 0x8B, 0x87, 0x34, 0x12}, 5},
        {"67 [bx+si+disp16] with an imm32", {0x67, 0xC7, 0x80, 0x34, 0x12, 1, 0, 0, 0}, 9},
        {"67 66 lea with 16-bit forms", {0x67, 0x66, 0x8D, 0x46, 0x02}, 5},
        {"mov eax,cr0 ignores mod", {0x0F, 0x20, 0xC0}, 3},
        {"mov cr3,eax with mod 00 rm 101 has no disp32", {0x0F, 0x22, 0x1D}, 3},
        {"mov dr7,eax with mod 01 has no disp8", {0x0F, 0x23, 0x78}, 3},
    });
}

// Covers x87, MMX, SSE and the 0F 38 and 0F 3A maps, where a mandatory prefix takes part in
// choosing the form. The lock rows all write to memory, the one shape in which LOCK is accepted.
// In F0 F6 18 the reg field is 3, neg, which takes no immediate, hence 3 bytes.
TEST(X86Decoder, InstructionSetExtensions)
{
    CheckCases({
        {"fld1", {0xD9, 0xE8}, 2},
        {"fnstsw ax", {0xDF, 0xE0}, 2},
        {"fucomip st,st(1)", {0xDF, 0xE9}, 2},
        {"fld tbyte [eax]", {0xDB, 0x28}, 2},
        {"fnstcw [esp+2]", {0xD9, 0x7C, 0x24, 0x02}, 4},
        {"fwait is an instruction of its own", {0x9B}, 1},
        {"movq mm0,mm1", {0x0F, 0x6F, 0xC1}, 3},
        {"psrlw mm0,4", {0x0F, 0x71, 0xD0, 0x04}, 4},
        {"pslldq xmm0,8", {0x66, 0x0F, 0x73, 0xF8, 0x08}, 5},
        {"movdqu xmm0,[eax]", {0xF3, 0x0F, 0x6F, 0x00}, 4},
        {"cvtsi2sd xmm0,[ebp+8]", {0xF2, 0x0F, 0x2A, 0x45, 0x08}, 5},
        {"pshufd xmm0,xmm1,0x1b", {0x66, 0x0F, 0x70, 0xC1, 0x1B}, 5},
        {"cmpps xmm0,xmm1,1", {0x0F, 0xC2, 0xC1, 0x01}, 4},
        {"pshufb xmm0,xmm1 (SSSE3)", {0x66, 0x0F, 0x38, 0x00, 0xC1}, 5},
        {"pmovzxbw xmm0,[eax] (SSE4.1)", {0x66, 0x0F, 0x38, 0x30, 0x00}, 5},
        {"roundss xmm0,xmm1,4 (SSE4.1)", {0x66, 0x0F, 0x3A, 0x0A, 0xC1, 0x04}, 6},
        {"pcmpistri xmm0,[eax+8],0x0c (SSE4.2)", {0x66, 0x0F, 0x3A, 0x63, 0x40, 0x08, 0x0C}, 7},
        {"crc32 eax,ecx (SSE4.2)", {0xF2, 0x0F, 0x38, 0xF1, 0xC1}, 5},
        {"popcnt eax,ecx", {0xF3, 0x0F, 0xB8, 0xC1}, 4},
        {"lock cmpxchg [ecx],edx", {0xF0, 0x0F, 0xB1, 0x11}, 4},
        {"lock cmpxchg8b [esi]", {0xF0, 0x0F, 0xC7, 0x0E}, 4},
        {"lock add [eax],imm8", {0xF0, 0x83, 0x00, 0x01}, 4},
        {"lock xadd [ecx],eax", {0xF0, 0x0F, 0xC1, 0x01}, 4},
        {"lock bts [eax],imm8", {0xF0, 0x0F, 0xBA, 0x28, 0x01}, 5},
        {"lock dec dword [eax+4]", {0xF0, 0xFF, 0x48, 0x04}, 4},
        {"lock neg byte [eax]", {0xF0, 0xF6, 0x18}, 3},
        {"rdtsc", {0x0F, 0x31}, 2},
        {"ud2", {0x0F, 0x0B}, 2},
        {"xgetbv", {0x0F, 0x01, 0xD0}, 3},
        {"lfence", {0x0F, 0xAE, 0xE8}, 3},
    });
}

// The byte after C4 or C5 settles the meaning: 06 has mod 00, so C4 06 is les, while F8 has mod 11
// and begins a VEX prefix. In C4 E2 71 the low five bits of E2 select map 2, and 71 holds pp 1
// (the 66 form) and vvvv 1110, which inverted names register 1. E0 and E4 select maps 0 and 4 and
// are refused.
TEST(X86Decoder, VexAndTheFarLoadsItOverlays)
{
    CheckCases({
        {"vzeroupper (C5, no ModRM)", {0xC5, 0xF8, 0x77}, 3},
        {"vmovdqa xmm0,xmm1", {0xC5, 0xF9, 0x6F, 0xC1}, 4},
        {"vmovups ymm0,[esp+4]", {0xC5, 0xFC, 0x10, 0x44, 0x24, 0x04}, 6},
        {"vbroadcastss xmm0,[esp+4] (C4 map 0F38)", {0xC4, 0xE2, 0x79, 0x18, 0x44, 0x24, 0x04}, 7},
        {"vpalignr xmm0,xmm0,xmm1,8 (C4 map 0F3A)", {0xC4, 0xE3, 0x79, 0x0F, 0xC1, 0x08}, 6},
        {"vfmadd231ps xmm0,xmm1,[eax+disp32]", {0xC4, 0xE2, 0x71, 0xB8, 0x80, 0, 1, 0, 0}, 9},
        {"andn eax,ecx,edx (BMI1)", {0xC4, 0xE2, 0x70, 0xF2, 0xC2}, 5},
        {"67 vmovdqa xmm0,[bx+si]", {0x67, 0xC5, 0xF9, 0x6F, 0x00}, 5},
        {"les eax,[esi] (C4 with mod 00)", {0xC4, 0x06}, 2},
        {"les eax,[ebp+8] (C4 with mod 01)", {0xC4, 0x45, 0x08}, 3},
        {"lds ecx,[disp32] (C5 with mod 00)", {0xC5, 0x0D, 0x00, 0x10, 0x40, 0x00}, 6},
        {"lds eax,[esp+4] (C5 with mod 01, SIB)", {0xC5, 0x44, 0x24, 0x04}, 4},
        {"VEX after a 66 prefix", {0x66, 0xC5, 0xF9, 0x6F, 0xC1}, 0},
        {"VEX after F3", {0xF3, 0xC5, 0xFA, 0x10, 0xC1}, 0},
        {"VEX after lock", {0xF0, 0xC5, 0xF9, 0x6F, 0xC1}, 0},
        {"VEX map 0 is reserved", {0xC4, 0xE0, 0x79, 0x10, 0xC1}, 0},
        {"VEX map 4 is reserved", {0xC4, 0xE4, 0x79, 0x10, 0xC1}, 0},
        {"VEX form of an instruction without one (0F 38 10 pblendvb)",
         {0xC4, 0xE2, 0x79, 0x10, 0xC1},
         0},
        {"VEX with a pp the instruction does not take (vmovdqa with pp 00)",
         {0xC5, 0xF8, 0x6F, 0xC1},
         0},
    });
}

// Prefixes count toward the 15-byte limit even when repeated. Rows of 16 bytes have their last
// byte readable, so only the decoder's own limit can refuse them. Rows of exactly 15 bytes that
// still need more, such as 13 prefixes with 0F AF, would hit the guard page if the limit were
// checked after the read.
TEST(X86Decoder, PrefixesInAnyOrderWithinFifteenBytes)
{
    CheckCases({
        {"every legacy prefix, then add [bx+si],ax",
         {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3, 0x01, 0x00},
         13},
        {"the same prefixes in another order",
         {0xF3, 0xF0, 0x67, 0x66, 0x65, 0x64, 0x3E, 0x36, 0x2E, 0x26, 0xF2, 0x01, 0x00},
         13},
        {"14 prefixes and a one-byte opcode: exactly 15", Repeat(0x66, 14, {0x90}), 15},
        {"15 prefixes and a one-byte opcode: 16", Repeat(0x66, 15, {0x90}), 0},
        {"15 prefixes and nothing else", Repeat(0x2E, 15, {}), 0},
        {"10 prefixes and mov eax,imm32: exactly 15", Repeat(0x3E, 10, {0xB8, 1, 2, 3, 4}), 15},
        {"11 prefixes and mov eax,imm32: 16", Repeat(0x3E, 11, {0xB8, 1, 2, 3, 4}), 0},
        {"8 prefixes and mov eax,[esp+disp32]: exactly 15",
         Repeat(0x64, 8, {0x8B, 0x84, 0x24, 0, 1, 0, 0}), 15},
        {"9 prefixes and mov eax,[esp+disp32]: 16", Repeat(0x64, 9, {0x8B, 0x84, 0x24, 0, 1, 0, 0}),
         0},
        {"13 prefixes, 0F and an opcode that needs ModRM", Repeat(0x64, 13, {0x0F, 0xAF}), 0},
        {"66 on an SSE form selects the 66 form", {0x66, 0x0F, 0x6F, 0xC1}, 4},
        {"F3 wins over 66 for the SSE form", {0x66, 0xF3, 0x0F, 0x6F, 0xC1}, 5},
        {"the last of F2/F3 is the mandatory prefix: F3 popcnt", {0xF2, 0xF3, 0x0F, 0xB8, 0xC1}, 5},
        {"the last of F2/F3 is the mandatory prefix: F2 0F B8", {0xF3, 0xF2, 0x0F, 0xB8, 0xC1}, 0},
    });
}

// The decoder takes this count once it has read the first byte that is not a legacy prefix, less
// that byte. The 0F escape and C5 are therefore not counted: 66 0F 84 gives 1, and C5 F8 77 gives
// 0.
TEST(X86Decoder, PrefixLengthCountsTheLegacyPrefixesOnly)
{
    // Holds no expected length: every row must be a complete, decodable instruction, and its byte
    // count serves as the length.
    struct PrefixCase
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint8_t prefixLength;
    };
    const PrefixCase cases[] = {
        {"none", {0x55}, 0},
        {"segment override", {0x64, 0xA1, 0x00, 0x00, 0x00, 0x00}, 1},
        {"66 jz rel16", {0x66, 0x0F, 0x84, 0x34, 0x12}, 1},
        {"three prefixes on a jmp rel8", {0x2E, 0x66, 0xF2, 0xEB, 0x00}, 3},
        {"fourteen prefixes", Repeat(0x66, 14, {0x90}), 14},
        {"a VEX prefix is part of the opcode", {0xC5, 0xF8, 0x77}, 0},
        {"67 before VEX", {0x67, 0xC5, 0xF9, 0x6F, 0x00}, 1},
    };
    GuardedCode memory;
    for (const PrefixCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const X86Instruction instruction =
            DecodeX86Instruction(memory.Place(c.bytes.data(), c.bytes.size()));
        // Guards the next check, since a refused instruction would also report a prefix length of
        // 0.
        EXPECT_EQ(instruction.length, c.bytes.size());
        EXPECT_EQ(instruction.prefixLength, c.prefixLength);
    }
}

// Refusal can come at different stages: from the opcode alone (D6), from the ModRM form (lea with
// mod 11), from the reg field (FE D0, reg 2) or from the exact register form (C6 F9, where rm is
// 1). The lock rows are refused last, after the operand has been read: F0 01 C8 names a register
// destination, and F0 90 has no ModRM operand to lock.
TEST(X86Decoder, UndefinedEncodingsAreRefused)
{
    CheckCases({
        {"D6 (salc)", {0xD6}, 0},
        {"0F 04", {0x0F, 0x04}, 0},
        {"0F 0F (3DNow!)", {0x0F, 0x0F, 0xC1, 0x9E}, 0},
        {"0F 24 (mov from test register)", {0x0F, 0x24, 0xC0}, 0},
        {"0F 38 FF", {0x0F, 0x38, 0xFF, 0xC0}, 0},
        {"0F 3A FF", {0x0F, 0x3A, 0xFF, 0xC0, 0x00}, 0},
        {"0F B8 without F3 (jmpe)", {0x0F, 0xB8, 0xC1}, 0},
        {"F2 0F 6F (no such movq form)", {0xF2, 0x0F, 0x6F, 0xC1}, 0},
        {"F3 0F 38 00 (no such pshufb form)", {0xF3, 0x0F, 0x38, 0x00, 0xC1}, 0},
        {"62 with mod 11 (EVEX)", {0x62, 0xF1, 0x7C, 0x48, 0x10, 0xC1}, 0},
        {"lea with a register operand", {0x8D, 0xC0}, 0},
        {"lss with a register operand", {0x0F, 0xB2, 0xC0}, 0},
        {"movntps with a register operand", {0x0F, 0x2B, 0xC1}, 0},
        {"movmskps with a memory operand", {0x0F, 0x50, 0x00}, 0},
        {"psrlw imm with a memory operand", {0x0F, 0x71, 0x10, 0x04}, 0},
        {"FE /2", {0xFE, 0xD0}, 0},
        {"FF /7", {0xFF, 0xF8}, 0},
        {"8F /1 (XOP)", {0x8F, 0xE9, 0x78, 0xC2, 0xC1}, 0},
        {"C6 /7 other than xabort", {0xC6, 0xF9, 0x01}, 0},
        {"0F BA /0", {0x0F, 0xBA, 0xC0, 0x01}, 0},
        {"0F C7 /0", {0x0F, 0xC7, 0x00}, 0},
        {"0F 01 F8 (swapgs, 64-bit only)", {0x0F, 0x01, 0xF8}, 0},
        {"D9 D1 (no x87 instruction)", {0xD9, 0xD1}, 0},
        {"D9 /1 with a memory operand", {0xD9, 0x08}, 0},
        {"DB /4 with a memory operand", {0xDB, 0x20}, 0},
        {"DD C8 (undocumented fxch alias)", {0xDD, 0xC8}, 0},
        {"DF E1", {0xDF, 0xE1}, 0},
        {"lock on a register destination", {0xF0, 0x01, 0xC8}, 0},
        {"lock on an instruction that only reads memory", {0xF0, 0x3B, 0x01}, 0},
        {"lock cmp (80 /7)", {0xF0, 0x80, 0x38, 0x01}, 0},
        {"lock mov", {0xF0, 0x89, 0x01}, 0},
        {"lock nop", {0xF0, 0x90}, 0},
    });
}

} // namespace
