#include "checker/install/ProgramFile.h"

#include "checker/install/LittleEndian.h"
#include "checker/text/VisibleText.h"

#include <algorithm>
#include <vector>

namespace
{

std::size_t AlignedTo4(std::size_t offset)
{
    return (offset + 3) & ~std::size_t{3};
}

// The UTF-16 text from at up to its terminating zero, in UTF-8, or up to
// end; where the zero is in next.
std::string WideText(std::string_view bytes, std::size_t at, std::size_t end, std::size_t& next)
{
    std::u16string wide;
    for (; at + 1 < end && Word(bytes, at) != 0; at += 2)
    {
        wide.push_back(static_cast<char16_t>(Word(bytes, at)));
    }
    next = at + 2;
    std::string text;
    for (std::size_t i = 0; i < wide.size(); ++i)
    {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        }
        AppendUtf8(text, c);
    }
    return text;
}

// One block of the version resource's tree: its length, the length of its
// value, its key, then (4-byte aligned) its value and its children.
struct Block
{
    std::size_t start = 0;
    std::size_t end = 0;
    std::string key;
    std::size_t value = 0;    // where its value starts
    std::size_t children = 0; // where its first child starts
};

std::optional<Block> BlockAt(std::string_view bytes, std::size_t start, std::size_t limit,
                             bool textValue)
{
    if (start + 6 > limit)
    {
        return std::nullopt;
    }
    Block block;
    block.start = start;
    const std::size_t length = Word(bytes, start);
    const std::size_t valueLength = Word(bytes, start + 2);
    if (length < 6 || start + length > limit)
    {
        return std::nullopt;
    }
    block.end = start + length;
    std::size_t afterKey = 0;
    block.key = WideText(bytes, start + 6, block.end, afterKey);
    block.value = AlignedTo4(afterKey);
    // A text value's length counts UTF-16 units, a binary one's bytes.
    block.children = AlignedTo4(block.value + valueLength * (textValue ? 2 : 1));
    return block;
}

// The children of parent, in order.
std::vector<Block> ChildrenOf(std::string_view bytes, const Block& parent, bool textValues)
{
    std::vector<Block> children;
    for (std::size_t at = parent.children; at < parent.end;)
    {
        const std::optional<Block> child = BlockAt(bytes, at, parent.end, textValues);
        if (!child)
        {
            break;
        }
        children.push_back(*child);
        at = AlignedTo4(child->end);
    }
    return children;
}

// VS_VERSION_INFO, which the resource compiler writes as the first key of
// the resource: found by its key rather than through the section tables, so
// that a file cut short or packed still gives its version if it holds one.
std::optional<Block> VersionInfoBlock(std::string_view bytes)
{
    static constexpr char16_t key[] = u"VS_VERSION_INFO";
    std::string pattern;
    for (const char16_t c : key)
    {
        pattern += static_cast<char>(c & 0xFF);
        pattern += static_cast<char>(c >> 8);
    }
    for (std::size_t at = bytes.find(pattern); at != std::string_view::npos;
         at = bytes.find(pattern, at + 2))
    {
        if (at >= 6)
        {
            std::optional<Block> block = BlockAt(bytes, at - 6, bytes.size(), false);
            if (block && block->value + 52 <= block->end && Word(bytes, block->value) == 0x04BD &&
                Word(bytes, block->value + 2) == 0xFEEF)
            {
                return block;
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool IsProgramFile(std::string_view bytes)
{
    return bytes.starts_with("MZ");
}

std::optional<VersionResource> ReadVersionResource(std::string_view bytes)
{
    if (!IsProgramFile(bytes))
    {
        return std::nullopt;
    }
    const std::optional<Block> root = VersionInfoBlock(bytes);
    if (!root)
    {
        return std::nullopt;
    }
    VersionResource resource;
    // VS_FIXEDFILEINFO: the signature, the structure's version, then the
    // file version's high and low 32 bits, each as two 16-bit halves.
    const std::size_t fixed = root->value;
    resource.fileVersion =
        std::array<std::uint16_t, 4>{Word(bytes, fixed + 10), Word(bytes, fixed + 8),
                                     Word(bytes, fixed + 14), Word(bytes, fixed + 12)};
    // StringFileInfo holds a table for each language, each a list of
    // named texts; the first of each name counts.
    for (const Block& info : ChildrenOf(bytes, *root, true))
    {
        if (info.key != "StringFileInfo")
        {
            continue;
        }
        for (const Block& table : ChildrenOf(bytes, info, true))
        {
            for (const Block& entry : ChildrenOf(bytes, table, true))
            {
                std::string* field = entry.key == "ProductName"        ? &resource.productName
                                     : entry.key == "OriginalFilename" ? &resource.originalFilename
                                                                       : nullptr;
                if (field != nullptr && field->empty())
                {
                    std::size_t next = 0;
                    *field = WideText(bytes, entry.value, entry.end, next);
                }
            }
        }
    }
    return resource;
}

std::string VersionText(const std::array<std::uint16_t, 4>& version)
{
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + "." + std::to_string(version[3]);
}
