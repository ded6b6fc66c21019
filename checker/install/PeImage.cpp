#include "checker/install/PeImage.h"

#include "checker/install/LittleEndian.h"

#include <algorithm>

namespace
{

using namespace std::string_view_literals;

constexpr std::size_t dosHeaderSize = 64;
constexpr std::size_t peOffsetField = 0x3C;
constexpr std::size_t coffHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;
constexpr std::size_t exportDirectorySize = 40;
constexpr std::size_t maxDataDirectories = 16;
constexpr std::uint16_t dllFlag = 0x2000;
// The Windows NT loader takes no more sections than this; the cap also keeps
// each look-up of an address, once per exported name, short.
constexpr std::size_t maxSections = 96;

// Where the optional header's count of data directories and the directories
// themselves are: the 64-bit header's fields before them are wider.
struct OptionalHeaderShape
{
    std::uint16_t magic;
    std::uint16_t machine; // the COFF machine this width belongs to
    std::size_t directoryCount;
    std::size_t directories;
};

constexpr OptionalHeaderShape optionalHeaderShapes[] = {
    {0x10B, 0x014C, 92, 96},   // PE32, i386
    {0x20B, 0x8664, 108, 112}, // PE32+, AMD64
};

// The export table's name ordinals are 16-bit: a table that lists more
// names than that is damaged.
constexpr std::uint32_t maxExportedNames = 0x10000;

std::optional<OptionalHeaderShape> ShapeOf(std::uint16_t magic)
{
    for (const OptionalHeaderShape& shape : optionalHeaderShapes)
    {
        if (shape.magic == magic)
        {
            return shape;
        }
    }
    return std::nullopt;
}

PeMachine MachineOf(std::uint16_t machine, const OptionalHeaderShape& shape)
{
    if (machine != shape.machine)
    {
        return PeMachine::Other;
    }
    return machine == 0x014C ? PeMachine::I386 : PeMachine::Amd64;
}

std::vector<PeDataDirectory> DirectoriesOf(std::string_view optionalHeader,
                                           const OptionalHeaderShape& shape)
{
    std::vector<PeDataDirectory> directories;
    if (optionalHeader.size() < shape.directories)
    {
        return directories;
    }
    const std::size_t fits = (optionalHeader.size() - shape.directories) / 8;
    const std::size_t count = std::min<std::size_t>(
        {Dword(optionalHeader, shape.directoryCount), fits, maxDataDirectories});
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t at = shape.directories + i * 8;
        directories.push_back({Dword(optionalHeader, at), Dword(optionalHeader, at + 4)});
    }
    return directories;
}

} // namespace

std::optional<PeImage> ReadPeImage(std::string_view bytes)
{
    if (bytes.size() < dosHeaderSize || !bytes.starts_with("MZ"))
    {
        return std::nullopt;
    }
    // 64-bit sums: an offset near 4 GiB must not wrap round into the file.
    const std::uint64_t signature = Dword(bytes, peOffsetField);
    const std::uint64_t coff = signature + 4;
    if (coff + coffHeaderSize > bytes.size() || bytes.substr(signature, 4) != "PE\0\0"sv)
    {
        return std::nullopt;
    }
    const std::uint16_t machine = Word(bytes, coff);
    const std::size_t sectionCount = Word(bytes, coff + 2);
    const std::size_t optionalSize = Word(bytes, coff + 16);
    const std::uint16_t characteristics = Word(bytes, coff + 18);
    const std::uint64_t optional = coff + coffHeaderSize;
    const std::uint64_t sectionTable = optional + optionalSize;
    if (optionalSize < 2 || sectionCount > maxSections ||
        sectionTable + sectionCount * sectionHeaderSize > bytes.size())
    {
        return std::nullopt;
    }
    const std::optional<OptionalHeaderShape> shape = ShapeOf(Word(bytes, optional));
    if (!shape)
    {
        return std::nullopt;
    }
    PeImage image;
    image.machine = MachineOf(machine, *shape);
    image.dll = (characteristics & dllFlag) != 0;
    image.directories = DirectoriesOf(bytes.substr(optional, optionalSize), *shape);
    for (std::size_t i = 0; i < sectionCount; ++i)
    {
        const std::size_t at = sectionTable + i * sectionHeaderSize;
        // Eight bytes, padded with zeros when shorter.
        const std::string_view name = bytes.substr(at, 8);
        image.sections.push_back({std::string(name.substr(0, name.find('\0'))),
                                  Dword(bytes, at + 12), Dword(bytes, at + 8),
                                  Dword(bytes, at + 20), Dword(bytes, at + 16)});
    }
    return image;
}

std::optional<std::string_view> BytesAtAddress(std::string_view bytes, const PeImage& image,
                                               std::uint32_t address)
{
    for (const PeSection& section : image.sections)
    {
        // Past its virtual size a section's file data is only padding.
        std::uint64_t extent = section.rawSize;
        if (section.virtualSize != 0)
        {
            extent = std::min<std::uint64_t>(extent, section.virtualSize);
        }
        if (address < section.virtualAddress || address - section.virtualAddress >= extent)
        {
            continue;
        }
        const std::uint64_t start =
            std::uint64_t{section.rawOffset} + (address - section.virtualAddress);
        const std::uint64_t end =
            std::min<std::uint64_t>(std::uint64_t{section.rawOffset} + extent, bytes.size());
        if (start >= end)
        {
            return std::nullopt;
        }
        return bytes.substr(start, end - start);
    }
    return std::nullopt;
}

std::vector<std::string> ExportedNames(std::string_view bytes, const PeImage& image)
{
    if (image.directories.size() <= peExportDirectory ||
        image.directories[peExportDirectory].address == 0)
    {
        return {};
    }
    const std::optional<std::string_view> table =
        BytesAtAddress(bytes, image, image.directories[peExportDirectory].address);
    if (!table || table->size() < exportDirectorySize)
    {
        return {};
    }
    const std::uint32_t count = Dword(*table, 24);
    const std::optional<std::string_view> pointers =
        BytesAtAddress(bytes, image, Dword(*table, 32));
    if (count > maxExportedNames || (count != 0 && (!pointers || pointers->size() / 4 < count)))
    {
        return {};
    }
    // The names of a whole table are apart from one another, so together
    // they never hold more bytes than the file: a table whose names overlap
    // to hold more would cost time and memory out of all proportion to it.
    std::size_t budget = bytes.size();
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::optional<std::string_view> text =
            BytesAtAddress(bytes, image, Dword(*pointers, i * std::size_t{4}));
        const std::size_t end = text ? text->substr(0, budget).find('\0') : std::string_view::npos;
        if (end == std::string_view::npos)
        {
            return {};
        }
        budget -= end + 1;
        names.emplace_back(text->substr(0, end));
    }
    return names;
}
