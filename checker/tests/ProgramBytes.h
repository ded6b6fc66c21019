#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Program files' parts laid out byte by byte as their makers' tools write
// them, for the readers' tests: a version resource's blocks and a PE file.

inline std::string WordBytes(std::size_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

inline std::string DwordBytes(std::uint32_t value)
{
    return WordBytes(value & 0xFFFF) + WordBytes(value >> 16);
}

// ASCII text as UTF-16, with its terminating zero.
inline std::string Utf16(std::string_view ascii)
{
    std::string bytes;
    for (const char c : ascii)
    {
        bytes += c;
        bytes += '\0';
    }
    return bytes + std::string(2, '\0');
}

inline void PadTo(std::string& bytes, std::size_t alignment)
{
    bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, '\0');
}

// One block of a version resource as a resource compiler lays it out: its
// length, its value's length (UTF-16 units for text, else bytes), its type,
// its key, then its value and its children, each 4-byte aligned.
inline std::string Block(std::string_view key, const std::string& value, bool text,
                         const std::vector<std::string>& children = {})
{
    std::string body = WordBytes(0) + WordBytes(text ? value.size() / 2 : value.size()) +
                       WordBytes(text ? 1 : 0) + Utf16(key);
    PadTo(body, 4);
    body += value;
    for (const std::string& child : children)
    {
        PadTo(body, 4);
        body += child;
    }
    const std::string length = WordBytes(body.size());
    body[0] = length[0];
    body[1] = length[1];
    return body;
}

inline std::string FixedInfo(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    std::string info = "\xBD\x04\xEF\xFE" + WordBytes(0) + WordBytes(1);
    info += WordBytes(b) + WordBytes(a) + WordBytes(d) + WordBytes(c);
    info += std::string(52 - info.size(), '\0');
    return info;
}

inline std::string StringTable(const std::vector<std::pair<std::string, std::string>>& strings)
{
    std::vector<std::string> entries;
    for (const auto& [key, value] : strings)
    {
        entries.push_back(Block(key, Utf16(value), true));
    }
    return Block("StringFileInfo", "", true, {Block("040904B0", "", true, entries)});
}

// A whole version resource with these names in its string table.
inline std::string VersionResourceNaming(std::string_view productName,
                                         std::string_view originalFilename)
{
    return Block("VS_VERSION_INFO", FixedInfo(3, 0, 0, 0), false,
                 {StringTable({{"ProductName", std::string(productName)},
                               {"OriginalFilename", std::string(originalFilename)}})});
}

// What a PE file is made of, as a linker would lay it out: the DOS header,
// the PE headers and one section holding the export table, the version
// resource and any other data.
struct PeLayout
{
    std::uint16_t machine = 0x014C;      // i386
    std::uint16_t optionalMagic = 0x10B; // PE32; 0x20B for PE32+
    bool dll = true;
    std::vector<std::string> exports{};
    std::string resource{};
    std::string data{};
};

// The section's place in the file and in the image.
inline constexpr std::uint32_t peSectionOffset = 0x200;
inline constexpr std::uint32_t peSectionAddress = 0x1000;

inline std::string PeFile(const PeLayout& layout)
{
    const bool wide = layout.optionalMagic == 0x20B;
    const std::size_t optionalSize = wide ? 240 : 224;

    // The section: the export directory, its three tables, the names; then
    // the resource and the other data.
    std::string section(40, '\0');
    const auto address = [&](std::size_t at)
    { return peSectionAddress + static_cast<std::uint32_t>(at); };
    const std::size_t count = layout.exports.size();
    const std::size_t functions = section.size();
    const std::size_t names = functions + 4 * count;
    const std::size_t ordinals = names + 4 * count;
    section.resize(ordinals + 2 * count, '\0');
    for (std::size_t i = 0; i < count; ++i)
    {
        section.replace(functions + 4 * i, 4, DwordBytes(address(0)));
        section.replace(names + 4 * i, 4, DwordBytes(address(section.size())));
        section.replace(ordinals + 2 * i, 2, WordBytes(i));
        section += layout.exports[i] + '\0';
    }
    const std::size_t exportSize = section.size();
    section.replace(12, 4, DwordBytes(address(section.size())));
    section += std::string("Test.dll") + '\0';
    section.replace(16, 4, DwordBytes(1));
    section.replace(20, 4, DwordBytes(static_cast<std::uint32_t>(count)));
    section.replace(24, 4, DwordBytes(static_cast<std::uint32_t>(count)));
    section.replace(28, 4, DwordBytes(address(functions)));
    section.replace(32, 4, DwordBytes(address(names)));
    section.replace(36, 4, DwordBytes(address(ordinals)));
    PadTo(section, 4);
    section += layout.resource;
    section += layout.data;
    PadTo(section, 0x200);

    std::string file = "MZ" + std::string(0x3A, '\0') + DwordBytes(0x40);
    file += std::string("PE\0\0", 4);
    file += WordBytes(layout.machine) + WordBytes(1) + DwordBytes(0) + DwordBytes(0) +
            DwordBytes(0) + WordBytes(optionalSize) + WordBytes(layout.dll ? 0x2102 : 0x0102);
    std::string optional = WordBytes(layout.optionalMagic);
    optional.resize(wide ? 108 : 92, '\0');
    optional += DwordBytes(16);
    optional += DwordBytes(count == 0 ? 0 : peSectionAddress) +
                DwordBytes(count == 0 ? 0 : static_cast<std::uint32_t>(exportSize));
    optional.resize(optionalSize, '\0');
    file += optional;
    file += std::string(".rdata\0\0", 8) + DwordBytes(static_cast<std::uint32_t>(section.size())) +
            DwordBytes(peSectionAddress) + DwordBytes(static_cast<std::uint32_t>(section.size())) +
            DwordBytes(peSectionOffset) + std::string(16, '\0');
    file.resize(peSectionOffset, '\0');
    return file + section;
}
