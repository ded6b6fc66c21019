#include "detour/decoder/X86Decoder.h"

#include "detour/decoder/CodeReader.h"
#include "detour/decoder/LegacyPrefixes.h"
#include "detour/decoder/ModRm.h"
#include "detour/decoder/OpcodeRow.h"
#include "detour/decoder/OpcodeTables.h"

namespace vantrel::x86
{
namespace
{

// What the opcode bytes have selected, before the operands are read.
struct Selection
{
    const OpcodeRow* row = nullptr;
    std::uint8_t opcode = 0;
    PrefixSet mandatory = noPrefix; // the legacy mandatory prefix, or VEX.pp
    bool vex = false;
    bool vvvvUsed = false; // VEX.vvvv names a register (is not 1111)
};

// Follows the 0F, 0F 38 and 0F 3A escapes from an opcode's first byte.
bool SelectLegacyRow(CodeReader& reader, std::uint8_t firstByte, Selection& selection)
{
    selection.opcode = firstByte;
    selection.row = &RowAt(OpcodeMap::OneByte, firstByte);
    if (selection.row->kind != RowKind::Escape0F)
    {
        return true;
    }
    if (!reader.Next(selection.opcode))
    {
        return false;
    }
    selection.row = &RowAt(OpcodeMap::TwoByte, selection.opcode);
    const RowKind kind = selection.row->kind;
    if (kind != RowKind::Escape0F38 && kind != RowKind::Escape0F3A)
    {
        return true;
    }
    if (!reader.Next(selection.opcode))
    {
        return false;
    }
    selection.row =
        &RowAt(kind == RowKind::Escape0F38 ? OpcodeMap::ThreeByte0F38 : OpcodeMap::ThreeByte0F3A,
               selection.opcode);
    return true;
}

// The opcode map that a VEX prefix's mmmmm field selects, 1 to 3; the other
// values are reserved (or belong to encodings this decoder refuses).
bool VexMap(unsigned mapSelect, OpcodeMap& map)
{
    if (mapSelect < 1 || mapSelect > 3)
    {
        return false;
    }
    map = static_cast<OpcodeMap>(mapSelect);
    return true;
}

// A VEX prefix (C5 xx, or C4 xx xx) followed by its opcode. The map comes from
// the prefix's mmmmm field (C5 implies 0F) and the mandatory prefix from pp.
bool SelectVexRow(CodeReader& reader, std::uint8_t vexByte, Selection& selection)
{
    std::uint8_t payload = 0;
    if (!reader.Next(payload))
    {
        return false;
    }
    unsigned mapSelect = 1;
    if (vexByte == 0xC4)
    {
        mapSelect = payload & 0x1F;
        if (!reader.Next(payload))
        {
            return false;
        }
    }
    OpcodeMap map = OpcodeMap::TwoByte;
    if (!VexMap(mapSelect, map) || !reader.Next(selection.opcode))
    {
        return false;
    }
    selection.row = &RowAt(map, selection.opcode);
    selection.vex = true;
    selection.mandatory = static_cast<PrefixSet>(1u << (payload & 3));
    // vvvv is stored inverted: 1111 names no register.
    selection.vvvvUsed = ((payload >> 3) & 0xF) != 0xF;
    const bool vex256 = (payload & 4) != 0;
    const PrefixSet forms = vex256 ? selection.row->vex256 : selection.row->vex128;
    return (forms & selection.mandatory) != 0 &&
           !(selection.vvvvUsed && (selection.row->vvvvUnused & selection.mandatory) != 0);
}

// In 32-bit mode C4 and C5 are LES and LDS unless the next byte would be a
// register-form ModRM, which those instructions do not have: then they start
// a VEX prefix. VEX does not combine with 66, F2, F3 or LOCK.
bool SelectRow(CodeReader& reader, std::uint8_t firstByte, const LegacyPrefixes& prefixes,
               Selection& selection)
{
    if (RowAt(OpcodeMap::OneByte, firstByte).kind != RowKind::VexOrFarLoad)
    {
        selection.mandatory = MandatoryPrefix(prefixes);
        return SelectLegacyRow(reader, firstByte, selection) &&
               (selection.row->legacy & selection.mandatory) != 0;
    }
    std::uint8_t next = 0;
    if (!reader.Peek(next))
    {
        return false;
    }
    if (!IsRegisterForm(next))
    {
        static constexpr OpcodeRow farLoad = Op(ModRm::MemoryOnly);
        selection.opcode = firstByte;
        selection.row = &farLoad;
        return true;
    }
    return prefixes.AllowVex() && SelectVexRow(reader, firstByte, selection);
}

// The operand shape that the opcode and, for a group, its ModRM reg field
// have chosen.
struct Shape
{
    Immediate immediate = Immediate::NoImmediate;
    X86Flow flow = X86Flow::Sequential;
    bool lockable = false; // the row takes LOCK and the operand is in memory
};

// The position of the mandatory prefix in the order none, 66, F3, F2.
unsigned PrefixIndex(PrefixSet mandatory)
{
    unsigned index = 0;
    while ((mandatory >> index) != 1)
    {
        ++index;
    }
    return index;
}

bool ReadGroupOperand(CodeReader& reader, const Selection& selection, bool addressSize16,
                      Shape& shape)
{
    const OpcodeRow& row = *selection.row;
    std::uint8_t modRm = 0;
    if (!reader.Next(modRm))
    {
        return false;
    }
    const unsigned group = static_cast<unsigned>(row.group) +
                           (row.groupByPrefix ? PrefixIndex(selection.mandatory) : 0);
    const GroupRow& form = GroupRowFor(static_cast<Group>(group), RegField(modRm));
    const bool defined =
        IsRegisterForm(modRm) ? (form.registerForms >> RmField(modRm)) & 1 : form.memory;
    if (!(selection.vex ? form.vex : form.legacy) || !defined)
    {
        return false;
    }
    shape = {form.immediate, form.flow, form.lockable && !IsRegisterForm(modRm)};
    return SkipAddressing(reader, modRm, addressSize16);
}

bool ModRmFormAllowed(ModRm kind, std::uint8_t modRm)
{
    switch (kind)
    {
    case ModRm::MemoryOnly:
        return !IsRegisterForm(modRm);
    case ModRm::RegisterOnly:
        return IsRegisterForm(modRm);
    default:
        return true;
    }
}

// What the mandatory prefix and the reg field allow of a ModRM byte, beyond
// the row's own ModRM column.
bool ModRmFormDefined(const Selection& selection, std::uint8_t modRm)
{
    const OpcodeRow& row = *selection.row;
    if (!ModRmFormAllowed(row.modRm, modRm) || ((row.regFields >> RegField(modRm)) & 1) == 0)
    {
        return false;
    }
    if (IsRegisterForm(modRm))
    {
        return (row.registerRefused & selection.mandatory) == 0;
    }
    return !(selection.vvvvUsed && (row.vvvvUnusedWithMemory & selection.mandatory) != 0);
}

bool ReadOperand(CodeReader& reader, const Selection& selection, bool addressSize16, Shape& shape)
{
    const OpcodeRow& row = *selection.row;
    shape = {row.immediate, row.flow};
    if (row.modRm == ModRm::NoModRm)
    {
        return true;
    }
    std::uint8_t modRm = 0;
    if (!reader.Next(modRm) || !ModRmFormDefined(selection, modRm))
    {
        return false;
    }
    shape.lockable = row.lockable && !IsRegisterForm(modRm);
    // Moves to and from control and debug registers ignore mod: whatever
    // it holds, the operand is a register and no displacement follows.
    return row.modRm == ModRm::RegisterAlways || SkipAddressing(reader, modRm, addressSize16);
}

std::size_t ImmediateSize(Immediate immediate, const LegacyPrefixes& prefixes)
{
    switch (immediate)
    {
    case Immediate::NoImmediate:
        return 0;
    case Immediate::Byte:
    case Immediate::Relative8:
        return 1;
    case Immediate::Word:
        return 2;
    case Immediate::Enter:
        return 3;
    case Immediate::Full:
    case Immediate::RelativeFull:
        return prefixes.operandSize ? 2 : 4;
    case Immediate::FarPointer:
        return prefixes.operandSize ? 4 : 6;
    case Immediate::MemoryOffset:
        return prefixes.addressSize ? 2 : 4;
    }
    return 0;
}

} // namespace
} // namespace vantrel::x86

X86Instruction DecodeX86Instruction(const std::uint8_t* code)
{
    using namespace vantrel::x86;

    CodeReader reader(code);
    LegacyPrefixes prefixes;
    std::uint8_t firstByte = 0;
    Selection selection;
    if (!ReadLegacyPrefixes(reader, prefixes, firstByte))
    {
        return {};
    }
    const std::size_t prefixLength = reader.Position() - 1;
    if (!SelectRow(reader, firstByte, prefixes, selection))
    {
        return {};
    }

    const OpcodeRow& row = *selection.row;
    Shape shape;
    bool operandRead = false;
    if (row.kind == RowKind::Group)
    {
        operandRead = ReadGroupOperand(reader, selection, prefixes.addressSize, shape);
    }
    else if (row.kind == RowKind::Instruction)
    {
        operandRead = ReadOperand(reader, selection, prefixes.addressSize, shape);
    }
    // LOCK on anything but a read-modify-write of memory raises #UD.
    if (!operandRead || (prefixes.lock && !shape.lockable))
    {
        return {};
    }

    X86Instruction instruction;
    instruction.flow = shape.flow;
    instruction.prefixLength = static_cast<std::uint8_t>(prefixLength);
    const std::size_t immediateSize = ImmediateSize(shape.immediate, prefixes);
    if (IsRelativeBranch(shape.flow))
    {
        if (!reader.NextSigned(immediateSize, instruction.relative))
        {
            return {};
        }
        instruction.relative16 = prefixes.operandSize;
        if (shape.flow == X86Flow::ConditionalRelative)
        {
            instruction.condition = selection.opcode & 0x0F;
        }
    }
    else if (!reader.Skip(immediateSize))
    {
        return {};
    }
    instruction.length = static_cast<std::uint8_t>(reader.Position());
    return instruction;
}

std::size_t X86InstructionLength(const std::uint8_t* code)
{
    return DecodeX86Instruction(code).length;
}
